// The sort program's run: scans a cache folder (FCacheScan.h), logs each
// file's name (SortResultLine.h) and moves each file into the folder of its
// kind (FKindFolders.h).
#pragma once

#include "Core.h"

// Sorts the cache folder Path. 0 when a failure stopped the run before it
// changed anything (it says why), 1 otherwise.
BOOL SortCacheFolder(const TCHAR* Path);
