// The package reader. The same object is the analysis record of one cache
// file: the reader's members come first, the analysis members after them.
#pragma once

#include "UnPackageRecords.h"

enum EPackageKind
{
	PK_Generic = 0,
	PK_Code = 1,
	PK_Textures = 2,
	PK_Meshes = 3,
	PK_Sounds = 4,
	PK_Music = 5,
	PK_Level = 6,
	PK_CacheIni = 7,
	PK_ScriptSelfRef = 8,
};

struct FNameCandidate
{
	INT Hits = 0;
	INT Misses = 0;
};

class FLinkerLoad : public FArchive
{
public:
	// The reader.
	FArchive* Reader;
	FPackageSummary Summary;
	TArray<FName> Names;
	TArray<FImportRecord> Imports;
	TArray<FExportRecord> Exports;

	// The analysis record.
	FString Filename;
	FString ExtraInfo;
	FString RealName;
	FName Extension;
	BYTE bHasNameHint;
	BYTE Kind;
	INT FirstForeignPackage;
	TMap<FName, FNameCandidate*> Candidates;
	TMap<FName, INT> ExportNameMap;

	FLinkerLoad();
	~FLinkerLoad() override;

	// Opens the file and reads the summary and the three tables.
	void LoadTables(const TCHAR* InFilename);

	// Archive operations over the open file.
	void Serialize(void* V, INT Length) override;
	FArchive& operator<<(FObjectRef& Ref) override;
	FArchive& operator<<(FName& Name) override;
	INT Tell() override;
	INT TotalSize() override;
	void Seek(INT InPos) override;
	using FArchive::operator<<;

	// The analysis of the cache tool.
	void Analyze(const TCHAR* InFilename);
	static BOOL IsStockPackage(FName Name);
	BOOL IsLevel();
	BYTE DetectKind();
	FName GetOutermostImportName(INT PackageIndex);
	void SkipStateFrame();
	void ReadExtraData();
	void CrossCheck(FLinkerLoad* Other, FName& Name);
	BOOL MatchesImport(FExportRecord& Export, FImportRecord& Import, FLinkerLoad* Other);
	// Gives this file the candidate Name as one importer rated it.
	void AddCandidate(FName Name, INT Hits, INT Misses);
	void ReportName();
	void Dump();

	// Table lookups by object index; null for 0 and for an index outside
	// its table, which the analysis treats as no entry.
	FImportRecord* GetImport(INT ObjectIndex);
	FExportRecord* GetExport(INT ObjectIndex);

private:
	void SkipPropertyValue(const FPropertyTagRecord& Tag, INT ValueStart);
	struct FLevelInfoRead;
	BOOL IsEngineLevelInfo(INT ClassIndex, TMap<INT, BYTE>& Known);
	void ReadLevelInfoData(const FExportRecord& Export, FString& Title, FString& Author, FLevelInfoRead& Record);
	void ReadLevelInfo(FString& Title, FString& Author);
	void DescribeLevel();
	void BuildExportNameMap();
	void FindChainEnds(TArray<INT>& Ends);
	void BuildForeignPackages();
	void LookUpCacheIni();
	void ReadClassObject(const FExportRecord& Export, FString& Props, TMap<FName, INT>& SelfRefs);
	void ReadDefaultProperties(FString& Props);
	void DescribeCode();
	void DescribeLeafObjects();
	FName BestCandidate(FLOAT& Score);
};
