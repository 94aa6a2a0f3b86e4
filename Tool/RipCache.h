// The cache scan: finds the cache files of a folder and its immediate
// sub-folders, reads and names each one, and sorts them into folders.
#pragma once

#include "Core.h"

void RipCache(const TCHAR* Path);

// The scanned folder's cache.ini, set while a scan runs.
extern FString* GCacheIniPath;
