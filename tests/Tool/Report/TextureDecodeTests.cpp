// Textures made by the package writer with known pixels, decoded pixel for
// pixel; the level chosen for a thumbnail; malformed mip tables, sizes and
// palettes refused with their reason; PNG files read back.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "PngImage.h"
#include "ReportPackageFile.h"
#include "TexturePicture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include "stb_image.h"

using namespace PackageWriter;

namespace
{
typedef std::vector<uint8_t> FPixels;  // RGBA, row by row

// The fourth number is the alpha byte. None of them is 255, so a decoder that copied it into the
// picture would fail the P8 cases, which expect 255.
const FColorDesc Red{255, 0, 0, 7}, Green{0, 255, 0, 0}, Blue{0, 0, 255, 200}, White{255, 255, 255, 0};

// Two 5:6:5 colours and the 2-bit index of each of the 16 pixels.
FBytes ColorBlock(uint16_t C0, uint16_t C1, const std::vector<int>& Indices)
{
	// Pixel 0 sits in the lowest two bits. A short index list repeats: {0, 1, 2, 3} makes every
	// row the byte 0xE4, and {0} paints the whole block in the first colour.
	uint32_t Bits = 0;
	for (size_t i = 0; i < 16; i++)
		Bits |= static_cast<uint32_t>(Indices[i % Indices.size()] & 3) << (2 * i);
	return FByteWriter().Word(C0).Word(C1).DWord(Bits).Bytes;
}

FBytes Join(const FBytes& A, const FBytes& B)
{
	FBytes Out = A;
	Out.insert(Out.end(), B.begin(), B.end());
	return Out;
}

// 4-bit alpha for each pixel.
FBytes ExplicitAlpha(const std::vector<int>& Alpha)
{
	// Two pixels to a byte, the even one in the low half: alphas 0 and 1 give 0x10. The list is
	// not repeated here, so it must hold all 16 values.
	FBytes Out(8, 0);
	for (size_t i = 0; i < 16; i++)
		Out[i / 2] |= static_cast<uint8_t>((Alpha[i] & 15) << ((i & 1) * 4));
	return Out;
}

// Two alpha end points and the 3-bit index of each pixel.
FBytes InterpolatedAlpha(uint8_t A0, uint8_t A1, const std::vector<int>& Indices)
{
	// 16 indices of 3 bits fill 48 bits, written as six bytes from the lowest up, after the two
	// end points. Indices cross byte borders: 0, 1, 2 begin with the byte 0x88, and one bit of the
	// 2 would spill over if it were larger.
	uint64_t Bits = 0;
	for (size_t i = 0; i < 16; i++)
		Bits |= static_cast<uint64_t>(Indices[i % Indices.size()] & 7) << (3 * i);
	FBytes Out{A0, A1};
	for (int i = 0; i < 6; i++)
		Out.push_back(static_cast<uint8_t>(Bits >> (8 * i)));
	return Out;
}

// The expected picture: Width x Height pixels repeating Pattern.
FPixels Repeat(int Width, int Height, const std::vector<std::vector<uint8_t>>& Pattern)
{
	// The pattern runs on across row ends. In a 4x4 picture four colours make equal rows, and
	// eight colours fill two rows before they repeat.
	FPixels Out;
	for (int i = 0; i < Width * Height; i++)
		Out.insert(Out.end(), Pattern[i % Pattern.size()].begin(), Pattern[i % Pattern.size()].end());
	return Out;
}

// A texture of one level and the RGBA pixels it must decode to.
struct FDecodeCase
{
	const char* Name;
	uint8_t Format;
	int USize, VSize;
	FBytes Pixels;
	bool bMasked;
	FPixels Expected;
};

// Red, green, blue and white as the palette holds them (their alpha bytes
// are not a transparency), with index 0 masked or not.
const std::vector<FColorDesc> Palette4 = {Red, Green, Blue, White};

// The expected values are rounded down. Between 255 and 0, thirds give 170 and 85 and the half
// gives 127; the eight alphas go by sevenths, so index 2 is 6 * 255 / 7 = 218, and the six go by
// fifths of 255, which is 51 a step.
const std::vector<FDecodeCase> DecodeCases = {
	{"P8", TEXF_P8, 2, 2, {0, 1, 2, 3}, false, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}},
	{"P8Masked", TEXF_P8, 2, 2, {0, 1, 2, 0}, true, {255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0}},
	{"P8OneByOne", TEXF_P8, 1, 1, {2}, false, {0, 0, 255, 255}},
	{"P8NonSquare", TEXF_P8, 4, 1, {3, 2, 1, 0}, false, {255, 255, 255, 255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255}},
	// Stored blue, green, red, alpha.
	{"RGBA8", TEXF_RGBA8, 2, 1, {10, 20, 30, 40, 1, 2, 3, 255}, false, {30, 20, 10, 40, 3, 2, 1, 255}},
	// c0 red above c1 blue: four colours, the middle two at thirds.
	{"DXT1FourColors", TEXF_DXT1, 4, 4, ColorBlock(0xF800, 0x001F, {0, 1, 2, 3}), false,
	 Repeat(4, 4, {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}})},
	// c0 not above c1: three colours and transparent black.
	{"DXT1Transparent", TEXF_DXT1, 4, 4, ColorBlock(0x001F, 0xF800, {0, 1, 2, 3}), false,
	 Repeat(4, 4, {{0, 0, 255, 255}, {255, 0, 0, 255}, {127, 0, 127, 255}, {0, 0, 0, 0}})},
	// Two blocks side by side.
	{"DXT1NonSquare", TEXF_DXT1, 8, 4, Join(ColorBlock(0xF800, 0, {0}), ColorBlock(0x07E0, 0, {0})), false,
	 [] {
		 // The picture is stored by rows, not by blocks, so each row takes four pixels from the
		 // red block and then four from the green one.
		 FPixels Out;
		 for (int y = 0; y < 4; y++)
			 for (int x = 0; x < 8; x++)
			 {
				 const FPixels C = x < 4 ? FPixels{255, 0, 0, 255} : FPixels{0, 255, 0, 255};
				 Out.insert(Out.end(), C.begin(), C.end());
			 }
		 return Out;
	 }()},
	// One block holds a level smaller than it; the rest is cut.
	{"DXT1OneByOne", TEXF_DXT1, 1, 1, ColorBlock(0x001F, 0xF800, {3, 0}), false, {0, 0, 0, 0}},
	{"DXT1TwoByOne", TEXF_DXT1, 2, 1, ColorBlock(0xF800, 0x001F, {1, 0}), false, {0, 0, 255, 255, 255, 0, 0, 255}},
	// Alpha 0 to 15 times 17; the colour block always has four colours.
	{"DXT3", TEXF_DXT3, 4, 4, Join(ExplicitAlpha({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), ColorBlock(0x001F, 0xF800, {3})), false,
	 [] {
		 // Index 3 is one third blue and two thirds red. The same end points in a DXT1 block would
		 // make index 3 transparent black, so this case shows that the colour rule differs.
		 FPixels Out;
		 for (int i = 0; i < 16; i++)
			 Out.insert(Out.end(), {170, 0, 85, static_cast<uint8_t>(i * 17)});
		 return Out;
	 }()},
	// a0 above a1: eight steps.
	{"DXT5EightAlphas", TEXF_DXT5, 4, 4, Join(InterpolatedAlpha(255, 0, {0, 1, 2, 3, 4, 5, 6, 7}), ColorBlock(0x07E0, 0, {0})), false,
	 Repeat(4, 4, {{0, 255, 0, 255}, {0, 255, 0, 0}, {0, 255, 0, 218}, {0, 255, 0, 182}, {0, 255, 0, 145}, {0, 255, 0, 109}, {0, 255, 0, 72}, {0, 255, 0, 36}})},
	// a0 not above a1: six steps, then 0 and 255.
	{"DXT5SixAlphas", TEXF_DXT5, 4, 4, Join(InterpolatedAlpha(0, 255, {0, 1, 2, 3, 4, 5, 6, 7}), ColorBlock(0x001F, 0xF800, {0})), false,
	 Repeat(4, 4, {{0, 0, 255, 0}, {0, 0, 255, 255}, {0, 0, 255, 51}, {0, 0, 255, 102}, {0, 0, 255, 153}, {0, 0, 255, 204}, {0, 0, 255, 0}, {0, 0, 255, 255}})},
};

class TextureDecodeTest : public ::testing::TestWithParam<FDecodeCase>
{
};

// A package of one texture (and a palette for P8); the texture's object index.
FPackageDesc TexturePackage(const FTextureDesc& Texture, int32_t* TextureIndex, const std::vector<FColorDesc>& Colors = Palette4)
{
	// A palette is added whatever the format, unless the texture already names one; that lets a
	// refusal case pass -1 through. The palette goes in first because the texture refers to it by
	// index.
	FPackageDesc Desc = NewPackage();
	FTextureDesc WithPalette = Texture;
	if (!WithPalette.Palette)
		WithPalette.Palette = AddPalette(Desc, "Pal", Colors);
	*TextureIndex = AddTexture(Desc, "Tex", WithPalette);
	return Desc;
}

// The temporary package and its linker are gone when this returns, so the picture has to own all
// it holds. A refusal comes back as text in Picture.Reason.
FTexturePicture PictureOf(const FTextureDesc& Texture, int ThumbSize = 64, const std::vector<FColorDesc>& Colors = Palette4)
{
	int32_t Index = 0;
	FPackageFile File(TexturePackage(Texture, &Index, Colors));
	FTexturePicture Picture;
	appTexturePicture(*File, Index, ThumbSize, Picture);
	return Picture;
}

FPixels PixelsOf(const FRgbaImage& Image)
{
	return FPixels(Image.Pixels.GetData(), Image.Pixels.GetData() + Image.Pixels.Num());
}
} // namespace

TEST_P(TextureDecodeTest, DecodesEveryPixel)
{
	const FDecodeCase& Case = GetParam();
	FTextureDesc Texture;
	Texture.Format = Case.Format;
	Texture.bMasked = Case.bMasked;
	Texture.Mips = {{Case.USize, Case.VSize, Case.Pixels}};
	const FTexturePicture Picture = PictureOf(Texture);
	// An empty reason means the picture was decoded. Asserting it first prints the reason instead
	// of a long list of wrong pixels.
	ASSERT_EQ(Narrow(Picture.Reason), "");
	EXPECT_EQ(Narrow(Picture.Name.GetText()), "Tex");
	EXPECT_EQ(Picture.Image.Width, Case.USize);
	EXPECT_EQ(Picture.Image.Height, Case.VSize);
	EXPECT_EQ(PixelsOf(Picture.Image), Case.Expected);
}

// The case's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, TextureDecodeTest, ::testing::ValuesIn(DecodeCases), [](const ::testing::TestParamInfo<FDecodeCase>& Info) { return std::string(Info.param.Name); });

// Each level is filled with its own palette index, so the picture says
// which level was decoded.
TEST(TextureMipChoice, SmallestLevelAtLeastTheThumbnail)
{
	FTextureDesc Texture;
	Texture.Mips = {{16, 8, FBytes(128, 0)}, {8, 4, FBytes(32, 1)}, {4, 2, FBytes(8, 2)}, {2, 1, FBytes(2, 3)}};
	// The longer side counts: 8 is met by the 8x4 level, and 5 also takes it because 4x2 is too
	// small. 9 needs 16x8, and 100, which no level reaches, falls back to that largest one. 1 and
	// 0 take the smallest level, 2x1.
	struct
	{
		int Thumb;
		int Width;
		uint8_t Red;
	} Cases[] = {{8, 8, 0}, {5, 8, 0}, {4, 4, 0}, {9, 16, 255}, {100, 16, 255}, {1, 2, 255}, {0, 2, 255}};
	const uint8_t FirstRed[] = {255, 0, 0, 255};  // Red, Green, Blue, White
	for (const auto& Case : Cases)
	{
		const FTexturePicture Picture = PictureOf(Texture, Case.Thumb);
		ASSERT_EQ(Narrow(Picture.Reason), "") << Case.Thumb;
		EXPECT_EQ(Picture.Image.Width, Case.Width) << Case.Thumb;
		// The texture's own size is reported whichever level was decoded.
		EXPECT_EQ(Picture.USize, 16);
		EXPECT_EQ(Picture.VSize, 8);
		// Levels 0 and 3 both start with a red byte of 255, and 1 and 2 both with 0; the width
		// checked above tells them apart.
		const int Level = Case.Width == 16 ? 0 : Case.Width == 8 ? 1 : Case.Width == 4 ? 2 : 3;
		EXPECT_EQ(Picture.Image.Pixels(0), FirstRed[Level]) << Case.Thumb;
	}
}

// With a second array the smaller fitting level wins whichever array holds
// it; the first array wins a tie.
TEST(TextureMipChoice, SecondArrayOfAnotherFormat)
{
	// Each level has its own colour: blue in the first array, red and green in the second. At 8
	// both arrays offer 8x8 and the blue one wins; at 4 the 4x4 green level is smaller than the
	// first array's only level.
	FTextureDesc Texture;
	Texture.Mips = {{8, 8, FBytes(64, 2)}};
	Texture.CompFormat = TEXF_DXT1;
	// 8x8 pixels take four blocks of 4x4, all red here.
	Texture.CompMips = {{8, 8, Join(ColorBlock(0xF800, 0, {0}), Join(ColorBlock(0xF800, 0, {0}), Join(ColorBlock(0xF800, 0, {0}), ColorBlock(0xF800, 0, {0}))))},
		{4, 4, ColorBlock(0x07E0, 0, {0})}};
	FTexturePicture Tie = PictureOf(Texture, 8);
	ASSERT_EQ(Narrow(Tie.Reason), "");
	EXPECT_EQ(Tie.Format, TEXF_P8);
	EXPECT_EQ(PixelsOf(Tie.Image), Repeat(8, 8, {{0, 0, 255, 255}}));
	FTexturePicture Small = PictureOf(Texture, 4);
	ASSERT_EQ(Narrow(Small.Reason), "");
	EXPECT_EQ(Small.Format, TEXF_DXT1);
	EXPECT_EQ(PixelsOf(Small.Image), Repeat(4, 4, {{0, 255, 0, 255}}));
}

// A texture that must be refused, and the beginning of the reason expected for it.
struct FRefusedCase
{
	const char* Name;
	FTextureDesc Texture;
	std::string Reason;
	std::vector<FColorDesc> Colors = Palette4;
};

// Filled in when the program starts. Globals of one source file are set up from top to bottom, so
// Palette4, which is copied here, has to stay above.
const std::vector<FRefusedCase> RefusedCases = [] {
	std::vector<FRefusedCase> Cases;
	// Each case starts from a sound 4x4 P8 texture and changes one aspect of it, so the reason can
	// come only from that change.
	auto Add = [&](const char* Name, std::function<void(FTextureDesc&)> Change, const std::string& Reason, std::vector<FColorDesc> Colors = Palette4) {
		FTextureDesc Texture;
		Texture.Mips = {{4, 4, FBytes(16, 1)}};
		Change(Texture);
		Cases.push_back({Name, Texture, Reason, Colors});
	};
	// Only the stored count is changed; the levels written stay the same. Reasons that end in a
	// slash stop before a number that the test does not fix.
	Add("MipCountBeyondTheFile", [](FTextureDesc& T) { T.MipCount = 1000000; }, "Bad mip count 1000000/");
	Add("NegativeMipCount", [](FTextureDesc& T) { T.MipCount = -1; }, "Bad mip count -1/");
	Add("ByteCountBeyondTheFile", [](FTextureDesc& T) { T.Mips[0].Array.Count = 1 << 30; }, "Bad byte array size 1073741824/");
	Add("NegativeByteCount", [](FTextureDesc& T) { T.Mips[0].Array.Count = -5; }, "Bad byte array size -5/");
	Add("SkipPositionDisagrees", [](FTextureDesc& T) { T.Mips[0].Array.SkipDelta = 1; }, "Bad byte array end ");
	Add("BytesDoNotFitTheSizes", [](FTextureDesc& T) { T.Mips[0].Pixels.resize(8); }, "level 0: 4x4 P8 needs 16 bytes, has 8");
	// 8x8 is four blocks of 8 bytes, 32 in all; 16 bytes hold only half of them.
	Add("DxtBytesDoNotFitTheSizes", [](FTextureDesc& T) { T.Format = TEXF_DXT1; T.Mips = {{8, 8, FBytes(16, 0)}}; }, "level 0: 8x8 DXT1 needs 32 bytes, has 16");
	Add("ZeroSize", [](FTextureDesc& T) { T.Mips[0].USize = 0; }, "level 0: bad size 0x4");
	Add("NegativeSize", [](FTextureDesc& T) { T.Mips[0].VSize = -4; }, "level 0: bad size 4x-4");
	// 65536 * 65536 is 2 to the power 32, which wraps to 0 in 32 bits. The size itself has to be
	// refused, before a byte count made from it is relied on.
	Add("HugeSizes", [](FTextureDesc& T) { T.Format = TEXF_RGBA8; T.Mips[0].USize = 65536; T.Mips[0].VSize = 65536; }, "level 0: 65536x65536 is too large for a picture");
	Add("NoMips", [](FTextureDesc& T) { T.Mips.clear(); }, "no pixel data");
	Add("EmptyPixelArray", [](FTextureDesc& T) { T.Mips[0].Pixels.clear(); }, "no pixel data");
	Add("UnknownFormat", [](FTextureDesc& T) { T.Format = 9; }, "level 0: format 9");
	Add("FormatWithoutDecoder", [](FTextureDesc& T) { T.Format = TEXF_RGB16; }, "level 0: format RGB16");
	Add("PaletteInAnotherPackage", [](FTextureDesc& T) { T.Palette = -1; }, "palette not in the package");
	// The size and the byte count are right here; only one pixel is wrong. With two colours the
	// valid indices are 0 and 1, and pixel 5 holds 2.
	Add("IndexBeyondThePalette", [](FTextureDesc& T) { T.Mips[0].Pixels[5] = 2; }, "colour 2 beyond the palette of 2", {Red, Green});
	// The texture stays as it was and only the palette is at fault: a one-byte index can reach no
	// more than 256 colours.
	Add("PaletteTooLarge", [](FTextureDesc&) {}, "Bad palette size 300", std::vector<FColorDesc>(300));
	return Cases;
}();

class TextureRefusedTest : public ::testing::TestWithParam<FRefusedCase>
{
};

TEST_P(TextureRefusedTest, SaysWhy)
{
	const FRefusedCase& Case = GetParam();
	const FTexturePicture Picture = PictureOf(Case.Texture, 64, Case.Colors);
	// Compares only as many characters as the case gives, so the rest of a longer reason is free
	// to vary.
	EXPECT_EQ(Narrow(Picture.Reason).substr(0, Case.Reason.size()), Case.Reason);
	EXPECT_EQ(Picture.Image.Pixels.Num(), 0);
	// Only missing pixel data counts as stripped, as in NoMips and EmptyPixelArray. A malformed
	// texture must not be reported that way.
	EXPECT_EQ(Picture.bStripped, Case.Reason == "no pixel data");
}

INSTANTIATE_TEST_SUITE_P(Malformed, TextureRefusedTest, ::testing::ValuesIn(RefusedCases), [](const ::testing::TestParamInfo<FRefusedCase>& Info) { return std::string(Info.param.Name); });

TEST(TexturePictureTest, ExportThatIsNotThere)
{
	FTextureDesc Texture;
	Texture.Mips = {{1, 1, {0}}};
	int32_t Index = 0;
	FPackageFile File(TexturePackage(Texture, &Index));
	FTexturePicture Picture;
	// The palette and the texture are objects 1 and 2, so 3 is just past the last one. The same
	// Picture is used for both calls, so the second has to replace the first reason.
	appTexturePicture(*File, Index + 1, 64, Picture);
	EXPECT_EQ(Narrow(Picture.Reason), "no texture 3 in the package");
	appTexturePicture(*File, -1, 64, Picture);
	EXPECT_EQ(Narrow(Picture.Reason), "no texture -1 in the package");
}

// A palette whose colours the file does not hold.
TEST(TexturePictureTest, PaletteCutShort)
{
	FPackageDesc Desc = NewPackage();
	// The palette claims 256 colours but is followed by only 8 bytes, the room of two.
	const int32_t Palette = AddObject(Desc, "Engine", "Palette", "Pal", 0, GResourceFlags, FByteWriter().Raw(NoneTag(Desc)).Index(256).Fill(8).Bytes);
	FTextureDesc Texture;
	Texture.Palette = Palette;
	Texture.Mips = {{1, 1, {0}}};
	const int32_t Index = AddTexture(Desc, "Tex", Texture);
	// The data goes last, so the 1024 bytes claimed run past the end of the file. With a table
	// behind the data, its bytes could be read as colours.
	Desc.Order = {SEC_Names, SEC_Imports, SEC_Exports, SEC_Data};
	FPackageFile File(Desc);
	FTexturePicture Picture;
	appTexturePicture(*File, Index, 64, Picture);
	// 23 is the length of the expected text; change both together.
	EXPECT_EQ(Narrow(Picture.Reason).substr(0, 23), "Bad palette colour coun");
}

TEST(PngImageTest, ReadsBackTheSamePixels)
{
	FRgbaImage Image;
	Image.Width = 3;
	Image.Height = 2;
	// The third pixel is blue with alpha 0. Its colour has to survive, so the encoder may not
	// clear or premultiply transparent pixels.
	const uint8_t Pixels[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 250, 251, 252, 253, 9, 8, 7, 6};
	for (uint8_t Byte : Pixels)
		Image.Pixels.Append(Byte);
	TArray<BYTE> Png;
	ASSERT_TRUE(appEncodePng(Image, Png));
	ASSERT_GT(Png.Num(), 8);
	// The letters follow the signature's first byte, 0x89, hence the + 1.
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(Png.GetData()) + 1, 3), "PNG");
	int Width = 0, Height = 0, Channels = 0;
	// The 4 asks for RGBA output whatever the file holds, while Channels gets the file's own
	// count; the check on it proves that alpha was stored.
	unsigned char* Decoded = stbi_load_from_memory(Png.GetData(), Png.Num(), &Width, &Height, &Channels, 4);
	ASSERT_NE(Decoded, nullptr);
	EXPECT_EQ(Width, 3);
	EXPECT_EQ(Height, 2);
	EXPECT_EQ(Channels, 4);
	EXPECT_EQ(FPixels(Decoded, Decoded + 24), FPixels(Pixels, Pixels + 24));
	stbi_image_free(Decoded);
}

TEST(PngImageTest, RefusesAnEmptyOrShortImage)
{
	FRgbaImage Image;
	TArray<BYTE> Png;
	EXPECT_FALSE(appEncodePng(Image, Png));
	Image.Width = Image.Height = 2;
	// 2x2 pixels need 16 bytes, so this image is one byte short. The first call covers the image
	// without any size.
	Image.Pixels.AddDefaulted(15);
	EXPECT_FALSE(appEncodePng(Image, Png));
	EXPECT_EQ(Png.Num(), 0);
}

// Full chains of levels in each decoded format, non-square: the level for
// the thumbnail is the one decoded, whatever the format.
TEST(TextureMipChoice, ChainsOfEveryFormat)
{
	for (uint8_t Format : {TEXF_P8, TEXF_RGBA8, TEXF_DXT1, TEXF_DXT3, TEXF_DXT5})
	{
		FPackageDesc Desc = NewPackage();
		const int32_t Palette = AddPalette(Desc, "Pal", SamplePalette(Format));
		const FTextureDesc Texture = MipChain(Format, 256, 64, Format, Palette);
		// 256 halves to 1 in eight steps, which makes nine levels; the height reaches 1 earlier
		// and stays there.
		ASSERT_EQ(Texture.Mips.size(), 9u);
		const int32_t Index = AddTexture(Desc, "Tex", Texture);
		FPackageFile File(Desc);
		// One open package serves all four requests, so decoding one level must not disturb the
		// next. 200 goes up to 256x64 because 128 is too small, and 3 takes 4x1, where the height
		// has already stopped at 1.
		for (const auto& [Thumb, Width, Height] : {std::tuple{64, 64, 16}, {200, 256, 64}, {3, 4, 1}, {1, 1, 1}})
		{
			FTexturePicture Picture;
			appTexturePicture(*File, Index, Thumb, Picture);
			ASSERT_EQ(Narrow(Picture.Reason), "") << int(Format) << " " << Thumb;
			EXPECT_EQ(Picture.Format, Format);
			EXPECT_EQ(Picture.Image.Width, Width) << int(Format) << " " << Thumb;
			EXPECT_EQ(Picture.Image.Height, Height) << int(Format) << " " << Thumb;
			EXPECT_EQ(Picture.USize, 256);
			EXPECT_EQ(Picture.VSize, 64);
		}
	}
}
