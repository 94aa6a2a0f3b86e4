/*
 * Composes package descriptions from small parts: NewPackage starts one, the Add and Import
 * functions put objects into its tables and return their indices, and the Make functions combine
 * these into whole packages or raw media files. Object data is encoded against the same
 * description that will hold it, because names and classes are stored as indices into its tables.
 * Generated content depends only on the arguments and seeds, so that repeated runs give the same
 * bytes.
 */
#include "PackageBuilders.h"

#include <algorithm>
#include <stdexcept>

namespace PackageWriter
{

FPackageDesc NewPackage(uint32_t Version, uint32_t Seed)
{
	FPackageDesc Desc;
	Desc.Version = Version;
	// Different seeds give different GUIDs: seed 2 gives 0x1002, 0x200E, 0x301A, 0x403E.
	Desc.Guid = FGuid{0x1000u + Seed, 0x2000u + Seed * 7, 0x3000u + Seed * 13, 0x4000u + Seed * 31};
	// None goes in before any other name and with flags of its own; the property lists written
	// later refer to it.
	Desc.AddName("None", 0x04070410);
	return Desc;
}

int32_t AddObject(FPackageDesc& Desc, const std::string& ClassPackage, const std::string& ClassName, const std::string& ObjectName, int32_t Outer, uint32_t Flags, const FBytes& Data)
{
	int32_t Class = Desc.ImportClass(ClassPackage, ClassName);
	return Desc.Export(Class, 0, Outer, ObjectName, Flags, Data);
}

int32_t AddObject(FPackageDesc& Desc, const std::string& ClassPackage, const std::string& ClassName, const std::string& ObjectName, int32_t Outer, uint32_t Flags)
{
	// Without given data the object gets an empty property list, the least that a reader of
	// properties can parse.
	return AddObject(Desc, ClassPackage, ClassName, ObjectName, Outer, Flags, NoneTag(Desc));
}

int32_t AddGroup(FPackageDesc& Desc, const std::string& Name, int32_t Outer)
{
	// A group is itself an export of class Core.Package. The returned index is what its members
	// take as Outer.
	return AddObject(Desc, "Core", "Package", Name, Outer, GGroupFlags);
}

int32_t AddLevel(FPackageDesc& Desc)
{
	return AddObject(Desc, "Engine", "Level", "myLevel", 0, GLevelFlags);
}

int32_t AddLevelInfo(FPackageDesc& Desc, const std::optional<std::string>& Title, const std::optional<std::string>& Author)
{
	FLevelInfoDesc Info;
	Info.Title = Title;
	Info.Author = Author;
	return AddLevelInfo(Desc, Info);
}

int32_t AddLevelInfo(FPackageDesc& Desc, const FLevelInfoDesc& Info)
{
	int32_t Class = Desc.ImportClass("Engine", "LevelInfo");
	FByteWriter Data;
	// The state frame must come before the properties, and GActorFlags goes with that layout in
	// the export below. Both node fields refer to the class.
	FStateFrame Frame;
	Frame.Node = Class;
	Frame.StateNode = Class;
	WriteStateFrame(Data, Frame);
	FPropertyWriter Properties(Desc);
	Properties.Float("TimeDilation", 1.1f);
	// A missing value writes no tag at all, while an empty string still writes a tag with an empty
	// text.
	if (Info.Title)
		Properties.Str("Title", *Info.Title);
	if (Info.Author)
		Properties.Str("Author", *Info.Author);
	if (Info.IdealPlayerCount)
		Properties.Str("IdealPlayerCount", *Info.IdealPlayerCount);
	// Index 0 refers to no object, so it stands for no screenshot.
	if (Info.Screenshot)
		Properties.Object("Screenshot", Info.Screenshot);
	Properties.Bool("bHighDetailMode", true).End();
	Data.Raw(Properties.Bytes());
	return Desc.Export(Class, 0, 0, "LevelInfo0", GActorFlags, Data.Bytes);
}

FPackageDesc MakeLevelPackage(const std::optional<std::string>& Title, const std::optional<std::string>& Author, uint32_t Version, uint32_t Seed)
{
	FPackageDesc Desc = NewPackage(Version, Seed);
	AddLevelInfo(Desc, Title, Author);
	AddLevel(Desc);
	return Desc;
}

FPackageDesc MakeObjectPackage(const std::string& ClassPackage, const std::string& ClassName, const std::vector<std::string>& Objects, uint32_t Version, uint32_t Seed)
{
	FPackageDesc Desc = NewPackage(Version, Seed);
	for (const std::string& Object : Objects)
		AddObject(Desc, ClassPackage, ClassName, Object);
	return Desc;
}

FClassData NewClassData(FPackageDesc& Desc, const std::string& OwnPackage)
{
	FClassData Data;
	// The package lists its own name first and then Core, so code packages carry their name
	// inside. An empty OwnPackage leaves the name out.
	if (!OwnPackage.empty())
		Data.PackageImports = {Desc.Name(OwnPackage), Desc.Name("Core")};
	Data.DWord2 = 0x153;
	Data.TailObject = Desc.ImportClass("Core", "Object");
	Data.TailName = Desc.Name("System");
	return Data;
}

FScriptWriter SampleScript(FPackageDesc& Desc)
{
	FScriptWriter Script;
	// The tokens cover different operands: a name, a byte, a 32-bit value, an object and a text.
	// Names and objects are indices into Desc, so the script fits only the package it was made
	// for.
	Script.Token(0x1B).Name(Desc.Name("Sample")).Token(0x24).Byte(3).Token(0x1D).DWord(7).Token(0x16);
	Script.Token(0x20).Object(Desc.ImportClass("Core", "Object"));
	Script.Token(0x1F).Text("Hi");
	return Script;
}

int32_t AddClass(FPackageDesc& Desc, const std::string& Name, int32_t SuperIndex, const FClassData& Data, uint32_t Flags)
{
	// Works on a copy so that the caller's data stays unchanged and can serve for several classes.
	// Only fields left unset are filled in.
	FClassData Filled = Data;
	if (!Filled.FieldName)
		Filled.FieldName = Desc.Name(Name);
	if (Filled.Refs[0] == 0)
		Filled.Refs[0] = SuperIndex;
	// EncodeClassData writes the frame when it is set, and the export flag has to say so, or a
	// reader would take the frame for class data.
	if (Filled.StateFrame)
		Flags |= GStateFrameFlag;
	// The class reference 0 marks the export as a class itself.
	return Desc.Export(0, SuperIndex, 0, Name, Flags, EncodeClassData(Desc, Filled));
}

FPackageDesc MakeCodePackage(const std::string& OwnPackage, const std::vector<std::string>& Classes, uint32_t Version, uint32_t Seed)
{
	FPackageDesc Desc = NewPackage(Version, Seed);
	int32_t Super = Desc.ImportClass("Core", "Object");
	for (const std::string& Class : Classes)
	{
		FClassData Data = NewClassData(Desc, OwnPackage);
		Data.Script = SampleScript(Desc);
		// Each class becomes the parent of the next: with DemoWeapon and DemoAmmo, the first
		// extends Core.Object and the second extends DemoWeapon.
		Super = AddClass(Desc, Class, Super, Data);
	}
	return Desc;
}

int32_t ImportObject(FPackageDesc& Desc, const std::string& Package, const std::vector<std::string>& Groups, const std::string& ClassPackage, const std::string& ClassName, const std::string& ObjectName)
{
	// The chain is built from the outside in, since each import needs the index of its outer.
	// Plate in group Metal of DemoWalls imports DemoWalls, then Metal inside it, then Plate.
	// Without groups the object lies directly in the package.
	int32_t Outer = Desc.ImportPackage(Package);
	for (const std::string& Group : Groups)
		Outer = Desc.ImportPackage(Group, Outer);
	return Desc.Import(ClassPackage, ClassName, Outer, ObjectName);
}

// ----------------------------------------------------------------------------
// Textures, palettes, sounds and music.

int32_t AddPalette(FPackageDesc& Desc, const std::string& Name, const std::vector<FColorDesc>& Colors)
{
	FByteWriter Data;
	// An empty property list comes first, then the number of colours and four bytes for each.
	Data.Raw(NoneTag(Desc)).Index(static_cast<int32_t>(Colors.size()));
	for (const FColorDesc& Color : Colors)
		Data.Byte(Color.R).Byte(Color.G).Byte(Color.B).Byte(Color.A);
	return AddObject(Desc, "Engine", "Palette", Name, 0, GResourceFlags, Data.Bytes);
}

// An export whose data holds file positions.
static int32_t AddPositioned(FPackageDesc& Desc, const std::string& ClassName, const std::string& Name, int32_t Outer, const FPositionedData& Data)
{
	const int32_t Export = AddObject(Desc, "Engine", ClassName, Name, Outer, GResourceFlags, Data.Bytes);
	// The positions count from the start of the object's data, so they are kept with the export
	// they belong to.
	Desc.ExportAt(Export).DataPositions = Data.Positions;
	return Export;
}

int32_t AddTexture(FPackageDesc& Desc, const std::string& Name, const FTextureDesc& Texture, int32_t Outer)
{
	return AddPositioned(Desc, "Texture", Name, Outer, EncodeTextureData(Desc, Texture));
}

// The bytes a level of USize x VSize takes in Format.
static size_t LevelBytes(uint8_t Format, int32_t USize, int32_t VSize)
{
	// Block formats store whole 4 x 4 blocks, so sides are rounded up: 64 x 64 has 256 blocks, or
	// 2048 bytes in format 3, and a 1 x 1 level still takes one full block.
	const size_t Blocks = static_cast<size_t>((USize + 3) / 4) * static_cast<size_t>((VSize + 3) / 4);
	switch (Format)
	{
	case 0: return static_cast<size_t>(USize) * static_cast<size_t>(VSize);
	case 3: return Blocks * 8;
	case 5: return static_cast<size_t>(USize) * static_cast<size_t>(VSize) * 4;
	case 7:
	case 8: return Blocks * 16;
	}
	throw std::invalid_argument("MipChain: no size for format " + std::to_string(Format));
}

// A small linear congruential sequence: the same bytes for the same seed
// on every system.
static uint8_t NextByte(uint32_t& State)
{
	// Unsigned arithmetic wraps by definition. The top byte is used because the low bits of such a
	// sequence repeat after few steps.
	State = State * 1664525u + 1013904223u;
	return static_cast<uint8_t>(State >> 24);
}

FTextureDesc MipChain(uint8_t Format, int32_t USize, int32_t VSize, uint32_t Seed, int32_t Palette)
{
	FTextureDesc Texture;
	Texture.Format = Format;
	Texture.Palette = Palette;
	uint32_t State = Seed;
	// Both sides are halved but stop at 1, and the 1 x 1 level ends the chain: 8 x 2 gives 8 x 2,
	// 4 x 1, 2 x 1 and 1 x 1. State runs on across the levels, so their pixels are not copies of
	// each other.
	for (int32_t U = USize, V = VSize;; U = std::max(1, U / 2), V = std::max(1, V / 2))
	{
		FBytes Pixels(LevelBytes(Format, U, V));
		for (uint8_t& Byte : Pixels)
			Byte = NextByte(State);
		Texture.Mips.emplace_back(U, V, Pixels);
		if (U == 1 && V == 1)
			break;
	}
	return Texture;
}

std::vector<FColorDesc> SamplePalette(uint32_t Seed)
{
	std::vector<FColorDesc> Colors(256);
	uint32_t State = Seed;
	// Values in braces are evaluated from left to right, so the three calls take their bytes in
	// the same order with every compiler.
	for (FColorDesc& Color : Colors)
		Color = FColorDesc{NextByte(State), NextByte(State), NextByte(State), 0};
	return Colors;
}

FBytes MakeWave(int32_t Rate, int32_t Channels, int32_t Bits, int32_t DataBytes, int32_t Filler)
{
	FByteWriter Body;
	Body.Raw("WAVE", 4);
	Body.Raw("fmt ", 4).Int(16).Word(1).Word(static_cast<uint16_t>(Channels)).Int(Rate);
	// These are the bytes per second and per sample frame: 22050 Hz, one channel and 16 bits give
	// 44100 and 2.
	Body.Int(Rate * Channels * Bits / 8).Word(static_cast<uint16_t>(Channels * Bits / 8)).Word(static_cast<uint16_t>(Bits));
	// The optional chunk pushes the data chunk away from its usual place. Its size field holds the
	// real length while an odd length gets one padding byte: 5 declares 5 and writes 6.
	if (Filler)
		Body.Raw("LIST", 4).Int(Filler).Fill(static_cast<size_t>(Filler + (Filler & 1)), 'x');
	Body.Raw("data", 4).Int(DataBytes).Fill(static_cast<size_t>(DataBytes));
	FByteWriter File;
	// The RIFF size leaves out its own 8-byte header: 100 data bytes without filler give 4 + 24 +
	// 108 = 136 in a file of 144 bytes.
	File.Raw("RIFF", 4).Int(static_cast<int32_t>(Body.Bytes.size())).Raw(Body.Bytes);
	return File.Bytes;
}

FBytes MakeModule(const std::string& Kind, const std::string& Title)
{
	struct FLayout
	{
		const char* Kind;
		const char* Tag;
		size_t TagOffset, TitleOffset, TitleBytes;
	};
	// Each row gives where the format's tag and title lie and how long a title may be.
	static const FLayout Layouts[] = {
		{"it", "IMPM", 0, 4, 26},
		{"xm", "Extended Module: ", 0, 17, 20},
		{"s3m", "SCRM", 44, 0, 28},
		{"mod", "M.K.", 1080, 0, 20},
	};
	for (const FLayout& Layout : Layouts)
		if (Kind == Layout.Kind)
		{
			// The minimum of 96 covers the rows whose tag or title reaches past TagOffset + 4,
			// such as the 17-character xm tag with its title up to byte 37.
			FBytes Bytes(std::max<size_t>(Layout.TagOffset + 4, 96) + 1000, 0);
			if (Kind == "mod")
				Bytes.resize(1084 + 64);
			const std::string Tag = Layout.Tag;
			std::copy(Tag.begin(), Tag.end(), Bytes.begin() + static_cast<std::ptrdiff_t>(Layout.TagOffset));
			// A longer title is cut to its field so that it cannot run into what follows; a
			// shorter one leaves zeros behind it.
			const std::string Cut = Title.substr(0, Layout.TitleBytes);
			std::copy(Cut.begin(), Cut.end(), Bytes.begin() + static_cast<std::ptrdiff_t>(Layout.TitleOffset));
			return Bytes;
		}
	throw std::invalid_argument("MakeModule: no module kind " + Kind);
}

static FPositionedData TypedFile(FPackageDesc& Desc, const FBytes& File, const std::string& Type, const FLazyArrayOptions& Array)
{
	FPositionedData Data;
	FByteWriter Out;
	// Sounds and music share this layout: an empty property list, the file type as a name, then
	// the file as a lazy array. All go into one writer, so the recorded position counts from the
	// start of the object data.
	Out.Raw(NoneTag(Desc)).Index(Desc.Name(Type));
	WriteLazyArray(Out, Data.Positions, Desc.Version, File, Array);
	Data.Bytes = Out.Bytes;
	return Data;
}

int32_t AddSound(FPackageDesc& Desc, const std::string& Name, const FBytes& File, const std::string& Type, const FLazyArrayOptions& Array)
{
	return AddPositioned(Desc, "Sound", Name, 0, TypedFile(Desc, File, Type, Array));
}

int32_t AddMusic(FPackageDesc& Desc, const std::string& Name, const FBytes& Module, const std::string& Type, const FLazyArrayOptions& Array)
{
	return AddPositioned(Desc, "Music", Name, 0, TypedFile(Desc, Module, Type, Array));
}

} // namespace PackageWriter
