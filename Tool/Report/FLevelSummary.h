// The level information of a map: its title, author, ideal player count
// and the reference to its screenshot texture.
#pragma once

#include "FLinkerLoad.h"

struct FLevelSummary
{
	FString Title;
	FString Author;
	FString IdealPlayerCount;
	// The object index of the screenshot: an export of the map (above 0)
	// to hand to appTexturePicture; 0 when the map names none. A reference
	// to another package (below 0) is kept as it is.
	INT Screenshot = 0;
	// Whether a level information object was found and read.
	BOOL bFound = 0;
};

// Reads every export of class LevelInfo in table order; a later one sets
// what it holds over an earlier one. Throws the reader's message when the
// object data is bad (what was read before stays).
void appReadLevelSummary(FLinkerLoad& Linker, FLevelSummary& Level);
