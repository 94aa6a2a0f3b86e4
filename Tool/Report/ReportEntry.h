// What the report program learns of one cache file, and of the run, for
// the page: the scan's naming, where the game has the package, and what the
// package's objects show (pictures, the map's information, music, sounds,
// classes and the packages it needs).
#pragma once

#include <string>
#include <vector>
#include "Core.h"
#include "FFileManager.h"
#include "UnPackageKind.h"
#include "UnPackageRecords.h"

// Where the game has a cache file's package (when GAME is known).
enum EInstallState
{
	IS_Unknown,      // no GAME was given, or the file could not be read
	IS_NotInstalled,
	IS_Installed,    // a package of the same GUID lies where the game searches
	IS_Conflict,     // another version of the package, or other content, lies
	                 // there under its name
};

// What a package that another one needs is to the cache and the game.
enum ENeedState
{
	ND_InCache,      // a cache file is named so
	ND_Installed,    // a package of that name lies where the game searches
	ND_Stock,        // one of the game's own packages
	ND_Missing,      // none of these (with GAME), or not in the cache (without)
};

struct FReportNeed
{
	FString Name;
	ENeedState State = ND_Missing;
	// The cache file (ND_InCache) or the installed file (ND_Installed).
	FString Where;
};

// One picture: a texture's name and size, and its pixels as PNG bytes, or
// why there are none.
struct FReportPicture
{
	FString Name;
	INT Width = 0;
	INT Height = 0;
	// The format's name ("P8", "DXT1", ...).
	FString Format;
	std::vector<unsigned char> Png;
	// Why there is no picture; empty when Png holds one.
	FString Why;
	// The texture has no pixel data at all (stripped), which is no fault.
	BYTE bStripped = 0;
};

struct FReportSound
{
	FString Name;
	// "1.25 s, 22050 Hz, 16-bit mono", or why it is not known.
	FString Description;
	// The sound has no data at all (stripped), which is no fault.
	BYTE bStripped = 0;
};

struct FReportEntry
{
	// Relative to CACHE, as the scan found it.
	FString RelativePath;
	SQWORD Size = 0;
	BYTE bRead = 0;
	// The file as the scan read it: only that file is looked at again.
	FFileInfo SourceInfo;
	// Why the file could not be read, as the sort says it.
	FString Failure;
	EPackageKind Kind = PK_Generic;
	// Without dot.
	FString Extension;
	FPackageGuid Guid;
	INT Version = 0;
	INT Licensee = 0;
	ENameSource NameSource = NS_None;
	// Without extension; empty when unknown.
	FString Name;
	BYTE bHasRate = 0;
	FLOAT Rate = 0.f;
	FString ExtraInfo;

	EInstallState Install = IS_Unknown;
	// The installed copy, or the other version, as the game folder shows it.
	FString InstalledAs;
	// What the conflict is, in restore's words ("another version at ...").
	FString ConflictDetail;

	// A map's level information.
	FString Title;
	FString Author;
	FString IdealPlayerCount;
	BYTE bHasScreenshot = 0;
	FReportPicture Screenshot;
	// The packages it needs (maps and code): top-level imports.
	std::vector<FReportNeed> Needs;
	// Code: the classes defined.
	std::vector<FString> Classes;
	// Textures: the first pictures, and how many more textures there are.
	std::vector<FReportPicture> Pictures;
	INT MorePictures = 0;
	// Music: the module's format and title.
	FString MusicFormat;
	FString MusicTitle;
	std::vector<FReportSound> Sounds;
	INT MoreSounds = 0;
	// What could not be read of the objects, one line each.
	std::vector<FString> Notes;

	// The file name the package has in a game: "Name.ext"; empty when unnamed.
	FString FileName() const { return Name.Length() ? Name + TEXT(".") + Extension : FString(); }
	// Whether one of the packages it needs is missing.
	BOOL HasMissingNeeds() const
	{
		for (const FReportNeed& Need : Needs)
			if (Need.State == ND_Missing)
				return 1;
		return 0;
	}
};

// What the page says of the run as a whole.
struct FReportFacts
{
	FString Cache;
	// Empty without GAME.
	FString Game;
	// The game's ini read, empty when none.
	FString Ini;
	std::vector<FReportEntry> Entries;
};
