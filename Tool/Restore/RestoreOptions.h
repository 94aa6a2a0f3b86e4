// The command line of the restore program:
//   vellimor-restore [--dry-run] [--min-rate R] [--json FILE] [--folder EXT=DIR]...
//                    [--ini FILE] [--known DIR]... [CACHE] GAME
#pragma once

#include "Core.h"

struct FRestoreOptions
{
	// Empty when only GAME was given: the game's ini names the cache then.
	FString Cache;
	FString Game;
	BYTE bDryRun = 0;
	// A file named by cross reference is copied when its printed rate
	// (0 to 100) is at least this.
	FLOAT MinRate = 75.f;
	BYTE bJson = 0;
	FString JsonPath;
	// --folder: the game folders chosen for some extensions, in the order
	// given; a later one for the same extension wins.
	TArray<FString> FolderExtensions;
	TArray<FString> FolderNames;
	// --ini: the game's main ini; empty to look for it in GAME/System.
	FString IniPath;
	// --known: folders of real packages that lend their names, in order.
	TArray<FString> KnownFolders;

	// The folder below the game folder for files with Extension: the last
	// --folder for it, else its usual one.
	FString FolderFor(const FString& Extension) const;
	// Whether a --folder names the extension's folder.
	BOOL HasFolderFor(const FString& Extension) const;
};

enum class ERestoreCommand
{
	Run,
	Help,
	Version,
	Usage, // wrong usage; the error says what is wrong
};

// Whether the arguments (program name excluded) ask for the help or the
// version: any "--help", "-h", "/?" or "--version" before a "--". Works
// before the framework has started.
ERestoreCommand RestoreRequestOf(const TCHAR* const* Arguments, INT Count);

// Reads the arguments (program name excluded) into Options. On wrong
// usage returns ERestoreCommand::Usage with Error set.
ERestoreCommand ParseRestoreArguments(const TArray<FString>& Arguments, FRestoreOptions& Options, FString& Error);

// The usage text, lines ending in "\n".
extern const TCHAR* const GRestoreUsageText;
