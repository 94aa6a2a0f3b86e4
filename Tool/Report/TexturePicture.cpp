// One texture's picture (TexturePicture.h): the level for a thumbnail, its
// palette and its bytes, decoded.
#include "TexturePicture.h"

namespace
{
INT LargerSide(const FTextureMip& Mip)
{
	return Mip.USize > Mip.VSize ? Mip.USize : Mip.VSize;
}

// Whether level A is a better choice than B for ThumbSize.
BOOL IsBetterMip(const FTextureMip& A, const FTextureMip& B, INT ThumbSize)
{
	// With ThumbSize 128, levels of 256x256, 128x128 and 64x64 give 128x128: two are large enough,
	// and the smaller area wins. With ThumbSize 512 none is, so 256x256 wins as the largest.
	const BOOL AFits = LargerSide(A) >= ThumbSize, BFits = LargerSide(B) >= ThumbSize;
	if (AFits != BFits)
		return AFits;
	// Widened before multiplying, as the sizes come unchecked from the package: 65536 x 65536
	// would overflow an INT.
	const SQWORD AreaA = (SQWORD)A.USize * A.VSize, AreaB = (SQWORD)B.USize * B.VSize;
	return AFits ? AreaA < AreaB : AreaA > AreaB;
}

// A missing palette ends the read by a throw, whose text appTexturePicture turns into Reason; the
// read below relies on Palette not being null.
void ReadPaletteOf(FLinkerLoad& Linker, const FTextureData& Texture, TArray<FPaletteColor>& Colors)
{
	const FExportRecord* Palette = Linker.GetExport(Texture.Palette);
	if (!Palette)
		appThrowFormatted(Texture.Palette ? TEXT("palette not in the package") : TEXT("no palette"));
	appReadPalette(Linker, *Palette, Colors);
}

void ReadPicture(FLinkerLoad& Linker, const FExportRecord& Export, INT ThumbSize, FTexturePicture& Picture)
{
	FTextureData Texture;
	appReadTextureData(Linker, Export, Texture);
	Picture.Format = Texture.Format;
	Picture.USize = Texture.Mips.Num() ? Texture.Mips(0).USize : Texture.USize;
	Picture.VSize = Texture.Mips.Num() ? Texture.Mips(0).VSize : Texture.VSize;
	INT Array = 0, Level = 0;
	// Stripped textures keep no levels, or levels without bytes.
	const BOOL bChosen = appChooseMip(Texture, ThumbSize, Array, Level);
	const FTextureMip* Chosen = !bChosen ? nullptr : Array ? &Texture.CompMips(Level) : &Texture.Mips(Level);
	if (!Chosen || Chosen->Pixels.Count == 0)
	{
		Picture.Reason = TEXT("no pixel data");
		Picture.bStripped = 1;
		return;
	}
	const FTextureMip& Mip = *Chosen;
	const INT Format = Array ? Texture.CompFormat : Texture.Format;
	Picture.Format = Format;
	// Sizes and format are looked at before the bytes are read.
	const FString Refused = appCheckPixels(Format, Mip.USize, Mip.VSize, Mip.Pixels.Count);
	// Past this test the count equals what the format needs for these sizes, so a damaged count
	// cannot size the buffer below.
	if (Refused.Length())
	{
		Picture.Reason = FString::Format(TEXT("level %i: "), Level) + Refused;
		return;
	}
	FPaletteUse Palette;
	// Declared out here because Palette holds just a pointer to it, which must last until the
	// decoding is done.
	TArray<FPaletteColor> Colors;
	if (Format == TEXF_P8)
	{
		ReadPaletteOf(Linker, Texture, Colors);
		Palette.Colors = &Colors;
		Palette.bMasked = Texture.bMasked;
	}
	TArray<BYTE> Bytes;
	Bytes.Grow(Mip.Pixels.Count);
	Linker.Seek(Mip.Pixels.Offset);
	Linker.Serialize(Bytes.GetData(), Bytes.Num());
	Picture.Reason = appDecodePixels(Format, Mip.USize, Mip.VSize, Bytes.GetData(), Bytes.Num(), Palette, Picture.Image);
	// A palette index out of range is met after the image was sized and partly filled; dropping it
	// keeps Image empty whenever Reason is set.
	if (Picture.Reason.Length())
		Picture.Image = FRgbaImage();
}
} // namespace

BOOL appChooseMip(const FTextureData& Texture, INT ThumbSize, INT& Array, INT& Level)
{
	const TArray<FTextureMip>* Arrays[2] = { &Texture.Mips, &Texture.CompMips };
	const FTextureMip* Best = nullptr;
	for (INT a = 0; a < (Texture.bHasComp ? 2 : 1); a++)
		for (INT i = 0; i < Arrays[a]->Num(); i++)
		{
			const FTextureMip& Mip = (*Arrays[a])(i);
			if (!Best || IsBetterMip(Mip, *Best, ThumbSize))
			{
				Best = &Mip;
				Array = a;
				Level = i;
			}
		}
	// Without any level, Array and Level keep the caller's values.
	return Best != nullptr;
}

void appTexturePicture(FLinkerLoad& Linker, INT ObjectIndex, INT ThumbSize, FTexturePicture& Picture)
{
	Picture = FTexturePicture();
	const FExportRecord* Export = Linker.GetExport(ObjectIndex);
	if (!Export)
	{
		Picture.Reason = FString::Format(TEXT("no texture %i in the package"), ObjectIndex);
		return;
	}
	// Set before the try, so that a texture that fails to read still has its name.
	Picture.Name = Export->ObjectName;
	try
	{
		ReadPicture(Linker, *Export, ThumbSize, Picture);
	}
	catch (const TCHAR* Message)
	{
		Picture.Reason = Message;
		Picture.Image = FRgbaImage();
	}
}
