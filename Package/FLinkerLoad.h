// The package reader: opens a package, reads its summary and its name,
// import and export tables into memory, and then reads the file through
// those tables as an archive. It knows nothing of caches.
#pragma once

#include "FPackageTables.h"

class FLinkerLoad : public FArchive, public FPackageTables
{
public:
	FArchive* Reader;
	FPackageSummary Summary;
	TArray<FName> Names;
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
	BOOL GetFileInfo(FFileInfo& Info) override;
	using FArchive::operator<<;

	// Seeks to the export's data and reads past the script state frame
	// that opens it when the export is flagged RF_HasStack.
	void SeekToObjectData(const FExportRecord& Export);
};

// Reads only the summary of the package at Filename (its tag, counts and
// GUID), checked as LoadTables checks it; the tables are not read. Throws
// the reader's messages.
void appLoadPackageSummary(const TCHAR* Filename, FPackageSummary& Summary);
