// Restore's run: the checks, the cache scan of a folder, the plan, then
// each planned file placed (copied under its real name into the game's
// folders, never replacing anything there and never writing in the cache)
// and its line printed, and last the summary and the report.
#pragma once

#include "FInstalledPackages.h"
#include "RestoreFolders.h"
#include "RestoreGameIni.h"
#include "RestoreNeeds.h"
#include "RestoreOptions.h"
#include "RestoreReport.h"
#include "RestoreReportFile.h"
#include "RestoreSearchPaths.h"

class FRestoreRun : private FPlacementFacts, private FNeedFacts
{
public:
	explicit FRestoreRun(const FRestoreOptions& InOptions);
	~FRestoreRun();
	FRestoreRun(const FRestoreRun&) = delete;
	FRestoreRun& operator=(const FRestoreRun&) = delete;

	// The whole run; returns the exit code (0 done, 1 failed, 2 usage).
	INT Run();

private:
	FRestoreOptions Options;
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
	// Package name -> how many files not placed yet the plan copies under
	// it.
	TMap<FString, INT> RestoredLaterCount;
	// Set when FindCache read the ini.
	BYTE bIniLoaded = 0;
	// Of the cache files, without dot.
	FString CacheExtension = GCacheExtension;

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
	BOOL Scan(class FCacheScan& CacheScan, const class FCacheIni& CacheIni);
	// Lists the folders where installed copies may lie, the --known ones
	// for the extensions given.
	void ReadInstalled(const TArray<FString>& PlannedExtensions);
	// The file placed: copied when the decision says so.
	FPlacement Place(const FPlannedFile& File);
	// A copy planned (dry run) or made: later files meet it by its name and
	// its GUID.
	void AddCopy(const FPlannedFile& File);
	FPlacement Copy(const FPlannedFile& File, const FPlacement& Planned);
	FWriteFolder& WriteFolderFor(const FString& Extension);
	void FindTemporaryFiles();
	FRestoreFacts FactsOfRun() const;

	// Counts the file among those the plan copies under its name, or
	// (Step -1) no longer, as it is placed.
	void CountRestoredLater(const FPlannedFile& File, INT Step);
	// What the needs ask.
	BOOL InGame(const FString& Package) override;
	BOOL RestoredLater(const FString& Package) override;
	// The file of Installed as the placement is told of it (-1: none).
	FFoundFile FoundOf(INT File) const;
	// What the placement asks.
	FFoundFile InstalledByGuid(const FPackageGuid& Guid) override;
	void Destination(const FString& Extension, FString& Spelt, FString& Shown, BYTE& bOutside) override;
	ESourceState Source(const FPlannedFile& File, DWORD& Code) override;
	FFoundFile FolderNamed(const FString& Extension, const FString& FileName) override;
	FFoundFile SameContent(const FString& Extension, const FString& FileName, const FPlannedFile& File) override;
	FFoundFile NameTaken(const FString& Extension, const FString& FileName) override;
	FFoundFile OtherVersion(const FString& Extension, const FString& FileName, const FPackageGuid& Guid) override;
};
