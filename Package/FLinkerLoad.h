// The package reader: opens a package, reads its summary and its name,
// import and export tables into memory, and then reads the file through
// those tables as an archive. It knows nothing of caches; the cache tool's
// record of a file (Tool/FCacheRecord.h) holds one.
#pragma once

#include "UnPackageRecords.h"

class FLinkerLoad : public FArchive
{
public:
	FArchive* Reader;
	FPackageSummary Summary;
	TArray<FName> Names;
	TArray<FImportRecord> Imports;
	TArray<FExportRecord> Exports;
	// The path given to LoadTables.
	FString Filename;

	FLinkerLoad();
	~FLinkerLoad() override;

	// Opens the file and reads the summary and the three tables.
	void LoadTables(const TCHAR* InFilename);
	// Closes the file; the tables stay.
	void CloseReader();

	// Archive operations over the open file.
	void Serialize(void* V, INT Length) override;
	FArchive& operator<<(FObjectRef& Ref) override;
	FArchive& operator<<(FName& Name) override;
	INT Tell() override;
	INT TotalSize() override;
	void Seek(INT InPos) override;
	using FArchive::operator<<;

	// Table lookups by object index; null for 0 and for an index outside
	// its table, which callers treat as no entry.
	FImportRecord* GetImport(INT ObjectIndex);
	FExportRecord* GetExport(INT ObjectIndex);
	const FImportRecord* GetImport(INT ObjectIndex) const;
	const FExportRecord* GetExport(INT ObjectIndex) const;

	// Seeks to the export's data and reads past the script state frame
	// that opens it when the export is flagged RF_HasStack.
	void SeekToObjectData(const FExportRecord& Export);
};
