// The sort program's run: scans a cache folder (FCacheScan.h), logs each
// file's name (SortResultLine.h) and moves each file into the folder of its
// kind (FKindFolders.h).
#pragma once

#include "Core.h"

// What the command line asks of a sort besides its folder.
struct FSortOptions
{
	// Reads, names and says what would move; nothing is made, moved or
	// written but the log of --log.
	BYTE bDryRun = 0;
	// The log file as the closing summary names it, and as the summary's
	// hint to a failed move names it; empty when no log is written.
	FString LogFile;
	FString LogFileShort;
};

// Sorts the cache folder Path. 0 when a failure stopped the run before it
// changed anything (it says why), 1 otherwise.
BOOL SortCacheFolder(const TCHAR* Path, const FSortOptions& Options);
