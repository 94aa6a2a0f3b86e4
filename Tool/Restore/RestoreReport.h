// Restore's report: what it tells of a run, made from the finished entries
// and the facts of the run, never from the run itself. Each file's line
// here; the closing summary (RestoreSummary.h) and the JSON report
// (RestoreJson.h) print the same counts, counted once.
#pragma once

#include "RestorePlacement.h"
#include "RestoreSearchPaths.h"

// A finished entry: the file as planned, where it went, and what it needs
// that the game will not have (RestoreNeeds.h).
struct FRestoreEntry : FPlannedFile, FPlacement
{
	TArray<FString> NeedsNotInGame;

	FRestoreEntry() {}
	FRestoreEntry(const FPlannedFile& File, const FPlacement& Placement, const TArray<FString>& InNeedsNotInGame)
		: FPlannedFile(File), FPlacement(Placement), NeedsNotInGame(InNeedsNotInGame)
	{
	}
};

// "cache.ini", "self reference", "cross reference", "known package" or "none".
const TCHAR* NameSourceText(ENameSource Source);

// The line that says what became of the file.
FString RestoreLineOf(const FRestoreEntry& Entry, BOOL bDryRun, FLOAT MinRate);

// The outcomes of a run, counted once: per column (extension) and in all.
struct FRestoreCounts
{
	// The columns: the kinds' extensions first, then any other met (an
	// empty extension as "."), then "-" for the files not read; only those
	// with files.
	TArray<FString> Columns;
	// A block per column, then one of the totals: a count per outcome, and
	// last the count of every outcome.
	TArray<INT> Cells;

	// The entries with needs that the game will not have.
	INT NeedingNotInGame = 0;

	// Column -1 for the totals; RO_Count for every outcome.
	INT Of(ERestoreOutcome Outcome, INT Column = -1) const;
	INT Files() const { return Of(RO_Count); }
};

FRestoreCounts CountOutcomes(const TArray<FRestoreEntry>& Entries);

// What a report tells of the run besides its entries.
struct FRestoreFacts
{
	// CACHE as the run took it (filled in from the ini) and GAME.
	FString Cache;
	FString Game;
	BYTE bDryRun = 0;
	FLOAT MinRate = 0.f;
	// The game's ini read (empty when none) and why it gave no Paths=.
	FString IniPath;
	FString IniNote;
	BYTE bHasPurgeCacheDays = 0;
	INT PurgeCacheDays = 0;
	TArray<FSearchPath> SearchPaths;
	// Each extension with a folder of its own, and the folder of every
	// other extension.
	struct FWriteFolder
	{
		FString Extension;
		FString Folder;
		// "--folder", "ini" or "usual".
		const TCHAR* From = nullptr;
	};
	TArray<FWriteFolder> WriteFolders;
	FString OtherExtensionsFolder;
	TArray<FString> KnownFolders;
	// Files passed over as they cannot be read as packages.
	INT PassedOverInGame = 0;
	INT PassedOverInKnown = 0;
	// Temporary files of a copy (relative to GAME) in the folders the
	// copies went to: left by an interrupted run, or by one going on.
	TArray<FString> TemporaryFiles;
};
