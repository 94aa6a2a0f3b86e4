// Decoders of a texture level's pixels to 8-bit RGBA: P8 with its palette,
// RGBA8 (stored blue, green, red, alpha), DXT1, DXT3 and DXT5.
#pragma once

#include "FTextureData.h"

// Width x Height pixels, four bytes each (red, green, blue, alpha), row
// by row from the top.
struct FRgbaImage
{
	INT Width = 0;
	INT Height = 0;
	TArray<BYTE> Pixels;
};

// What a P8 level needs besides its indices.
struct FPaletteUse
{
	const TArray<FPaletteColor>* Colors = nullptr;
	// Index 0 is transparent.
	BOOL bMasked = 0;
};

// Why Count bytes of a USize x VSize level in Format cannot be decoded
// (the format has no decoder, the sizes are bad or too large, the bytes do
// not fit them); empty when they can.
FString appCheckPixels(INT Format, INT USize, INT VSize, INT Count);

// Decodes Count bytes of a USize x VSize level in Format into Image.
// Returns the reason when it cannot (appCheckPixels, or an index beyond
// the palette); empty when the picture is made.
FString appDecodePixels(INT Format, INT USize, INT VSize, const BYTE* Data, INT Count, const FPaletteUse& Palette, FRgbaImage& Image);
