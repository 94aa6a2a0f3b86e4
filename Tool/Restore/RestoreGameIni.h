// The game's main ini file, as restore reads it: the [Core.System] section
// with the folders the game searches for packages (Paths=, in order,
// relative to GAME/System), its cache folder (CachePath=, CacheExt=) and
// how long it keeps unused cache files (PurgeCacheDays=). Only read, never
// written.
#pragma once

#include "Core.h"

class FRestoreGameIni
{
public:
	// Reads IniPath (--ini FILE) when it is not empty; otherwise looks for
	// the main ini in Game's System folder: the *.ini whose [Core.System]
	// section has Paths= lines, the template Default.ini aside (of several,
	// the one written last, as the game rewrites its own when it ends).
	// Finding none is no failure: the game's usual folders are used then.
	// False, with Error, only when the named IniPath, or an ini of the
	// System folder, cannot be read whole.
	BOOL Load(const FString& Game, const FString& IniPath, FString& Error);

	// The ini read; empty when none was found.
	const FString& GetPath() const { return Path; }
	// Why no search paths came from an ini, in words ("no ini in game\System
	// has [Core.System] Paths="); empty when they did.
	const FString& GetNote() const { return Note; }
	// How many inis in GAME/System had Paths= (the one used among them).
	INT GetCandidates() const { return Candidates; }
	// The Paths= values in the order written, trimmed.
	const TArray<FString>& GetPaths() const { return Paths; }
	// CachePath= and CacheExt= (the dot kept as written); empty when absent.
	const FString& GetCachePath() const { return CachePath; }
	const FString& GetCacheExt() const { return CacheExt; }
	// PurgeCacheDays=; HasPurgeCacheDays says whether it is there.
	BOOL HasPurgeCacheDays() const { return bHasPurge; }
	INT GetPurgeCacheDays() const { return PurgeDays; }

private:
	FString Path;
	FString Note;
	INT Candidates = 0;
	TArray<FString> Paths;
	FString CachePath;
	FString CacheExt;
	BYTE bHasPurge = 0;
	INT PurgeDays = 0;

	// Whether File has the section; Error is set when it cannot be read.
	BOOL Read(const FString& File, FString& Error);
	BOOL FindInSystemFolder(const FString& Game, FString& Error);
};

// The section of the game's ini that restore reads.
extern const TCHAR* const GGameIniSection;
