// The object data of a texture and of its palette: the properties that
// say how its pixels are stored, and where each mip level's bytes lie in
// the file. Nothing of the pixels is read here; TextureDecode.h turns one
// level into a picture.
#pragma once

#include "FLinkerLoad.h"
#include "UnObjectData.h"

// The pixel formats a texture names in its Format property; one table in
// FTextureData.cpp gives their names and sizes.
enum ETextureFormat
{
	TEXF_P8 = 0,
	TEXF_RGBA7 = 1,
	TEXF_RGB16 = 2,
	TEXF_DXT1 = 3,
	TEXF_RGB8 = 4,
	TEXF_RGBA8 = 5,
	TEXF_DXT3 = 7,
	TEXF_DXT5 = 8,
};

// The short name of Format ("P8", "DXT1", ...), or "format N" for a value
// the table does not know.
FString appTextureFormatName(INT Format);
// Whether TextureDecode.h makes pictures of Format.
BOOL appCanDecodeFormat(INT Format);
// The bytes a level of USize x VSize takes in Format; -1 for a format
// without a known size. 64-bit, so that no size read from a file overflows.
SQWORD appMipByteCount(INT Format, INT USize, INT VSize);

struct FTextureMip
{
	FLazyArrayRecord Pixels;
	INT USize = 0;
	INT VSize = 0;
	BYTE UBits = 0;
	BYTE VBits = 0;
};

struct FTextureData
{
	INT Format = TEXF_P8;
	INT USize = 0;
	INT VSize = 0;
	BOOL bMasked = 0;
	// The object index of the palette (an export for a P8 texture); 0 none.
	INT Palette = 0;
	TArray<FTextureMip> Mips;
	// The second mip array, in CompFormat, when bHasComp is set.
	BOOL bHasComp = 0;
	INT CompFormat = TEXF_P8;
	TArray<FTextureMip> CompMips;
};

// One palette colour as the file holds it.
struct FPaletteColor
{
	BYTE R = 0, G = 0, B = 0, A = 0;
};

// Whether objects of the class named ClassName are textures: Texture and
// the engine's own sub-classes of it (the procedural ones among them carry
// more native data after their levels).
BOOL appIsTextureClass(FName ClassName);
// The class name of Export (its class import's or export's object name);
// None for a class object itself.
FName appClassNameOf(const FPackageTables& Tables, const FExportRecord& Export);

// Reads the texture's properties and its mip tables. Every count must fit
// the bytes that remain in the file before anything is made of it; the
// reader throws its message otherwise.
void appReadTextureData(FLinkerLoad& Linker, const FExportRecord& Export, FTextureData& Texture);
// Reads a palette's colours (1 to 256 of them).
void appReadPalette(FLinkerLoad& Linker, const FExportRecord& Export, TArray<FPaletteColor>& Colors);
