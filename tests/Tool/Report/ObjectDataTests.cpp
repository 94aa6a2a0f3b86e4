// The object data of sounds, music and level information, and the tagged
// property reader they share, on packages made by the package writer.
#include <gtest/gtest.h>

#include "FLevelSummary.h"
#include "FMusicData.h"
#include "FSoundData.h"
#include "ReportPackageFile.h"
#include "TexturePicture.h"

using namespace PackageWriter;

namespace
{
// Writes a package with one sound, then reads that sound back. With Thrown given, the caller gets
// the error text to check; without it, any throw fails the test. Problems in the wave itself don't
// throw but come back in Sound.Reason.
FSoundData SoundOf(const FBytes& File, const FLazyArrayOptions& Array = {}, std::string* Thrown = nullptr)
{
	FPackageDesc Desc = NewPackage();
	const int32_t Index = AddSound(Desc, "Boom", File, "WAV", Array);
	FPackageFile Package(Desc);
	FSoundData Sound;
	const std::string Message = ThrownMessage([&] { appReadSoundData(*Package, *Package->GetExport(Index), Sound); });
	if (Thrown)
		*Thrown = Message;
	else
		EXPECT_EQ(Message, "");
	return Sound;
}

// Type is the name stored with the object and Module its bytes, so a test can make the two
// disagree. A throw fails the test.
FMusicData MusicOf(const FBytes& Module, const std::string& Type)
{
	FPackageDesc Desc = NewPackage();
	const int32_t Index = AddMusic(Desc, "Song", Module, Type);
	FPackageFile Package(Desc);
	FMusicData Music;
	EXPECT_EQ(ThrownMessage([&] { appReadMusicData(*Package, *Package->GetExport(Index), Music); }), "");
	return Music;
}

// A literal passed here is cut at its first NUL on the way into std::string; Literal keeps such
// bytes.
FBytes Bytes(const std::string& Text)
{
	return FBytes(Text.begin(), Text.end());
}

// The bytes of a literal, NULs and all.
template <size_t N>
FBytes Literal(const char (&Text)[N])
{
	// N counts the NUL that ends the literal, which is left out.
	return FBytes(Text, Text + N - 1);
}
} // namespace

// 22050 samples * 2 channels * 2 bytes make 88200 bytes a second, so the length is exactly 1.
TEST(SoundDataTest, WaveFacts)
{
	const FSoundData Sound = SoundOf(MakeWave(22050, 2, 16, 88200));
	EXPECT_EQ(Narrow(Sound.Reason), "");
	EXPECT_EQ(Narrow(Sound.File.Type.GetText()), "WAV");
	EXPECT_EQ(Sound.Wave.Rate, 22050);
	EXPECT_EQ(Sound.Wave.Channels, 2);
	EXPECT_EQ(Sound.Wave.Bits, 16);
	EXPECT_EQ(Sound.Wave.DataBytes, 88200);
	EXPECT_DOUBLE_EQ(Sound.Wave.Seconds(), 1.0);
}

// A chunk of odd size before the data is passed with its pad byte.
TEST(SoundDataTest, OtherChunksArePassed)
{
	// 5512 bytes at 11025 a second are just under half a second, hence the tolerance below.
	const FSoundData Sound = SoundOf(MakeWave(11025, 1, 8, 5512, 3));
	EXPECT_EQ(Narrow(Sound.Reason), "");
	EXPECT_EQ(Sound.Wave.DataBytes, 5512);
	EXPECT_NEAR(Sound.Wave.Seconds(), 0.5, 0.001);
}

TEST(SoundDataTest, BadFilesSayWhy)
{
	// With no samples, the last 8 bytes are the data chunk's id and size. Cutting them off leaves
	// a file with a format chunk alone.
	FBytes NoData = MakeWave(22050, 1, 16, 0);
	NoData.resize(NoData.size() - 8);
	// This format chunk declares 4 bytes, while a PCM format needs 16.
	FBytes ShortFormat = Literal("RIFF\x10\x00\x00\x00WAVEfmt ");
	ShortFormat.insert(ShortFormat.end(), {4, 0, 0, 0, 1, 0, 1, 0});
	// A data chunk that says more than the file holds counts what is there.
	FBytes CutShort = MakeWave(22050, 1, 16, 100);
	CutShort.resize(CutShort.size() - 60);
	const struct
	{
		FBytes File;
		const char* Reason;
	} Cases[] = {
		{{}, "no sound data"},
		{Bytes("RIFX0000WAVE"), "not a RIFF WAVE file"},
		{Bytes("RIFF0000"), "not a RIFF WAVE file"},
		{NoData, "no wave data chunk"},
		{Literal("RIFF\x04\x00\x00\x00WAVE"), "no wave format chunk"},
		{ShortFormat, "bad wave format chunk"},
	};
	// "RIFF0000" fails because it ends before the WAVE mark. A file with neither chunk is reported
	// for its missing format, so that reason takes precedence over the missing data.
	for (const auto& Case : Cases)
		EXPECT_EQ(Narrow(SoundOf(Case.File).Reason), Case.Reason);
	// The chunk still declares 100 bytes, but 60 were cut off and 40 remain.
	EXPECT_EQ(SoundOf(CutShort).Wave.DataBytes, 40);
}

// 1 << 28 is 268435456, and the first 25 characters of the message reach into that number as
// "26843". A count the file can't hold throws, unlike bad wave content, which only sets Reason.
TEST(SoundDataTest, ByteArrayBeyondTheFileIsRefused)
{
	std::string Thrown;
	FLazyArrayOptions Array;
	Array.Count = 1 << 28;
	SoundOf(MakeWave(22050, 1, 16, 10), Array, &Thrown);
	EXPECT_EQ(Thrown.substr(0, 25), "Bad byte array size 26843");
}

// The cases cover trailing spaces, which are dropped from the "it" title, and the "xm" title,
// which ends after 20 characters. File.Type keeps the stored name even where Module.Kind differs
// from it.
TEST(MusicDataTest, KindAndTitleOfEachModule)
{
	const struct
	{
		const char* Kind;
		const char* Type;
		std::string Title;
		const char* Expected;
	} Cases[] = {
		{"s3m", "s3m", "Strider", "Strider"},
		{"it", "it", "Razor Unreal   ", "Razor Unreal"},
		{"xm", "xm", "A title of 20 chars!and more", "A title of 20 chars!"},
		{"mod", "mod", "Mod song", "Mod song"},
		// The bytes decide, not the named type.
		{"s3m", "it", "Named wrong", "Named wrong"},
	};
	for (const auto& Case : Cases)
	{
		const FMusicData Music = MusicOf(MakeModule(Case.Kind, Case.Title), Case.Type);
		EXPECT_EQ(Narrow(Music.Reason), "") << Case.Title;
		EXPECT_EQ(Narrow(Music.File.Type.GetText()), Case.Type);
		EXPECT_EQ(Narrow(Music.Module.Kind), Case.Kind) << Case.Title;
		EXPECT_EQ(Narrow(Music.Module.Title), Case.Expected) << Case.Title;
	}
}

// Titles are 8-bit text, each byte one character.
TEST(MusicDataTest, TitleOfEightBitBytes)
{
	const FMusicData Music = MusicOf(MakeModule("it", "Caf\xE9\x01"), "it");
	// The length is asserted first because the lines below index up to character 4. The control
	// byte 0x01 is kept too.
	ASSERT_EQ(Music.Module.Title.Length(), 5);
	EXPECT_EQ(Music.Module.Title(3), 0xE9);
	EXPECT_EQ(Music.Module.Title(4), 0x01);
}

TEST(MusicDataTest, OtherBytesAreNoModule)
{
	// Overwriting the first two bytes breaks the tag an IT module starts with. The module's kind
	// then stays empty, but the byte count is still reported.
	FBytes Program = MakeModule("it", "Hidden");
	Program[0] = 'M';
	Program[1] = 'Z';
	const FMusicData Hidden = MusicOf(Program, "dll");
	EXPECT_EQ(Narrow(Hidden.Reason), "not a module");
	EXPECT_EQ(Narrow(Hidden.Module.Kind), "");
	EXPECT_EQ(Hidden.File.Bytes.Count, static_cast<INT>(Program.size()));
	EXPECT_EQ(Narrow(MusicOf({}, "it").Reason), "no music data");
	EXPECT_EQ(Narrow(MusicOf(Bytes("short"), "s3m").Reason), "not a module");
	// An old MOD has no tag: the named type stands for it.
	const FMusicData Old = MusicOf(Bytes(std::string("Old tune") + std::string(30, '\0')), "mod");
	// The data is 8 letters and 30 zeros, with no tag in it. The title stops at the first zero.
	// For "s3m" and "dll" above, the stored name does not make up for a missing tag.
	EXPECT_EQ(Narrow(Old.Module.Kind), "mod");
	EXPECT_EQ(Narrow(Old.Module.Title), "Old tune");
}

// An S3M file has its "SCRM" tag in bytes 44 to 47, so 48 is the smallest count that shows it. The
// buffer always holds the whole module: a reader that ignored Count would find the tag and give a
// kind, which fails the check.
TEST(ModuleHeaderTest, ShortBytesAreNeverReadPast)
{
	const FBytes Module = MakeModule("s3m", "Title");
	for (INT Count : {0, 10, 44, 47})
		EXPECT_EQ(Narrow(appReadModuleHeader(Module.data(), Count, TEXT("s3m")).Kind), "") << Count;
	EXPECT_EQ(Narrow(appReadModuleHeader(Module.data(), 48, TEXT("s3m")).Title), "Title");
}

TEST(LevelSummaryTest, TitleAuthorPlayersAndScreenshot)
{
	FPackageDesc Desc = NewPackage();
	const int32_t Group = AddGroup(Desc, "MyLevel");
	FTextureDesc Shot;
	// The palette is added before the texture because the texture refers to it by the index
	// returned here.
	Shot.Palette = AddPalette(Desc, "ShotPal", {{1, 2, 3, 0}, {4, 5, 6, 0}});
	Shot.Mips = {{2, 2, {0, 1, 1, 0}}, {1, 1, {1}}};
	FLevelInfoDesc Info;
	Info.Title = "Deck";
	Info.Author = "Someone";
	Info.IdealPlayerCount = "4-8";
	Info.Screenshot = AddTexture(Desc, "Screenshot", Shot, Group);
	AddLevelInfo(Desc, Info);
	AddLevel(Desc);
	FPackageFile Package(Desc);
	FLevelSummary Level;
	ASSERT_EQ(ThrownMessage([&] { appReadLevelSummary(*Package, Level); }), "");
	EXPECT_TRUE(Level.bFound);
	EXPECT_EQ(Narrow(Level.Title), "Deck");
	EXPECT_EQ(Narrow(Level.Author), "Someone");
	EXPECT_EQ(Narrow(Level.IdealPlayerCount), "4-8");
	ASSERT_EQ(Level.Screenshot, Info.Screenshot);
	FTexturePicture Picture;
	// A wanted size of 2 takes the 2 x 2 level and not the 1 x 1 one.
	appTexturePicture(*Package, Level.Screenshot, 2, Picture);
	EXPECT_EQ(Narrow(Picture.Reason), "");
	EXPECT_EQ(Picture.Image.Width, 2);
	// Pixels holds four bytes a pixel, so 4 is the red byte of the second pixel. That pixel has
	// palette index 1, the colour {4, 5, 6, 0}.
	EXPECT_EQ(Picture.Image.Pixels(4), 4);
}

// Only element 0 of a static array is taken; a later LevelInfo sets what
// it holds over an earlier one and keeps the rest.
TEST(LevelSummaryTest, ArrayElementsAndLaterObjects)
{
	FPackageDesc Desc = NewPackage();
	FLevelInfoDesc First;
	First.Title = "First";
	First.Author = "Kept";
	AddLevelInfo(Desc, First);
	const int32_t Class = Desc.ImportClass("Engine", "LevelInfo");
	FByteWriter Data;
	// The data of this object is put together by hand. An object exported with GActorFlags has a
	// state frame in front of its properties, so the frame must be written first.
	FStateFrame Frame;
	Frame.Node = Frame.StateNode = Class;
	WriteStateFrame(Data, Frame);
	Data.Raw(FPropertyWriter(Desc).Str("Title", "Element one", 1).Str("Title", "Second").End().Bytes());
	Desc.Export(Class, 0, 0, "LevelInfo1", GActorFlags, Data.Bytes);
	FPackageFile Package(Desc);
	FLevelSummary Level;
	ASSERT_EQ(ThrownMessage([&] { appReadLevelSummary(*Package, Level); }), "");
	EXPECT_EQ(Narrow(Level.Title), "Second");
	// The second object has no Author, so the first one's value stays.
	EXPECT_EQ(Narrow(Level.Author), "Kept");
	EXPECT_EQ(Level.Screenshot, 0);
}

// A map without the object is no error: bFound stays false, and Screenshot is 0, which refers to
// no object. The call is not wrapped, so a throw would fail the test.
TEST(LevelSummaryTest, MapWithoutLevelInfo)
{
	FPackageDesc Desc = NewPackage();
	AddLevel(Desc);
	FPackageFile Package(Desc);
	FLevelSummary Level;
	appReadLevelSummary(*Package, Level);
	EXPECT_FALSE(Level.bFound);
	EXPECT_EQ(Level.Screenshot, 0);
}

// A kept value that runs past the size its tag declares is refused.
TEST(TaggedPropertiesTest, ValueLongerThanItsTag)
{
	FPackageDesc Desc = NewPackage();
	FPropertyTag Tag;
	Tag.Name = Desc.Name("Title");
	Tag.Type = PT_Str;
	// The string takes 18 bytes: one for its length, 16 characters and the ending zero. Size is
	// set to 3 against that, and the message gives both as 3/18.
	Tag.Value = FByteWriter().String("Longer than said").Bytes;
	Tag.Size = 3;
	const FBytes Data = FPropertyWriter(Desc).Tag(Tag).End().Bytes();
	// With GResourceFlags the object has no state frame, so its data starts at the first tag.
	const int32_t Index = AddObject(Desc, "Engine", "LevelInfo", "LevelInfo0", 0, GResourceFlags, Data);
	FPackageFile Package(Desc);
	// The property reader starts at the current position, so the seek must come first.
	Package->SeekToObjectData(*Package->GetExport(Index));
	FTaggedProperties Props;
	EXPECT_EQ(ThrownMessage([&] { appReadTaggedProperties(*Package, Props); }), "Bad property size 3/18");
}
