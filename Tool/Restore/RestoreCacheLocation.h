// Where a game keeps its download cache, and the checks of the folders a
// run is given: shared by the programs that take CACHE, GAME or both.
#pragma once

#include "RestoreGameIni.h"
#include "UnPackageKind.h"

// The cache folder a run reads and the extension of its files.
struct FCacheLocation
{
	FString Cache;
	// Without dot.
	FString Extension = GCacheExtension;
};

// Whether Path is a folder; when it is not, says that the folder What
// ("game", "cache", "known") does not exist, or why it cannot be looked at.
BOOL IsFolderOrSay(const TCHAR* What, const FString& Path);

// Says that the cache folder cannot be read, with the system's reason.
void SayCacheUnreadable(const FString& Cache, DWORD Code);

// GAME alone: the cache is the folder the game's ini (Ini, loaded here from
// IniPath or GAME/System) names, relative to GAME/System, with the
// extension it names for the cache files. Returns 0 with Location set, or,
// having said why, the exit code: 1 (GAME missing, the ini unreadable) or 2
// (the ini names no usable cache).
INT FindCacheThroughIni(const FString& Game, const FString& IniPath, FRestoreGameIni& Ini, FCacheLocation& Location);
