// One package through the report's object readers: every texture's picture
// for a thumbnail (and its PNG), every palette, sound and music, and the
// level information. A bad file or object must be refused with a message
// text or a reason; a picture that is made must be whole.
#include "FLevelSummary.h"
#include "FMusicData.h"
#include "FSoundData.h"
#include "FuzzSupport.h"
#include "PngImage.h"
#include "ReportNames.h"
#include "TexturePicture.h"

namespace
{
	enum { THUMB_SIZE = 64, MAX_OBJECTS = 64 };

	std::u16string GFile;

	void CheckPicture(const FTexturePicture& Picture)
	{
		if (Picture.Reason.Length())
		{
			if (Picture.Image.Pixels.Num())
				Fuzz::Fail("a texture refused with a picture");
			return;
		}
		const FRgbaImage& Image = Picture.Image;
		if (Image.Width <= 0 || Image.Height <= 0 || Image.Pixels.Num() != Image.Width * Image.Height * 4)
			Fuzz::Fail("a picture whose pixels do not fit its sizes");
		TArray<BYTE> Png;
		if (!appEncodePng(Image, Png))
			Fuzz::Fail("a decoded picture that makes no PNG");
	}

	void ReadObject(FLinkerLoad& Linker, INT Index)
	{
		const FReportNames& N = FReportNames::Get();
		const FExportRecord& Export = Linker.Exports(Index);
		const FName Class = appClassNameOf(Linker, Export);
		if (appIsTextureClass(Class))
		{
			FTexturePicture Picture;
			appTexturePicture(Linker, Index + 1, THUMB_SIZE, Picture);
			CheckPicture(Picture);
		}
		else if (Class == N.Palette)
		{
			TArray<FPaletteColor> Colors;
			appReadPalette(Linker, Export, Colors);
		}
		else if (Class == N.Sound)
		{
			FSoundData Sound;
			appReadSoundData(Linker, Export, Sound);
		}
		else if (Class == N.Music)
		{
			FMusicData Music;
			appReadMusicData(Linker, Export, Music);
		}
	}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	Fuzz::Start();
	GFile = Widen(Fuzz::ScratchFolder() + "/objects.uxx");
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	Fuzz::FInput Input;
	Fuzz::WriteFile(Narrow(GFile.c_str()), Data, Size);
	FLinkerLoad Linker;
	if (Fuzz::Guarded([&] { Linker.LoadTables(GFile.c_str()); }))
		return 0;
	for (INT i = 0; i < Linker.Exports.Num() && i < MAX_OBJECTS; i++)
		Fuzz::Guarded([&] { ReadObject(Linker, i); });
	FLevelSummary Level;
	Fuzz::Guarded([&] { appReadLevelSummary(Linker, Level); });
	if (Level.Screenshot > 0)
	{
		FTexturePicture Picture;
		appTexturePicture(Linker, Level.Screenshot, THUMB_SIZE, Picture);
		CheckPicture(Picture);
	}
	return 0;
}
