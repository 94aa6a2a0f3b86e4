// Where a program's report goes (restore's --json FILE, the report
// program's page): checked before the run, written to a temporary file
// beside FILE, and renamed into place when the run ends. It replaces an
// existing FILE only when that is an earlier report of the same program,
// as its recogniser tells by the content; "-" is standard output.
#pragma once

#include <string>
#include "Core.h"

class FCacheFolders;

// Whether the file at Path is an earlier report, by its content; ReadError
// gets the system's error when it could not be read (0 when it was read).
typedef BOOL (*FEarlierReportCheck)(const FString& Path, DWORD* ReadError);

// Whether the file at Path is a report of vellimor-restore.
BOOL IsRestoreReport(const FString& Path, DWORD* ReadError = nullptr);

class FRestoreReportFile
{
public:
	// Program names the writer in the refusal of a file that is no earlier
	// report.
	explicit FRestoreReportFile(const FString& InPath, FEarlierReportCheck InIsEarlier = IsRestoreReport, const TCHAR* InProgram = TEXT("vellimor-restore"));
	// An unfinished report is abandoned.
	~FRestoreReportFile();
	FRestoreReportFile(const FRestoreReportFile&) = delete;
	FRestoreReportFile& operator=(const FRestoreReportFile&) = delete;

	BOOL ToStandardOutput() const { return bStandardOutput; }
	// Before the run: why the report may not go to its path (a link, a
	// folder, a file that is no earlier report, a place in the cache);
	// empty when it may.
	FString Refusal(const FCacheFolders& Cache, const FString& CachePath);
	// Creates the temporary file, so that a report that cannot be written
	// stops the run before anything is copied. False with Error.
	BOOL Begin(FString& Error);
	// Writes Text (UTF-8; ASCII for standard output, which the console
	// then carries unchanged whatever its encoding) and renames the file
	// into place. False with Error, which also says where this run's
	// report was left.
	BOOL Finish(const std::string& Text, FString& Error);
	// Closes and removes the temporary file: 0, or why it stays.
	DWORD Abandon();
	// The temporary file's bare name while there is one, else empty.
	FString TemporaryName() const;

	// The report being written, if any, abandoned: for a run that is
	// ended on request.
	static void AbandonActive();

private:
	FString Path;
	FEarlierReportCheck IsEarlier;
	const TCHAR* Program;
	// Path's folder with its separator, empty for the current folder.
	FString Folder;
	BYTE bStandardOutput;
	// Path held an earlier report, as it was when checked.
	BYTE bReplacesEarlier;
	FFileInfo EarlierInfo;
	FString Temporary;
	FArchive* Writer;

	static FRestoreReportFile* Active;

	BOOL PutInPlace(FString& Error);
};
