// The report program's work: finds the cache (given, or through the game's
// ini), scans and names its files as the sort does, looks each package up
// in the game's folders, reads what the packages' objects show, and writes
// the page. Nothing in the cache or the game is changed.
#pragma once

#include "FInstalledPackages.h"
#include "ReportEntry.h"
#include "ReportOptions.h"
#include "RestoreFolders.h"
#include "RestoreGameIni.h"
#include "RestoreReportFile.h"
#include "RestoreSearchPaths.h"

class FCacheIni;
class FCacheScan;

class FReportRun
{
public:
	explicit FReportRun(const FReportOptions& InOptions);
	FReportRun(const FReportRun&) = delete;
	FReportRun& operator=(const FReportRun&) = delete;

	// The whole run; returns the exit code (0 done, 1 failed, 2 usage).
	INT Run();

private:
	FReportOptions Options;
	FString Cache;
	FString Game;
	FString CacheExtension = GCacheExtension;
	FRestoreGameIni Ini;
	BYTE bIniLoaded = 0;
	FCacheFolders CacheFolders;
	FRestoreReportFile Page;
	FGameFolders GameFolders;
	FInstalledPackages Installed;
	// The folder below GAME each extension's files go to, as listed in
	// Installed: what restore would copy into.
	TArray<FString> DestinationExtensions;
	TArray<INT> DestinationFolders;
	FReportFacts Facts;

	// Which folder is the cache and which the game; the cache through the
	// game's ini when only the game is known. Returns the exit code that
	// stops the run, or 0.
	INT ResolveFolders();
	BOOL CheckFolders();
	BOOL Scan(FCacheScan& CacheScan, const FCacheIni& CacheIni);
	void ReadInstalled();
	static void Name(FReportEntry& Entry, const struct FNaming& Naming);
	void FindInstalled(FReportEntry& Entry) const;
	// A file or folder of the entry's name, in any letter case, in the
	// folder restore would copy it to; -1 when none.
	INT FindInDestination(const FReportEntry& Entry) const;
	void MarkNeeds();
	// A file of that package name (any extension read) where the game
	// searches; -1 when none.
	INT FindInstalledName(const FString& Name) const;
};
