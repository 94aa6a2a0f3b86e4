// Readers of the object data of textures and palettes (FTextureData.h).
#include "FTextureData.h"
#include "ReportNames.h"

namespace
{
enum { PALETTE_MAX_COLORS = 256, PALETTE_COLOR_BYTES = 4 };
// The least a mip record takes in the file: a lazy array header of one
// byte (two sizes of four, two bits of one follow it).
enum { MIP_RECORD_MIN_BYTES = 1 + 4 + 4 + 1 + 1 };

// Block formats store 4 x 4 pixels in BlockBytes; the others one pixel in
// PixelBytes. Neither: a format without a known size.
struct FFormatInfo
{
	INT Format;
	const TCHAR* Name;
	INT PixelBytes;
	INT BlockBytes;
	BOOL bDecoded;
};

const FFormatInfo GFormats[] = {
	{ TEXF_P8, TEXT("P8"), 1, 0, 1 },
	{ TEXF_RGBA7, TEXT("RGBA7"), 4, 0, 0 },
	{ TEXF_RGB16, TEXT("RGB16"), 2, 0, 0 },
	{ TEXF_DXT1, TEXT("DXT1"), 0, 8, 1 },
	{ TEXF_RGB8, TEXT("RGB8"), 3, 0, 0 },
	{ TEXF_RGBA8, TEXT("RGBA8"), 4, 0, 1 },
	{ TEXF_DXT3, TEXT("DXT3"), 0, 16, 1 },
	{ TEXF_DXT5, TEXT("DXT5"), 0, 16, 1 },
};

const TCHAR* const GTextureClasses[] = {
	TEXT("Texture"), TEXT("FireTexture"), TEXT("IceTexture"), TEXT("WaterTexture"),
	TEXT("WaveTexture"), TEXT("WetTexture"), TEXT("ScriptedTexture"),
};

const FFormatInfo* FindFormat(INT Format)
{
	for (const FFormatInfo& Info : GFormats)
		if (Info.Format == Format)
			return &Info;
	return nullptr;
}

// Refuses a count of records of at least MinBytes each that the file
// cannot hold from the reader's position on.
void CheckCount(FArchive& Ar, INT Count, INT MinBytes, const TCHAR* What)
{
	const SQWORD Left = (SQWORD)Ar.TotalSize() - Ar.Tell();
	if (Count < 0 || (SQWORD)Count * MinBytes > Left)
		appThrowFormatted(TEXT("Bad %s count %i/%lli"), What, Count, Left / MinBytes);
}

void ReadMips(FArchive& Ar, TArray<FTextureMip>& Mips)
{
	const INT Count = appReadCompactIndex(Ar);
	CheckCount(Ar, Count, MIP_RECORD_MIN_BYTES, TEXT("mip"));
	Mips.Clear(Count);
	for (INT i = 0; i < Count; i++)
	{
		FTextureMip& Mip = Mips(Mips.AddDefaulted());
		Ar << Mip.Pixels << Mip.USize << Mip.VSize << Mip.UBits << Mip.VBits;
	}
}
} // namespace

BOOL appIsTextureClass(FName ClassName)
{
	for (const TCHAR* Class : GTextureClasses)
		if (appStricmp(ClassName.GetText(), Class) == 0)
			return 1;
	return 0;
}

FName appClassNameOf(const FPackageTables& Tables, const FExportRecord& Export)
{
	if (const FImportRecord* Import = Tables.GetImport(Export.ClassIndex))
		return Import->ObjectName;
	if (const FExportRecord* Class = Tables.GetExport(Export.ClassIndex))
		return Class->ObjectName;
	return FName();
}

FString appTextureFormatName(INT Format)
{
	if (const FFormatInfo* Info = FindFormat(Format))
		return FString(Info->Name);
	return FString::Format(TEXT("format %i"), Format);
}

BOOL appCanDecodeFormat(INT Format)
{
	const FFormatInfo* Info = FindFormat(Format);
	return Info && Info->bDecoded;
}

SQWORD appMipByteCount(INT Format, INT USize, INT VSize)
{
	const FFormatInfo* Info = FindFormat(Format);
	if (!Info || USize < 0 || VSize < 0)
		return -1;
	if (Info->BlockBytes)
		return ((SQWORD)USize + 3) / 4 * (((SQWORD)VSize + 3) / 4) * Info->BlockBytes;
	return (SQWORD)USize * VSize * Info->PixelBytes;
}

void appReadTextureData(FLinkerLoad& Linker, const FExportRecord& Export, FTextureData& Texture)
{
	const FReportNames& N = FReportNames::Get();
	FTaggedProperties Props;
	appReadObjectProperties(Linker, Export, Props);
	Texture.Format = Props.Number(N.Format, TEXF_P8);
	Texture.USize = Props.Number(N.USize);
	Texture.VSize = Props.Number(N.VSize);
	Texture.bMasked = Props.Number(N.bMasked) != 0;
	Texture.Palette = Props.Number(N.PaletteRef);
	Texture.bHasComp = Props.Number(N.bHasComp) != 0;
	Texture.CompFormat = Props.Number(N.CompFormat, TEXF_P8);
	ReadMips(Linker, Texture.Mips);
	if (Texture.bHasComp)
		ReadMips(Linker, Texture.CompMips);
}

void appReadPalette(FLinkerLoad& Linker, const FExportRecord& Export, TArray<FPaletteColor>& Colors)
{
	FTaggedProperties Props;
	appReadObjectProperties(Linker, Export, Props);
	const INT Count = appReadCompactIndex(Linker);
	if (Count <= 0 || Count > PALETTE_MAX_COLORS)
		appThrowFormatted(TEXT("Bad palette size %i"), Count);
	CheckCount(Linker, Count, PALETTE_COLOR_BYTES, TEXT("palette colour"));
	Colors.Clear(Count);
	for (INT i = 0; i < Count; i++)
	{
		FPaletteColor& Color = Colors(Colors.AddDefaulted());
		Linker << Color.R << Color.G << Color.B << Color.A;
	}
}
