// The report's readers on the real packages: the client's textures and
// maps carry their pixels, the server's are stripped. What was found there
// is said test by test. Skips itself when the data is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "FLevelSummary.h"
#include "FMusicData.h"
#include "FSoundData.h"
#include "TestEnvironment.h"
#include "TexturePicture.h"

namespace fs = std::filesystem;

namespace
{
std::vector<fs::path> Packages(const std::string& Root, const std::vector<std::string>& Extensions)
{
	std::vector<fs::path> Result;
	std::error_code Error;
	if (!fs::is_directory(Root, Error))
		return Result;
	for (const auto& Entry : fs::recursive_directory_iterator(Root, Error))
		if (Entry.is_regular_file() && std::find(Extensions.begin(), Extensions.end(), Entry.path().extension().string()) != Extensions.end())
			Result.push_back(Entry.path());
	std::sort(Result.begin(), Result.end());
	return Result;
}

void Open(FLinkerLoad& Linker, const fs::path& Path)
{
	Linker.LoadTables(Widen(Path.string()).c_str());
}

std::string ClassOf(const FLinkerLoad& Linker, const FExportRecord& Export)
{
	return Narrow(appClassNameOf(Linker, Export).GetText());
}

INT ExportEnd(const FExportRecord& Export)
{
	return Export.DataOffset + Export.DataSize;
}

// One level of a texture, read and decoded.
FString DecodeLevel(FLinkerLoad& Linker, const FTextureData& Texture, const FTextureMip& Mip, INT Format, FRgbaImage& Image)
{
	TArray<FPaletteColor> Colors;
	if (Format == TEXF_P8)
		appReadPalette(Linker, *Linker.GetExport(Texture.Palette), Colors);
	TArray<BYTE> Bytes;
	Bytes.AddDefaulted(Mip.Pixels.Count);
	Linker.Seek(Mip.Pixels.Offset);
	Linker.Serialize(Bytes.GetData(), Bytes.Num());
	FPaletteUse Palette;
	Palette.Colors = &Colors;
	Palette.bMasked = Texture.bMasked;
	return appDecodePixels(Format, Mip.USize, Mip.VSize, Bytes.GetData(), Bytes.Num(), Palette, Image);
}

#define SKIP_WITHOUT(Root)                                                              \
	if (!fs::is_directory(Root))                                                        \
	GTEST_SKIP() << "no real packages: " << Root << " is absent (set VELLIMOR_REALDATA_CLIENT to their folder)"
} // namespace

// Found: every texture of the client's packages is P8 with its levels the
// largest first, each next one half; most go down to 1 x 1, some effects of
// GenFX.utx keep their full level alone. The levels end
// each export of class Texture exactly, while the procedural sub-classes
// (WetTexture, FireTexture, ...) keep more data after them. Every class
// Texture export gives a picture; a procedural one may have no levels.
TEST(RealTextures, ClientTexturesGivePictures)
{
	SKIP_WITHOUT(RealClientDataFolder());
	const std::vector<fs::path> Files = Packages(RealClientDataFolder(), {".utx"});
	ASSERT_FALSE(Files.empty());
	int SingleLevels = 0;
	for (const fs::path& Path : Files)
	{
		FLinkerLoad Linker;
		Open(Linker, Path);
		int Pictures = 0;
		for (INT i = 0; i < Linker.Exports.Num(); i++)
		{
			const FExportRecord& Export = Linker.Exports(i);
			if (!appIsTextureClass(appClassNameOf(Linker, Export)))
				continue;
			const std::string Where = Path.filename().string() + " " + Narrow(Export.ObjectName.GetText());
			FTextureData Texture;
			ASSERT_EQ(ThrownMessage([&] { appReadTextureData(Linker, Export, Texture); }), "") << Where;
			EXPECT_EQ(Texture.Format, TEXF_P8) << Where;
			const bool bPlain = ClassOf(Linker, Export) == "Texture";
			if (bPlain)
			{
				EXPECT_EQ(Linker.Tell(), ExportEnd(Export)) << Where;
			}
			for (INT m = 1; m < Texture.Mips.Num(); m++)
			{
				EXPECT_EQ(Texture.Mips(m).USize, std::max(1, Texture.Mips(m - 1).USize / 2)) << Where;
				EXPECT_EQ(Texture.Mips(m).VSize, std::max(1, Texture.Mips(m - 1).VSize / 2)) << Where;
			}
			FTexturePicture Picture;
			appTexturePicture(Linker, i + 1, 64, Picture);
			if (bPlain || !Picture.bStripped)
			{
				EXPECT_EQ(Narrow(Picture.Reason), "") << Where;
			}
			if (Picture.Reason.Length() == 0)
			{
				Pictures++;
				// The level for a 64 thumbnail, never the full image of a
				// larger one when it has smaller levels.
				const int Full = std::max(Picture.USize, Picture.VSize);
				EXPECT_EQ(std::max(Picture.Image.Width, Picture.Image.Height), Texture.Mips.Num() > 1 ? std::min(64, Full) : Full) << Where;
				SingleLevels += Texture.Mips.Num() == 1;
			}
		}
		EXPECT_GT(Pictures, 0) << Path;
	}
	EXPECT_GT(SingleLevels, 0);
}

// Found: the palettes hold 256 colours, red, green, blue, alpha, and end
// their export; their alpha bytes are 0 in some palettes and set in others,
// so they are no transparency (only bMasked makes index 0 a hole). No real
// texture here is RGBA8, so its blue, green, red, alpha order is taken from
// the engine's 32-bit pixel layout alone.
TEST(RealTextures, PalettesOfTheClient)
{
	SKIP_WITHOUT(RealClientDataFolder());
	int Palettes = 0, ZeroAlpha = 0, SetAlpha = 0;
	for (const fs::path& Path : Packages(RealClientDataFolder(), {".utx", ".unr"}))
	{
		FLinkerLoad Linker;
		Open(Linker, Path);
		for (INT i = 0; i < Linker.Exports.Num(); i++)
		{
			const FExportRecord& Export = Linker.Exports(i);
			if (ClassOf(Linker, Export) != "Palette")
				continue;
			TArray<FPaletteColor> Colors;
			ASSERT_EQ(ThrownMessage([&] { appReadPalette(Linker, Export, Colors); }), "") << Path;
			EXPECT_EQ(Colors.Num(), 256) << Path;
			EXPECT_EQ(Linker.Tell(), ExportEnd(Export)) << Path;
			Palettes++;
			for (INT c = 0; c < Colors.Num(); c++)
				(Colors(c).A ? SetAlpha : ZeroAlpha)++;
		}
	}
	EXPECT_GT(Palettes, 100);
	EXPECT_GT(ZeroAlpha, 0);
	EXPECT_GT(SetAlpha, 0);
}

// Found: FractalFX.utx has textures with bHasComp set whose second array is
// DXT1 of the same sizes as the P8 first one. The DXT1 decode of a level
// must look like the P8 one: every channel within a small mean distance.
TEST(RealTextures, CompressedCopyMatchesThePalettedOne)
{
	SKIP_WITHOUT(RealClientDataFolder());
	FLinkerLoad Linker;
	Open(Linker, fs::path(RealClientDataFolder()) / "Textures" / "FractalFX.utx");
	int Compared = 0;
	for (INT i = 0; i < Linker.Exports.Num(); i++)
	{
		const FExportRecord& Export = Linker.Exports(i);
		if (!appIsTextureClass(appClassNameOf(Linker, Export)))
			continue;
		FTextureData Texture;
		appReadTextureData(Linker, Export, Texture);
		if (!Texture.bHasComp)
			continue;
		EXPECT_EQ(Linker.Tell(), ExportEnd(Export));
		ASSERT_EQ(Texture.CompFormat, TEXF_DXT1);
		ASSERT_EQ(Texture.CompMips.Num(), Texture.Mips.Num());
		const INT Level = Texture.Mips.Num() > 2 ? 2 : 0;
		FRgbaImage Paletted, Compressed;
		ASSERT_EQ(Narrow(DecodeLevel(Linker, Texture, Texture.Mips(Level), Texture.Format, Paletted)), "");
		ASSERT_EQ(Narrow(DecodeLevel(Linker, Texture, Texture.CompMips(Level), Texture.CompFormat, Compressed)), "");
		ASSERT_EQ(Paletted.Pixels.Num(), Compressed.Pixels.Num());
		double Distance = 0;
		for (INT p = 0; p < Paletted.Pixels.Num(); p++)
			if (p % 4 != 3)
				Distance += std::abs(Paletted.Pixels(p) - Compressed.Pixels(p));
		EXPECT_LT(Distance / (Paletted.Pixels.Num() * 3 / 4), 12.0) << Narrow(Export.ObjectName.GetText());
		Compared++;
	}
	EXPECT_GT(Compared, 5);
}

// Found: each map has one LevelInfo with Title, Author, IdealPlayerCount
// and a Screenshot that refers to a P8 texture export of the map itself
// (DM-Fractal's has its 256 x 256 level alone).
TEST(RealMaps, TitleAndScreenshot)
{
	SKIP_WITHOUT(RealClientDataFolder());
	const std::map<std::string, std::vector<std::string>> Expected = {
		{"DM-Fractal.unr", {"Fractal Reactor", "Dave Ewing", "2-4", "256"}},
		{"DM-Pyramid.unr", {"Floating Pyramid", "Cedric 'Inoxx' Fiorentino", "8", "128"}},
	};
	for (const fs::path& Path : Packages(RealClientDataFolder(), {".unr"}))
	{
		FLinkerLoad Linker;
		Open(Linker, Path);
		FLevelSummary Level;
		ASSERT_EQ(ThrownMessage([&] { appReadLevelSummary(Linker, Level); }), "") << Path;
		ASSERT_TRUE(Level.bFound);
		const auto Found = Expected.find(Path.filename().string());
		ASSERT_NE(Found, Expected.end()) << Path;
		EXPECT_EQ(Narrow(Level.Title), Found->second[0]);
		EXPECT_EQ(Narrow(Level.Author), Found->second[1]);
		EXPECT_EQ(Narrow(Level.IdealPlayerCount), Found->second[2]);
		ASSERT_GT(Level.Screenshot, 0) << Path;
		FTexturePicture Picture;
		appTexturePicture(Linker, Level.Screenshot, 128, Picture);
		EXPECT_EQ(Narrow(Picture.Reason), "") << Path;
		EXPECT_EQ(Narrow(Picture.Name.GetText()), "Screenshot");
		EXPECT_EQ(std::to_string(Picture.Image.Width), Found->second[3]) << Path;
	}
}

// Found: the server's packages keep their tables but mostly no levels; a
// texture there either gives a picture or says "no pixel data", never
// another reason. Their sounds and music have empty byte arrays, apart from
// the four menu sounds of UMenu.u (22050 Hz, mono, 16 bits). The music's
// named types are "it", "s3m" and "xm".
TEST(RealServerData, StrippedObjectsSaySo)
{
	SKIP_WITHOUT(RealDataFolder());
	int Stripped = 0, Sounds = 0, Waves = 0, Music = 0;
	std::map<std::string, int> MusicTypes;
	for (const fs::path& Path : Packages(RealDataFolder(), {".utx", ".unr", ".uax", ".umx", ".u"}))
	{
		FLinkerLoad Linker;
		Open(Linker, Path);
		for (INT i = 0; i < Linker.Exports.Num(); i++)
		{
			const FExportRecord& Export = Linker.Exports(i);
			const std::string Class = ClassOf(Linker, Export), Where = Path.filename().string() + " " + Narrow(Export.ObjectName.GetText());
			if (appIsTextureClass(appClassNameOf(Linker, Export)))
			{
				FTexturePicture Picture;
				appTexturePicture(Linker, i + 1, 64, Picture);
				if (Picture.Reason.Length())
				{
					EXPECT_EQ(Narrow(Picture.Reason), "no pixel data") << Where;
				}
				Stripped += Picture.bStripped;
			}
			else if (Class == "Sound")
			{
				FSoundData Sound;
				ASSERT_EQ(ThrownMessage([&] { appReadSoundData(Linker, Export, Sound); }), "") << Where;
				EXPECT_EQ(Narrow(Sound.File.Type.GetText()), "WAV");
				Sounds++;
				if (Sound.File.Bytes.Count)
				{
					EXPECT_EQ(Narrow(Sound.Reason), "") << Where;
					EXPECT_EQ(Sound.Wave.Rate, 22050) << Where;
					EXPECT_EQ(Sound.Wave.Channels, 1) << Where;
					EXPECT_EQ(Sound.Wave.Bits, 16) << Where;
					EXPECT_GT(Sound.Wave.Seconds(), 0.05) << Where;
					Waves++;
				}
				else
				{
					EXPECT_EQ(Narrow(Sound.Reason), "no sound data") << Where;
				}
			}
			else if (Class == "Music")
			{
				FMusicData Song;
				ASSERT_EQ(ThrownMessage([&] { appReadMusicData(Linker, Export, Song); }), "") << Where;
				EXPECT_EQ(Narrow(Song.Reason), "no music data") << Where;
				EXPECT_EQ(Linker.Tell(), ExportEnd(Export)) << Where;
				MusicTypes[Narrow(Song.File.Type.GetText())]++;
				Music++;
			}
		}
	}
	EXPECT_GT(Stripped, 1000);
	EXPECT_GT(Sounds, 1000);
	EXPECT_EQ(Waves, 4);
	EXPECT_EQ(Music, 30);
	EXPECT_EQ(MusicTypes.size(), 3u);
	EXPECT_GT(MusicTypes["it"], 0);
	EXPECT_GT(MusicTypes["s3m"], 0);
	EXPECT_GT(MusicTypes["xm"], 0);
}
