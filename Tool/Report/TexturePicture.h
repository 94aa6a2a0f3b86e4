// A texture as the report shows it: its name, full size and format, and
// the pixels of one mip level, or the reason there is no picture.
#pragma once

#include "TextureDecode.h"

struct FTexturePicture
{
	FName Name;
	// The full size (the first level's, else the properties').
	INT USize = 0;
	INT VSize = 0;
	// The format of the level shown (of the first array when none is).
	INT Format = TEXF_P8;
	// Empty when Reason is set.
	FRgbaImage Image;
	// Why there is no picture. "no pixel data" for a texture stripped of
	// its levels, which is no fault of the package (bStripped).
	FString Reason;
	BOOL bStripped = 0;
};

// The level to show: the smallest whose larger side is at least ThumbSize,
// else the largest. With bHasComp both arrays are looked at, the first
// winning a tie. Sets Array (0 the first array, 1 the second) and Level;
// false when the texture has no level at all.
BOOL appChooseMip(const FTextureData& Texture, INT ThumbSize, INT& Array, INT& Level);

// The picture of the texture export at ObjectIndex (an export's object
// index, above 0) for a thumbnail of ThumbSize: exactly one level is read
// and decoded. Never throws: a texture that cannot be read or decoded gets
// its reason.
void appTexturePicture(FLinkerLoad& Linker, INT ObjectIndex, INT ThumbSize, FTexturePicture& Picture);
