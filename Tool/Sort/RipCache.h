// The sort program: scans a cache folder (FCacheScan.h), logs each file's
// name and moves each file into the folder of its kind.
#pragma once

#include "FCacheRecord.h"

// Sorts the cache folder Path. 0 when a failure stopped the run before it
// changed anything (it says why), 1 otherwise.
BOOL RipCache(const TCHAR* Path);

// The result line of one record: an exact match, a rated name or unknown.
void ReportName(const FCacheRecord& Record);

// What MoveToExtensionFolder did with the file.
enum EMoveResult
{
	MR_Moved,
	MR_AlreadySorted, // it lies in a folder named after its extension
	MR_Failed,        // it stays where it was; the log says why
};

// Moves the file into the folder of its extension next to where it
// lies, keeping its name; leaves a file alone that already lies in
// such a folder. The folder is not made here: without it the file
// stays where it is (the sort program makes the output folders first).
EMoveResult MoveToExtensionFolder(const FCacheRecord& Record);
