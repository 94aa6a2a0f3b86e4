// The pixel decoders (TextureDecode.h). Block formats hold 4 x 4 pixels per
// block, colours as two 5:6:5 end points and 2-bit indices between them.
#include "TextureDecode.h"

namespace
{
enum { BLOCK_SIDE = 4 };
// The largest level decoded: 4096 x 4096, 64 MB of RGBA.
const SQWORD MAX_PICTURE_PIXELS = 4096 * 4096;

struct FRgba
{
	BYTE R = 0, G = 0, B = 0, A = 255;
};

void Put(FRgbaImage& Image, INT X, INT Y, const FRgba& C)
{
	if (X >= Image.Width || Y >= Image.Height)
		return;
	BYTE* P = &Image.Pixels((Y * Image.Width + X) * 4);
	P[0] = C.R;
	P[1] = C.G;
	P[2] = C.B;
	P[3] = C.A;
}

FRgba Expand565(WORD V)
{
	FRgba C;
	const INT R = (V >> 11) & 31, G = (V >> 5) & 63, B = V & 31;
	C.R = (BYTE)((R << 3) | (R >> 2));
	C.G = (BYTE)((G << 2) | (G >> 4));
	C.B = (BYTE)((B << 3) | (B >> 2));
	return C;
}

FRgba Mix(const FRgba& A, INT WeightA, const FRgba& B, INT WeightB)
{
	const INT Sum = WeightA + WeightB;
	FRgba C;
	C.R = (BYTE)((A.R * WeightA + B.R * WeightB) / Sum);
	C.G = (BYTE)((A.G * WeightA + B.G * WeightB) / Sum);
	C.B = (BYTE)((A.B * WeightA + B.B * WeightB) / Sum);
	return C;
}

WORD Word(const BYTE* P) { return (WORD)(P[0] | (P[1] << 8)); }
DWORD DWord(const BYTE* P) { return (DWORD)P[0] | ((DWORD)P[1] << 8) | ((DWORD)P[2] << 16) | ((DWORD)P[3] << 24); }

// The colour half of a block into Colors. With bThreeColor (DXT1 whose
// first end point is not above the second) the third colour is the mean and
// the fourth transparent black.
void BlockColors(const BYTE* Block, BOOL bAllowThreeColor, FRgba Colors[4])
{
	const WORD C0 = Word(Block), C1 = Word(Block + 2);
	Colors[0] = Expand565(C0);
	Colors[1] = Expand565(C1);
	if (C0 > C1 || !bAllowThreeColor)
	{
		Colors[2] = Mix(Colors[0], 2, Colors[1], 1);
		Colors[3] = Mix(Colors[0], 1, Colors[1], 2);
	}
	else
	{
		Colors[2] = Mix(Colors[0], 1, Colors[1], 1);
		Colors[3].R = Colors[3].G = Colors[3].B = Colors[3].A = 0;
	}
}

// The 16 alpha values of a DXT5 block: two end points and 3-bit indices.
void InterpolatedAlpha(const BYTE* Block, BYTE Alpha[16])
{
	const INT A0 = Block[0], A1 = Block[1];
	INT Table[8] = { A0, A1 };
	if (A0 > A1)
		for (INT i = 1; i < 7; i++)
			Table[i + 1] = ((7 - i) * A0 + i * A1) / 7;
	else
	{
		for (INT i = 1; i < 5; i++)
			Table[i + 1] = ((5 - i) * A0 + i * A1) / 5;
		Table[6] = 0;
		Table[7] = 255;
	}
	QWORD Bits = 0;
	for (INT i = 0; i < 6; i++)
		Bits |= (QWORD)Block[2 + i] << (8 * i);
	for (INT i = 0; i < 16; i++)
		Alpha[i] = (BYTE)Table[(Bits >> (3 * i)) & 7];
}

// The 16 alpha values of a DXT3 block: four bits each.
void ExplicitAlpha(const BYTE* Block, BYTE Alpha[16])
{
	for (INT i = 0; i < 16; i++)
	{
		const INT Nibble = (Block[i / 2] >> ((i & 1) * 4)) & 15;
		Alpha[i] = (BYTE)(Nibble * 17);
	}
}

void DecodeBlocks(INT Format, const BYTE* Data, FRgbaImage& Image)
{
	const INT BlocksX = (Image.Width + 3) / BLOCK_SIDE, BlocksY = (Image.Height + 3) / BLOCK_SIDE;
	const INT BlockBytes = Format == TEXF_DXT1 ? 8 : 16;
	for (INT By = 0; By < BlocksY; By++)
		for (INT Bx = 0; Bx < BlocksX; Bx++)
		{
			const BYTE* Block = Data + ((size_t)By * BlocksX + Bx) * BlockBytes;
			BYTE Alpha[16];
			const BOOL bHasAlpha = Format != TEXF_DXT1;
			if (Format == TEXF_DXT3)
				ExplicitAlpha(Block, Alpha);
			else if (Format == TEXF_DXT5)
				InterpolatedAlpha(Block, Alpha);
			const BYTE* ColorBlock = bHasAlpha ? Block + 8 : Block;
			FRgba Colors[4];
			BlockColors(ColorBlock, !bHasAlpha, Colors);
			const DWORD Indices = DWord(ColorBlock + 4);
			for (INT i = 0; i < 16; i++)
			{
				FRgba C = Colors[(Indices >> (2 * i)) & 3];
				if (bHasAlpha)
					C.A = Alpha[i];
				Put(Image, Bx * BLOCK_SIDE + i % 4, By * BLOCK_SIDE + i / 4, C);
			}
		}
}

FString DecodeP8(const BYTE* Data, const FPaletteUse& Palette, FRgbaImage& Image)
{
	if (!Palette.Colors || Palette.Colors->Num() == 0)
		return FString(TEXT("no palette"));
	const TArray<FPaletteColor>& Colors = *Palette.Colors;
	const INT Count = Image.Width * Image.Height;
	for (INT i = 0; i < Count; i++)
	{
		const INT Index = Data[i];
		if (Index >= Colors.Num())
			return FString::Format(TEXT("colour %i beyond the palette of %i"), Index, Colors.Num());
		BYTE* P = &Image.Pixels(i * 4);
		P[0] = Colors(Index).R;
		P[1] = Colors(Index).G;
		P[2] = Colors(Index).B;
		// The palette's own alpha is not a transparency: real palettes
		// leave it 0 or set it at random. Only the mask makes a hole.
		P[3] = (Palette.bMasked && Index == 0) ? 0 : 255;
	}
	return FString();
}

void DecodeBgra(const BYTE* Data, FRgbaImage& Image)
{
	const INT Count = Image.Width * Image.Height;
	for (INT i = 0; i < Count; i++)
	{
		BYTE* P = &Image.Pixels(i * 4);
		const BYTE* S = Data + (size_t)i * 4;
		P[0] = S[2];
		P[1] = S[1];
		P[2] = S[0];
		P[3] = S[3];
	}
}
} // namespace

FString appCheckPixels(INT Format, INT USize, INT VSize, INT Count)
{
	if (!appCanDecodeFormat(Format))
	{
		// A format the table does not know is named by its number already.
		const FString Name = appTextureFormatName(Format);
		return Name.Find(TEXT("format ")) == 0 ? Name : FString(TEXT("format ")) + Name;
	}
	if (USize <= 0 || VSize <= 0)
		return FString::Format(TEXT("bad size %ix%i"), USize, VSize);
	if ((SQWORD)USize * VSize > MAX_PICTURE_PIXELS)
		return FString::Format(TEXT("%ix%i is too large for a picture"), USize, VSize);
	const SQWORD Needed = appMipByteCount(Format, USize, VSize);
	if (Needed != Count)
		return FString::Format(TEXT("%ix%i %s needs %lli bytes, has %i"), USize, VSize, *appTextureFormatName(Format), Needed, Count);
	return FString();
}

FString appDecodePixels(INT Format, INT USize, INT VSize, const BYTE* Data, INT Count, const FPaletteUse& Palette, FRgbaImage& Image)
{
	const FString Refused = appCheckPixels(Format, USize, VSize, Count);
	if (Refused.Length())
		return Refused;
	Image.Width = USize;
	Image.Height = VSize;
	Image.Pixels.Clear();
	// The count matched the sizes, so the picture is at most eight times
	// the bytes that the file holds.
	Image.Pixels.AddDefaulted(USize * VSize * 4);
	switch (Format)
	{
	case TEXF_P8:
		return DecodeP8(Data, Palette, Image);
	case TEXF_RGBA8:
		DecodeBgra(Data, Image);
		return FString();
	default:
		DecodeBlocks(Format, Data, Image);
		return FString();
	}
}
