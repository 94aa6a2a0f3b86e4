// Large cache folders for the benchmark and the cross-reference comparisons:
// many small packages under GUID-like names, in a clean and a hostile shape.
#pragma once

#include <cstdint>
#include <string>

#include "PackageBuilders.h"

namespace CacheFixtures
{

// What a written cache holds, for sizing the tables a run must keep.
struct FCacheCounts
{
	int64_t Files = 0;
	int64_t Bytes = 0;
	int64_t Names = 0;
	int64_t Imports = 0;
	int64_t Exports = 0;
	// Bytes of distinct name texts, one byte per character.
	int64_t DistinctNameBytes = 0;
	int64_t DistinctNames = 0;
};

// A cache name made from a number: 32 hex digits and ".uxx"; different
// numbers give different names, in the same order as the numbers.
std::string NumberedCacheName(uint32_t Number);

// Count packages as they are found in a player's cache: thirds of texture
// packages (in groups and at the top level), sound packages and maps; each
// imports a few objects of three other packages under their package names
// (so most files are named by cross reference, a few imports miss), and
// every tenth file is named by cache.ini. Object names are the package's own.
FCacheCounts WriteCleanCache(const std::string& Folder, int Count);

// Count packages built to make the naming slow: the even ones export 1,000
// top-level textures all named Skin, the odd ones import 1,000 members
// named Skin inside the group Skins of a package of their own name, so that
// every member meets every exporter's whole same-name chain and never matches.
FCacheCounts WriteHostileCache(const std::string& Folder, int Count);

// Count packages as WriteCleanCache writes them (the same names, imports
// and cache.ini), but the texture packages' textures carry pixels: 64 x 64
// with all their mip levels, in turn 8-bit with a palette and DXT1, DXT3 or
// DXT5; and the sounds carry wave files. For the report program.
FCacheCounts WriteReportCache(const std::string& Folder, int Count);

// A game and its cache for restore: Folder/Cache holds Count packages as
// WriteCleanCache writes them, every one named by cache.ini; Folder/Game
// holds a System folder with the game's ini (two search folders for
// textures, the usual ones for the others, the cache beside the game) and
// Count other packages already installed, spread over its folders.
FCacheCounts WriteRestoreGame(const std::string& Folder, int Count);

} // namespace CacheFixtures
