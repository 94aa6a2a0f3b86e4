// The record of one cache file: what the scan learns about it (kind,
// extension, description, name and where the name came from, the names
// under which other files import it) and the lookup indexes that the cross
// reference needs. It keeps what the cross reference reads of the package's
// import and export tables; the package reader, with the tables in full and
// the file, lives only while Analyze runs.
#pragma once

#include "FFileManager.h"
#include "FForeignPackages.h"
#include "FKeptTables.h"
#include "FLinkerLoad.h"
#include "UnPackageKind.h"

// How well one package name fits a file, over all files that import it
// under that name.
struct FNameCandidate
{
	INT Hits = 0;
	INT Misses = 0;
};

class FCacheRecord
{
public:
	// What the cross reference reads of the package's import and export
	// tables, kept after the file is closed: every export, and of the
	// imports the foreign packages, their members and the groups around
	// them (after Analyze; BuildIndexes alone keeps the imports whole).
	FKeptTables Tables;
	// The reader of the file while Analyze runs; null otherwise.
	FLinkerLoad* Linker;

	// The path of the cache file is Folder followed by Path. A scan's
	// records share its folder, so that each keeps only the path relative
	// to it, as the scan found it; Folder is null when Path is the whole.
	const FString* Folder;
	FString Path;
	// The file as it was read (identity, size, last-write time), so that a
	// later copy can tell that it is still the same file.
	FFileInfo FileInfo;
	EPackageKind Kind;
	// The extension without dot; decides the output folder.
	FName Extension;
	// Free text that helps a person tell the package: the level's title and
	// author, class names and default properties, or leaf object names.
	FString ExtraInfo;
	// The package name without extension when a cache.ini entry or the
	// script named it (NameSource says which); empty otherwise.
	FString RealName;
	ENameSource NameSource;
	// Set by a cache.ini name or by a candidate rated above 0.8.
	BYTE bHasNameHint;
	// Names under which other files import this one, in the order first
	// found. The counts live in the map's pairs: most records get one or
	// two, and a block of their own would cost four times their size.
	TMap<FName, FNameCandidate> Candidates;

	// Lookup indexes, built by BuildIndexes.
	// Object name -> index of the first export of that name, for an export
	// table above SMALL_EXPORT_TABLE; null for smaller ones, which FindExport
	// walks instead: that costs no more and keeps no copy of the names.
	enum { SMALL_EXPORT_TABLE = 8 };
	TMap<FName, INT>* ExportNameMap;
	// The top-level package imports that are no stock package, in reverse
	// table order, each with its members in reverse table order.
	FForeignPackages ForeignPackages;

	FCacheRecord();
	~FCacheRecord();
	FCacheRecord(const FCacheRecord&) = delete;
	FCacheRecord& operator=(const FCacheRecord&) = delete;

	// Reads the file at InFilename (kept as Path, with no Folder),
	// classifies it, gathers its description, closes it, builds the lookup
	// indexes, keeps of the imports those the cross reference reads and
	// looks its name up in the cache.ini at CacheIniPath (no lookup when
	// null). Throws the reader's messages.
	void Analyze(const TCHAR* InFilename, const TCHAR* CacheIniPath);
	// The same for the file at InFolder followed by RelativePath; the
	// caller keeps InFolder alive as long as the record.
	void Analyze(const FString* InFolder, const FString& RelativePath, const TCHAR* CacheIniPath);
	// The lookup indexes, from Tables.
	void BuildIndexes();

	// The first export named Name, -1 when there is none.
	INT FindExport(FName Name) const;
	// Takes Name as a candidate that one importer rated Hits and Misses.
	void AddCandidate(FName Name, INT Hits, INT Misses);

	// The naming, valid once the cross references are done.
	// NS_CacheIni or NS_ScriptSelfRef when the name is certain,
	// NS_CrossReference when candidates rated it, NS_None when unknown.
	ENameSource GetNameSource() const;
	// The package name without extension; empty when unknown.
	FString GetFinalName() const;
	// The best candidate and its score (its rate, weighed down when found
	// with few hits); false when there is none. An entry replaces the best
	// so far only when it scores higher, so the first of equals wins.
	BOOL GetBestCandidate(FName& Name, FLOAT& Score) const;

	// Moves the file into the folder of its extension next to where it lies,
	// keeping its name; leaves a file alone that already lies in such a folder.
	void MoveToExtensionFolder() const;

	// The full path of the cache file.
	FString GetFilename() const { return Folder ? *Folder + Path : Path; }
	// The path as the scan found it, relative to the scanned folder.
	const TCHAR* GetRelativePath() const { return *Path; }


	static BOOL IsStockPackage(FName Name);
	// The classification reads the tables in full: while Analyze runs.
	BOOL IsLevel() const;
	// The kind of a package that is not a level.
	EPackageKind DetectKind() const;
	// The name of the import where the outer chain from PackageIndex ends.
	static FName GetOutermostImportName(const FPackageTables& Tables, INT PackageIndex);

private:
	struct FLevelInfoRead;
	void AnalyzeFile(const TCHAR* CacheIniPath);
	// The reader's tables in full, while Analyze runs.
	const FPackageTables& FullTables() const { return *Linker; }
	BOOL IsEngineLevelInfo(INT ClassIndex, TMap<INT, BYTE>& Known) const;
	void ReadLevelInfoData(const FExportRecord& Export, FString& Title, FString& Author, FLevelInfoRead& Record);
	void ReadLevelInfo(FString& Title, FString& Author);
	void DescribeLevel();
	void ReadExtraData();
	void ReadClassObject(const FExportRecord& Export, FString& Props, TMap<FName, INT>& SelfRefs);
	void ReadDefaultProperties(FString& Props);
	void DescribeCode();
	void DescribeLeafObjects();
	void SetName(ENameSource Source, const FString& Name);
	void BuildExportNameMap();
	void FindChainEnds(TArray<INT>& Ends) const;
	void BuildForeignPackages();
	void DropUnreadImports();
	void LookUpCacheIni(const TCHAR* CacheIniPath);
	void Compact();
};
