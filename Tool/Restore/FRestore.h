// The restore program's work: the cache scan of a folder, then each named
// cache file copied under its real name into the game's folders, never
// replacing anything there and never writing in the cache; one line per
// file and a closing summary.
#pragma once

#include "FInstalledPackages.h"
#include "RestoreFolders.h"
#include "RestoreGameIni.h"
#include "RestoreOptions.h"
#include "RestoreReportFile.h"
#include "RestoreSearchPaths.h"
#include "UnPackageKind.h"

enum ERestoreOutcome
{
	RO_Copied,
	RO_AlreadyThere,  // a file of the same bytes has the name (in any case)
	RO_AlreadyInstalled, // a package of the same GUID lies where the game searches
	RO_Conflict,      // something else has the name (or another version of the
	                  // package is where the game searches); it stays as it is
	RO_BelowRate,     // the best name by cross reference rates below the threshold
	RO_Unnamed,
	RO_Unreadable,    // the file could not be read as a package
	RO_RefusedName,   // the name is not one plain file name on every system
	RO_CopyFailed,
	RO_SourceChanged, // the cache file is no longer the file that was read
	RO_Count,
};

// "copied", "already there", ...: the outcome's name in lines, the
// summary and the report; a copy planned by a dry run is "would copy".
const TCHAR* OutcomeName(ERestoreOutcome Outcome, BOOL bDryRun = 0);
// Whether the outcome makes the run a failure (exit code 1).
BOOL IsFailedOutcome(ERestoreOutcome Outcome);

// What became of one cache file.
struct FRestoreEntry
{
	// Relative to CACHE, as the scan found it.
	FString RelativePath;
	BYTE bRead = 0;
	// The file as the scan read it: only that file is copied.
	FFileInfo SourceInfo;
	// The package's GUID, when read.
	FPackageGuid Guid;
	EPackageKind Kind = PK_Generic;
	// Without dot; empty when the file could not be read, or when
	// cache.ini gives the name an empty extension.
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
	// The installed copy (as lines print it) of RO_AlreadyInstalled, or the
	// other version of a conflict; empty otherwise.
	FString InstalledAs;
};

class FRestore
{
public:
	explicit FRestore(const FRestoreOptions& InOptions);
	~FRestore();
	FRestore(const FRestore&) = delete;
	FRestore& operator=(const FRestore&) = delete;

	// The whole run; returns the exit code (0 done, 1 failed, 2 usage).
	INT Run();

	const TArray<FRestoreEntry>& GetEntries() const { return Entries; }
	// The count of each outcome.
	INT CountOf(ERestoreOutcome Outcome) const;
	// Temporary files of a copy (relative to GAME) that lie in the folders
	// the copies went to: left by an interrupted run, or by one going on.
	const TArray<FString>& GetTemporaryFiles() const { return TemporaryFiles; }
	// The options as the run took them: CACHE filled in from the ini.
	const FRestoreOptions& GetOptions() const { return Options; }
	const FRestoreGameIni& GetIni() const { return Ini; }
	const FGameFolders& GetGameFolders() const { return GameFolders; }
	const FInstalledPackages& GetInstalled() const { return Installed; }

private:
	FRestoreOptions Options;
	TArray<FRestoreEntry> Entries;
	FCacheFolders CacheFolders;
	FRestoreReportFile Report;
	FRestoreGameIni Ini;
	FGameFolders GameFolders;
	// The packages of the folders the game searches and of --known, with
	// the copies of this run (planned ones in a dry run) added as they come.
	FInstalledPackages Installed;
	// GAME, opened once, and the folders opened below it, the deepest last.
	FOpenFolder* Game = nullptr;
	TArray<FOpenFolder*> Opened;
	// A folder below GAME that copies go to, as FolderFor names it: as it
	// is spelt there (ExistingFolderCase), whether it lies outside the
	// cache (or why that cannot be told), and its folder in Installed (-1
	// while it has none). Its deepest existing part is opened once (a link
	// that the user made there followed then); the parts still missing are
	// made below it at the first copy, and the copies go into the folder so
	// opened.
	struct FWriteFolder
	{
		FString Named;
		FString Spelt;
		BYTE bOutsideCache = 0;
		FString Untold;
		INT Listed = -1;
		const FOpenFolder* Deepest = nullptr;
		TArray<FString> Missing;
	};
	TArray<FWriteFolder> WriteFolders;
	TArray<FString> TemporaryFiles;
	// Set when FindCache read the ini.
	BYTE bIniLoaded = 0;
	// Of the cache files, without dot.
	FString CacheExtension = TEXT("uxx");

	BOOL CheckGame() const;
	// Opens GAME once; false, having said why, when it cannot be.
	BOOL OpenGame();
	// Opens Name in Parent (following a link the user made), keeping it
	// for the run; null when it cannot be.
	const FOpenFolder* OpenBelow(const FOpenFolder& Parent, const FString& Name, BOOL FollowLinks);
	// The write folder, its missing parts made; null, with the reason in
	// Detail, when they cannot be.
	const FOpenFolder* MakeWriteFolder(FWriteFolder& Folder, FString& Detail);
	INT FindCache();
	BOOL CheckFolders();
	INT CheckWhereItWrites();
	// The write folder that FolderFor's Named stands for, met once per run.
	INT WriteFolderOf(const FString& Named);
	// The folder Relative below GAME (GAME itself for an empty one).
	FString GamePath(const FString& Relative) const;
	// False, having said why, when the cache cannot be listed after all.
	BOOL Scan(class FCacheScan& CacheScan);
	void Name(FRestoreEntry& Entry, const class FCacheRecord& Record, const struct FNaming& Naming) const;
	void ReadInstalled();
	void NameByKnown(FRestoreEntry& Entry, const struct FNaming& Naming) const;
	void Place(FRestoreEntry& Entry, const class FCacheScan& CacheScan, INT Index);
	BOOL IsInstalled(FRestoreEntry& Entry) const;
	BOOL CheckExisting(FRestoreEntry& Entry, INT Folder, const FString& FileName, const FString& Source);
	void Copy(FRestoreEntry& Entry, FWriteFolder& Folder, const FString& FileName, const FOpenFolder& SourceFolder, const FString& SourceName);
	void FindTemporaryFiles();
	void ReportEntry(const FRestoreEntry& Entry) const;
};
