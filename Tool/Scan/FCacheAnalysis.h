// The analysis of one cache file, in one pass from the file to its finished
// record: it opens the package reader, keeps what the cross references read
// of the tables (FKeptTables.h), classifies the package and describes it
// from the reader's full tables and the object data (the level's title and
// author here; classes and default properties and the script's own package
// name, or leaf objects, in FExtraData.h), closes the file and looks the name up in
// cache.ini. What it says of the file goes to the scan's listener.
#pragma once

#include "FCacheIni.h"
#include "FCacheRecord.h"
#include "FCacheScanListener.h"
#include "FLinkerLoad.h"

class FCacheAnalysis
{
public:
	/// Reads the cache file at Folder followed by Path (Folder null: Path is
	/// the whole path; the caller keeps Folder alive as long as the record)
	/// and returns its finished record, which the caller deletes. The name
	/// is looked up in Ini. Throws the reader's messages; a failure while
	/// describing goes to Listener and keeps what was read before it.
	static FCacheRecord* Analyze(const FString* Folder, const FString& Path, const FCacheIni& Ini, FCacheScanListener& Listener);

	// The name of the import where the outer chain from PackageIndex ends.
	static FName GetOutermostImportName(const FPackageTables& Tables, INT PackageIndex);
	// Names the record from Source, unless it has a name from a surer one.
	static void SetName(FCacheRecord& Record, ENameSource Source, const FString& Name);

private:
	struct FLevelInfoRead;
	// The open file with its full tables, and the record being made.
	FLinkerLoad& Reader;
	FCacheRecord& Record;
	FCacheScanListener& Listener;

	FCacheAnalysis(FLinkerLoad& InReader, FCacheRecord& InRecord, FCacheScanListener& InListener) : Reader(InReader), Record(InRecord), Listener(InListener) {}
	void ClassifyAndDescribe();
	BOOL IsEngineLevelInfo(INT ClassIndex, TMap<INT, BYTE>& Known) const;
	void ReadLevelInfoData(const FExportRecord& Export, FString& Title, FString& Author, FLevelInfoRead& Read);
	void ReadLevelInfo(FString& Title, FString& Author);
	void DescribeLevel();
	static void LookUpCacheIni(FCacheRecord& Record, const FCacheIni& Ini);
};
