// The restore program's work: the cache scan of a folder, then each named
// cache file copied under its real name into the game's folders, never
// replacing anything there; one line per file and a closing summary.
#pragma once

#include "RestoreOptions.h"
#include "UnPackageKind.h"

enum ERestoreOutcome
{
	RO_Copied,
	RO_AlreadyThere,  // a file of the same bytes has the name (in any case)
	RO_Conflict,      // something else has the name; it stays as it is
	RO_BelowRate,     // the best name by cross reference rates below the threshold
	RO_Unnamed,
	RO_Unreadable,    // the file could not be read as a package
	RO_RefusedName,   // the name is not one plain file name on every system
	RO_CopyFailed,
	RO_Count,
};

// "copied", "already there", ...: the outcome's name in lines and reports.
const TCHAR* OutcomeName(ERestoreOutcome Outcome);

// What became of one cache file.
struct FRestoreEntry
{
	// Relative to CACHE, as the scan found it.
	FString RelativePath;
	BYTE bRead = 0;
	EPackageKind Kind = PK_Generic;
	// Without dot; empty when the file could not be read.
	FString Extension;
	// The package name (for RO_BelowRate the best candidate's); empty when
	// there is none.
	FString Name;
	ENameSource NameSource = NS_None;
	// The rate as the sort program prints it (0 to 100), for names by
	// cross reference.
	BYTE bHasRate = 0;
	FLOAT Rate = 0.f;
	FString ExtraInfo;
	// Relative to GAME; empty when the file has no destination.
	FString Destination;
	ERestoreOutcome Outcome = RO_Unnamed;
	// Why, in words: a refused name's reason, a read error, the name a
	// clashing file has, a copy error.
	FString Detail;
};

class FRestore
{
public:
	explicit FRestore(const FRestoreOptions& InOptions);

	// The whole run; returns the exit code (0 done, 1 failed, 2 usage).
	INT Run();

	const TArray<FRestoreEntry>& GetEntries() const { return Entries; }
	// The count of each outcome.
	INT CountOf(ERestoreOutcome Outcome) const;

private:
	const FRestoreOptions& Options;
	TArray<FRestoreEntry> Entries;
	// Destinations planned by a dry run so far (full paths) and the cache
	// file each comes from, so that a dry run meets its own copies.
	TArray<FString> PlannedDestinations;
	TArray<FString> PlannedSources;

	BOOL CheckFolders();
	BOOL CheckOutsideCache();
	void Scan();
	void Name(FRestoreEntry& Entry, const class FCacheRecord& Record) const;
	void Place(FRestoreEntry& Entry);
	void Copy(FRestoreEntry& Entry, const FString& Folder, const FString& Dest, const FString& Source);
	void ReportEntry(const FRestoreEntry& Entry) const;
};
