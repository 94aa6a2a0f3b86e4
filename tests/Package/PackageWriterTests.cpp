// The package writer of the test support, checked byte by byte with a small
// decoder of its own, so that a fault in the writer does not hide behind the
// same fault in the product's reader.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "PackageBuilders.h"
#include "PackageWriter.h"

using namespace PackageWriter;

namespace
{

// Little-endian reader over a byte buffer. Every read moves Pos forward, and tests also set Pos by
// hand to jump to a table or step over a field.
struct FDecoder
{
	// Held by reference, so the buffer has to outlive the decoder; a temporary passed in would
	// leave it dangling.
	const FBytes& Data;
	size_t Pos = 0;

	explicit FDecoder(const FBytes& InData, size_t InPos = 0) : Data(InData), Pos(InPos) {}

	uint8_t Byte()
	{
		// The other reads all go through Byte, so this one check turns a wrong offset or count
		// into an exception instead of a read outside the buffer.
		if (Pos >= Data.size())
			throw std::out_of_range("read past the end");
		return Data[Pos++];
	}
	uint16_t Word()
	{
		// The low byte gets its own statement because C++ does not fix the order in which the
		// operands of | are evaluated. QWord splits its halves for the same reason.
		uint16_t Low = Byte();
		return static_cast<uint16_t>(Low | (Byte() << 8));
	}
	uint32_t DWord()
	{
		uint32_t Value = 0;
		for (int Shift = 0; Shift < 32; Shift += 8)
			Value |= static_cast<uint32_t>(Byte()) << Shift;
		return Value;
	}
	int32_t Int() { return static_cast<int32_t>(DWord()); }
	uint64_t QWord()
	{
		uint64_t Low = DWord();
		return Low | (static_cast<uint64_t>(DWord()) << 32);
	}
	// Reads a compact index of one to five bytes. The first byte holds the sign in bit 7, a
	// continue flag in bit 6 and the low six bits of the magnitude; later bytes add seven bits
	// each, with bit 7 as their continue flag. For 40 80 01 the first two bytes add nothing but
	// say to go on, and the third adds 1 << 13, giving 8192.
	int32_t Index()
	{
		uint8_t B0 = Byte();
		uint32_t Magnitude = B0 & 0x3F;
		if (B0 & 0x40)
		{
			int Shift = 6;
			bool bMore = true;
			for (int i = 0; i < 3 && bMore; i++, Shift += 7)
			{
				uint8_t B = Byte();
				Magnitude |= static_cast<uint32_t>(B & 0x7F) << Shift;
				bMore = (B & 0x80) != 0;
			}
			// Three middle bytes bring the magnitude to 6 + 21 = 27 bits, so the fifth byte lands
			// at shift 27 and has no continue flag to test.
			if (bMore)
				Magnitude |= static_cast<uint32_t>(Byte()) << 27;
		}
		// Negating as unsigned keeps INT_MIN well defined: its magnitude 0x80000000 cannot be held
		// in an int32_t, but 0u minus it gives the same bit pattern.
		return static_cast<int32_t>((B0 & 0x80) ? 0u - Magnitude : Magnitude);
	}
	std::string String()
	{
		// The count includes the terminator, which is cut off below. A count of zero or less reads
		// no characters and gives an empty string, so 16-bit text, marked by a negative count, is
		// not decoded here.
		int32_t Count = Index();
		std::string Text;
		for (int32_t i = 0; i < Count; i++)
			Text += static_cast<char>(Byte());
		return Text.empty() ? Text : Text.substr(0, Text.size() - 1);
	}
	std::string CString()
	{
		std::string Text;
		// The terminating zero is consumed as well, so Pos ends on the field after the text.
		while (char C = static_cast<char>(Byte()))
			Text += C;
		return Text;
	}
};

struct FDecodedExport
{
	int32_t ClassIndex, SuperIndex, PackageIndex, ObjectName;
	uint32_t ObjectFlags;
	int32_t DataSize, DataOffset;
};

// The tables of a package, decoded as a reader would.
struct FDecodedPackage
{
	uint32_t Tag = 0, FileVersion = 0, PackageFlags = 0;
	int32_t NameCount = 0, NameOffset = 0, ExportCount = 0, ExportOffset = 0, ImportCount = 0, ImportOffset = 0;
	FGuid Guid;
	std::vector<FRevision> Revisions;
	std::vector<std::string> Names;
	std::vector<uint32_t> NameFlags;
	std::vector<FImportDesc> Imports;
	std::vector<FDecodedExport> Exports;
};

// Follows the offsets in the summary rather than assuming a table order, so it can decode any
// section order. It does not check counts or offsets itself; bad ones surface as the exception
// from Byte. Object data is not touched, only its size and offset are copied.
FDecodedPackage Decode(const FBytes& File)
{
	FDecodedPackage Out;
	FDecoder In(File);
	Out.Tag = In.DWord();
	Out.FileVersion = In.DWord();
	Out.PackageFlags = In.DWord();
	Out.NameCount = In.Int();
	Out.NameOffset = In.Int();
	Out.ExportCount = In.Int();
	Out.ExportOffset = In.Int();
	Out.ImportCount = In.Int();
	Out.ImportOffset = In.Int();
	// The low 16 bits are the file version and the high 16 bits the licensee number; only the
	// version decides the layout.
	uint32_t Version = Out.FileVersion & 0xFFFF;
	if (Version < 68)
	{
		int32_t HistoryCount = In.Int();
		// The history lies elsewhere in the file, so it gets a decoder of its own, placed at the
		// offset that follows the count.
		FDecoder History(File, static_cast<size_t>(In.Int()));
		// Each pass overwrites Guid, so the last entry of the history wins. The braces matter:
		// they guarantee that the four reads run from left to right.
		for (int32_t i = 0; i < HistoryCount; i++)
			Out.Guid = FGuid{History.DWord(), History.DWord(), History.DWord(), History.DWord()};
		// Old versions store no revision list, so one entry is made up from the export and name
		// counts.
		Out.Revisions.push_back(FRevision{Out.ExportCount, Out.NameCount});
	}
	else
	{
		Out.Guid = FGuid{In.DWord(), In.DWord(), In.DWord(), In.DWord()};
		int32_t RevisionCount = In.Int();
		for (int32_t i = 0; i < RevisionCount; i++)
		{
			int32_t Exports = In.Int();
			Out.Revisions.push_back(FRevision{Exports, In.Int()});
		}
	}
	In.Pos = static_cast<size_t>(Out.NameOffset);
	for (int32_t i = 0; i < Out.NameCount; i++)
	{
		Out.Names.push_back(Version < 64 ? In.CString() : In.String());
		Out.NameFlags.push_back(In.DWord());
	}
	In.Pos = static_cast<size_t>(Out.ImportOffset);
	for (int32_t i = 0; i < Out.ImportCount; i++)
	{
		FImportDesc Record;
		Record.ClassPackage = In.Index();
		Record.ClassName = In.Index();
		// The package index takes four fixed bytes here and in the exports, while the indices
		// around it are compact. Reading it with Index would shift every field after it.
		Record.PackageIndex = In.Int();
		Record.ObjectName = In.Index();
		Out.Imports.push_back(Record);
	}
	In.Pos = static_cast<size_t>(Out.ExportOffset);
	for (int32_t i = 0; i < Out.ExportCount; i++)
	{
		FDecodedExport Record;
		Record.ClassIndex = In.Index();
		Record.SuperIndex = In.Index();
		Record.PackageIndex = In.Int();
		Record.ObjectName = In.Index();
		Record.ObjectFlags = In.DWord();
		Record.DataSize = In.Index();
		// An export of size 0 has no offset field in the file. Reading one anyway would eat the
		// start of the next record.
		Record.DataOffset = Record.DataSize != 0 ? In.Index() : 0;
		Out.Exports.push_back(Record);
	}
	return Out;
}

// Offset + Length must not pass the end of Data; unlike FDecoder, nothing here checks it.
FBytes Slice(const FBytes& Data, size_t Offset, size_t Length)
{
	return FBytes(Data.begin() + Offset, Data.begin() + Offset + Length);
}

std::string Hex(const FBytes& Data)
{
	static const char Digits[] = "0123456789ABCDEF";
	std::string Out;
	for (uint8_t Byte : Data)
	{
		if (!Out.empty())
			Out += ' ';
		Out += Digits[Byte >> 4];
		Out += Digits[Byte & 15];
	}
	return Out;
}

bool operator==(const FGuid& A, const FGuid& B)
{
	return A.A == B.A && A.B == B.B && A.C == B.C && A.D == B.D;
}

} // namespace

// The values sit on both sides of each change in length: 63 and 64 for one to two bytes, 8191 and
// 8192 for two to three, 2^27 - 1 and 2^27 for four to five. The two extremes cover the fifth
// byte: for INT_MIN, 10 at shift 27 gives 2^31 and the C0 in front carries the sign.
TEST(PackageWriter, CompactIndexMatchesTheWorkedExamplesAndRoundTripsExtremes)
{
	const struct
	{
		int32_t Value;
		const char* Bytes;
	} Cases[] = {
		{0, "00"}, {1, "01"}, {-1, "81"}, {63, "3F"}, {64, "40 01"}, {-64, "C0 01"},
		{8191, "7F 7F"}, {8192, "40 80 01"}, {(1 << 27) - 1, "7F FF FF 7F"}, {1 << 27, "40 80 80 80 01"},
		{INT_MAX, "7F FF FF FF 0F"}, {INT_MIN, "C0 80 80 80 10"},
	};
	for (const auto& Case : Cases)
	{
		FBytes Encoded = EncodeIndex(Case.Value);
		EXPECT_EQ(Hex(Encoded), Case.Bytes) << Case.Value;
		FDecoder In(Encoded);
		EXPECT_EQ(In.Index(), Case.Value);
		// Checks that the decoder used up the whole encoding, so a stray extra byte fails even
		// when the value comes out right.
		EXPECT_EQ(In.Pos, Encoded.size());
	}
}

// "Abc" counts 4 with its terminator, while an empty string is a lone zero count without one. The
// 16-bit text has three units including the terminator, stored as count -3, which encodes as 83.
// StringRaw writes the count it is given, whatever follows: 129 becomes 41 02, since 129 = 1 + (2
// << 6), and only one byte comes after it.
TEST(PackageWriter, StringsAreCountedWithTheirTerminator)
{
	EXPECT_EQ(Hex(FByteWriter().String("Abc").Bytes), "04 41 62 63 00");
	EXPECT_EQ(Hex(FByteWriter().String("").Bytes), "00");
	EXPECT_EQ(Hex(FByteWriter().String16(u"A\u00e9").Bytes), "83 41 00 E9 00 00 00");
	EXPECT_EQ(Hex(FByteWriter().StringRaw(129, {0x41}).Bytes), "41 02 41");
}

TEST(PackageWriter, Version69SummaryFollowsTheRealLayout)
{
	FPackageDesc Desc = NewPackage(69, 5);
	Desc.Licensee = 3;
	Desc.Revisions = {FRevision{1, 2}, FRevision{4, 5}};
	int32_t Sound = AddObject(Desc, "Engine", "Sound", "Boom");
	FPackageLayout Layout;
	FBytes File = Build(Desc, &Layout);
	FDecoder In(File);

	EXPECT_EQ(In.DWord(), 0x9E2A83C1u);
	EXPECT_EQ(In.DWord(), 69u | (3u << 16));
	EXPECT_EQ(In.DWord(), 1u);
	EXPECT_EQ(In.Int(), static_cast<int32_t>(Desc.Names.size()));
	// Nine four-byte fields, the GUID, the revision count and two revisions of eight bytes each:
	// 72 bytes in all.
	EXPECT_EQ(In.Int(), 36 + 16 + 4 + 16) << "names come right after the summary";
	EXPECT_EQ(In.Int(), 1);
	int32_t ExportOffset = In.Int();
	EXPECT_EQ(In.Int(), static_cast<int32_t>(Desc.Imports.size()));
	int32_t ImportOffset = In.Int();
	FGuid Guid{In.DWord(), In.DWord(), In.DWord(), In.DWord()};
	EXPECT_TRUE(Guid == Desc.Guid);
	EXPECT_EQ(In.Int(), 2);
	EXPECT_EQ(In.Int(), 1);
	EXPECT_EQ(In.Int(), 2);
	EXPECT_EQ(In.Int(), 4);
	EXPECT_EQ(In.Int(), 5);
	EXPECT_EQ(In.Pos, Layout.SummarySize);

	// Summary, names, object data, imports, exports: the order of real files.
	FDecoder Names(File, Layout.NameOffset);
	// Steps over each name and its flags without checking them; only the place where the last one
	// ends matters.
	for (size_t i = 0; i < Desc.Names.size(); i++)
	{
		Names.String();
		Names.DWord();
	}
	EXPECT_EQ(Names.Pos, Layout.DataStart);
	// The package has a single export, so the data section is exactly as long as that object's
	// data and the imports start right behind it.
	EXPECT_EQ(static_cast<size_t>(ImportOffset), Layout.DataStart + Desc.ExportAt(Sound).Data.size());
	EXPECT_GT(ExportOffset, ImportOffset);
	EXPECT_EQ(Layout.FileSize, File.size());
}

TEST(PackageWriter, Version67SummaryEndsWithTheGuidHistory)
{
	FPackageDesc Desc = NewPackage(67);
	Desc.GuidHistory = {FGuid{1, 1, 1, 1}, FGuid{2, 2, 2, 2}, FGuid{3, 3, 3, 3}};
	AddObject(Desc, "Engine", "Music", "Song");
	FPackageLayout Layout;
	FBytes File = Build(Desc, &Layout);
	// Skips the nine four-byte fields that all versions share. The history count and offset
	// follow, which is why the summary ends at 36 + 8 = 44.
	FDecoder In(File, 36);

	EXPECT_EQ(In.Int(), 3);
	EXPECT_EQ(static_cast<size_t>(In.Int()), Layout.GuidHistoryOffset);
	EXPECT_EQ(Layout.SummarySize, 44u);
	EXPECT_EQ(Layout.NameOffset, 44u);
	// Three GUIDs of 16 bytes make 48.
	EXPECT_EQ(Layout.GuidHistoryOffset + 48, File.size()) << "the history is the last table";

	FDecodedPackage Package = Decode(File);
	// The last GUID of the history is the one that identifies the package.
	EXPECT_TRUE(Package.Guid == (FGuid{3, 3, 3, 3}));
	EXPECT_EQ(Package.Names[0], "None");
}

TEST(PackageWriter, NameTextFormDependsOnVersion64)
{
	for (uint32_t Version : {63u, 64u})
	{
		FPackageDesc Desc;
		Desc.Version = Version;
		Desc.AddName("Abcd", 0x00070010);
		FPackageLayout Layout;
		FBytes File = Build(Desc, &Layout);
		// This package has no objects or imports, so only the GUID history can follow its one
		// name. Both versions are below 68, so 16 bytes for one GUID are cut from the end. What is
		// left is the text, with a count of 05 in front from version 64 on, and the flags
		// 0x00070010 with the low byte first.
		FBytes Entry = Slice(File, Layout.NameOffset, File.size() - Layout.NameOffset - (Version < 68 ? 16 : 0));
		EXPECT_EQ(Hex(Entry), Version < 64 ? "41 62 63 64 00 10 00 07 00" : "05 41 62 63 64 00 10 00 07 00") << Version;
	}
}

TEST(PackageWriter, TablesRoundTripInEverySectionOrder)
{
	// The second order puts the exports before the data they point to. Offsets are compact, so the
	// length of the export table depends on where the data lands, and that in turn depends on the
	// length of the table. The data holds 9415 bytes, so the last offsets are above 8191 and need
	// three bytes.
	const std::vector<std::vector<ESection>> Orders = {
		{SEC_Names, SEC_Data, SEC_Imports, SEC_Exports, SEC_GuidHistory},
		{SEC_Exports, SEC_Imports, SEC_Names, SEC_GuidHistory, SEC_Data},
	};
	for (const auto& Order : Orders)
	{
		FPackageDesc Desc = NewPackage(69);
		Desc.Order = Order;
		int32_t Group = AddGroup(Desc, "Base");
		// 70 exports so that later indices and data offsets take several bytes.
		for (int i = 0; i < 70; i++)
			AddObject(Desc, "Engine", "Texture", "Tex" + std::to_string(i), Group, GResourceFlags, FBytes(100 + i, static_cast<uint8_t>(i)));
		int32_t Empty = Desc.Export(Group, -1, 0, "Empty", 0, {});
		int32_t Foreign = ImportObject(Desc, "OtherPack", {"Walls"}, "Engine", "Texture", "Brick");

		FPackageLayout Layout;
		FBytes File = Build(Desc, &Layout);
		FDecodedPackage Package = Decode(File);

		// ASSERT rather than EXPECT, because the loop indexes both lists by the same i and would
		// run past the shorter one. The imports and exports below need it too.
		ASSERT_EQ(Package.Names.size(), Desc.Names.size());
		for (size_t i = 0; i < Desc.Names.size(); i++)
		{
			EXPECT_EQ(Package.Names[i], Desc.Names[i].Text);
			EXPECT_EQ(Package.NameFlags[i], Desc.Names[i].Flags);
		}
		ASSERT_EQ(Package.Imports.size(), Desc.Imports.size());
		for (size_t i = 0; i < Desc.Imports.size(); i++)
		{
			EXPECT_EQ(Package.Imports[i].ClassPackage, Desc.Imports[i].ClassPackage);
			EXPECT_EQ(Package.Imports[i].ClassName, Desc.Imports[i].ClassName);
			EXPECT_EQ(Package.Imports[i].PackageIndex, Desc.Imports[i].PackageIndex);
			EXPECT_EQ(Package.Imports[i].ObjectName, Desc.Imports[i].ObjectName);
		}
		ASSERT_EQ(Package.Exports.size(), Desc.Exports.size());
		for (size_t i = 0; i < Desc.Exports.size(); i++)
		{
			const FDecodedExport& Got = Package.Exports[i];
			const FExportDesc& Want = Desc.Exports[i];
			EXPECT_EQ(Got.ClassIndex, Want.ClassIndex);
			EXPECT_EQ(Got.SuperIndex, Want.SuperIndex);
			EXPECT_EQ(Got.PackageIndex, Want.PackageIndex);
			EXPECT_EQ(Got.ObjectName, Want.ObjectName);
			EXPECT_EQ(Got.ObjectFlags, Want.ObjectFlags);
			// Stops on a wrong size, since that size is about to be used to slice the file.
			ASSERT_EQ(Got.DataSize, static_cast<int32_t>(Want.Data.size()));
			if (Got.DataSize != 0)
			{
				EXPECT_EQ(static_cast<size_t>(Got.DataOffset), Layout.DataOffsets[i]);
				EXPECT_EQ(Slice(File, Got.DataOffset, Got.DataSize), Want.Data) << i;
			}
		}
		// Export returns a one-based index, so the list position is one less.
		EXPECT_EQ(Package.Exports[Empty - 1].DataOffset, 0);

		// The foreign object hangs under a group import inside a top-level package import.
		const FImportDesc& Brick = Desc.ImportAt(Foreign);
		const FImportDesc& Walls = Desc.ImportAt(Brick.PackageIndex);
		const FImportDesc& Other = Desc.ImportAt(Walls.PackageIndex);
		EXPECT_EQ(Package.Names[Walls.ObjectName], "Walls");
		EXPECT_EQ(Package.Names[Other.ObjectName], "OtherPack");
		EXPECT_EQ(Package.Names[Other.ClassName], "Package");
		EXPECT_EQ(Other.PackageIndex, 0);
	}
}

// The distance between two record starts is the length of the first record, 12 bytes here. An
// offset field, even a zero, would make it at least 13. The sum counts on name indices below 64,
// which take one byte.
TEST(PackageWriter, ExportWithoutDataHasNoOffsetField)
{
	FPackageDesc Desc = NewPackage();
	Desc.Export(0, 0, 0, "A", 0, {});
	Desc.Export(0, 0, 0, "B", 0, {});
	FPackageLayout Layout;
	FBytes File = Build(Desc, &Layout);
	// ClassIndex, SuperIndex, PackageIndex (4), ObjectName, ObjectFlags (4), DataSize.
	EXPECT_EQ(Layout.ExportRecords[1] - Layout.ExportRecords[0], 1u + 1 + 4 + 1 + 4 + 1);
}

TEST(PackageWriter, OverridesAndRawFieldsReachTheFile)
{
	FPackageDesc Desc = NewPackage();
	int32_t Object = AddObject(Desc, "Engine", "Sound", "S");
	// These values go into the export record in place of the real ones. They point far outside the
	// file, which Decode tolerates because it never follows them.
	Desc.ExportAt(Object).DataSize = 1000;
	Desc.ExportAt(Object).DataOffset = 99999;
	Desc.ExportAt(Object).ObjectName = 77;
	Desc.Imports[0].ClassName = -5;
	Desc.Override.Tag = 0x12345678;
	Desc.Override.NameCount = 100001;
	Desc.Override.RevisionCount = -5;
	// The raw bytes stand in for the encoded text. C1 02 reads as a count of -129, from 1 + (2 <<
	// 6) with the sign bit set, and no characters follow it.
	Desc.Names.push_back(FNameDesc{"", GNameFlags, FBytes{0xC1, 0x02}});
	Desc.Trailer = {0xEE};
	FBytes File = Build(Desc);

	FDecoder In(File);
	EXPECT_EQ(In.DWord(), 0x12345678u);
	// NameCount comes after three four-byte fields, at 12. The revision count comes after nine
	// such fields and the GUID, at 36 + 16 = 52.
	In.Pos = 12;
	EXPECT_EQ(In.Int(), 100001);
	In.Pos = 52;
	EXPECT_EQ(In.Int(), -5);
	// With 100001 names announced, Decode would run off the end of the file. The summary
	// overrides, raw name and trailer are therefore dropped before a second build, while the
	// changed export and import fields stay and are checked there.
	Desc.Override = FSummaryOverride();
	Desc.Names.pop_back();
	Desc.Trailer.clear();
	FDecodedPackage Package = Decode(Build(Desc));
	EXPECT_EQ(Package.Exports[0].DataSize, 1000);
	EXPECT_EQ(Package.Exports[0].DataOffset, 99999);
	EXPECT_EQ(Package.Exports[0].ObjectName, 77);
	EXPECT_EQ(Package.Imports[0].ClassName, -5);
	EXPECT_EQ(File.back(), 0xEE);
	EXPECT_EQ(Truncate(File, 10).size(), 10u);
	EXPECT_EQ(Truncate(File, File.size() + 5).size(), File.size());
}

TEST(PackageWriter, PropertyTagsMatchRealLevelData)
{
	// Name indices and values taken from a real level's LevelInfo.
	FPropertyTag Title;
	Title.Name = 103;
	Title.Type = PT_Str;
	Title.Value = FByteWriter().String("Fetid Sewers").Bytes;
	// Name 103 takes two bytes, 67 01. In 5D the low four bits D are the string type and size code
	// 5 says a size byte follows. That size is 0E: 12 characters, the terminator and the count
	// byte. The 0D after it is already the string's own count.
	EXPECT_EQ(Hex(Slice(EncodePropertyTag(Title), 0, 5)), "67 01 5D 0E 0D");

	FPropertyTag Bool;
	Bool.Name = 125;
	Bool.Type = PT_Bool;
	Bool.bBoolValue = true;
	Bool.ArrayIndex = 5;  // never written for bools
	// For a bool, bit 7 of the info byte is the value itself, so D3 is 80 for true, 50 for size
	// code 5 and 3 for the type. The size byte is 0 as there is no value to store.
	EXPECT_EQ(Hex(EncodePropertyTag(Bool)), "7D 01 D3 00");

	FPropertyTag Element;
	Element.Name = 53;
	Element.Type = PT_Int;
	Element.ArrayIndex = 1;
	Element.Value = FByteWriter().Int(0x168).Bytes;
	// In A2, bit 7 says an array index follows, size code 2 means four bytes and the type is 2.
	// The 01 is the array index and the rest is 0x168.
	EXPECT_EQ(Hex(EncodePropertyTag(Element)), "35 A2 01 68 01 00 00");
}

// Array indices go high byte first with a marker in the top bits: 258 is 0x102 and becomes 81 02,
// and the four-byte form starts with C0. Sizes go low byte first: 300 is 2C 01 under code 6, and
// 70000 is 70 11 01 00 under code 7. Forced forms store small numbers in wider fields than they
// need.
TEST(PackageWriter, PropertyTagFormsCanBeForced)
{
	const struct
	{
		int32_t ArrayIndex;
		int Bytes;
		std::optional<uint8_t> SizeCode;
		int32_t ValueSize;
		const char* Expected;
	} Cases[] = {
		{258, 0, std::nullopt, 1, "02 82 81 02 AA"},
		{0x10203, 0, std::nullopt, 1, "02 82 C0 01 02 03 AA"},
		{3, 4, std::nullopt, 1, "02 82 C0 00 00 03 AA"},
		{0, 0, uint8_t(5), 1, "02 52 01 AA"},
		{0, 0, uint8_t(6), 1, "02 62 01 00 AA"},
		{0, 0, uint8_t(7), 1, "02 72 01 00 00 00 AA"},
		{0, 0, std::nullopt, 300, "02 62 2C 01"},
		{0, 0, std::nullopt, 70000, "02 72 70 11 01 00"},
	};
	for (const auto& Case : Cases)
	{
		FPropertyTag Tag;
		Tag.Name = 2;
		Tag.Type = PT_Int;
		Tag.ArrayIndex = Case.ArrayIndex;
		Tag.ArrayIndexBytes = Case.Bytes;
		Tag.SizeCode = Case.SizeCode;
		Tag.Value = FBytes(Case.ValueSize, 0xAA);
		FBytes Encoded = EncodePropertyTag(Tag);
		// One-byte values stay in the comparison to show where the header ends. For the 300 and
		// 70000 byte values only the header is compared.
		EXPECT_EQ(Hex(Slice(Encoded, 0, Encoded.size() - Case.ValueSize + (Case.ValueSize == 1 ? 1 : 0))), Case.Expected) << Case.Expected;
	}

	FPropertyTag Struct;
	Struct.Name = 1;
	Struct.Type = PT_Struct;
	Struct.StructName = 40;
	Struct.Value = FBytes(12, 0);
	// Size code 3 stands for 12 bytes without a size field, so 3A is followed directly by the
	// struct name 40, which is 28. The final 00 is the first byte of the value.
	EXPECT_EQ(Hex(Slice(EncodePropertyTag(Struct), 0, 4)), "01 3A 28 00");

	FPropertyTag Raw;
	Raw.Name = 1;
	Raw.Info = 0x83;  // bool type with bit 7: no array index follows
	Raw.Size = 9;     // not stored by size code 0
	EXPECT_EQ(Hex(EncodePropertyTag(Raw)), "01 83");
}

// Names and objects are compact in the file but count four bytes each in memory. In the seventh
// case, 1B, a name, 24, a byte and 16 take 5 bytes in the file and 1 + 4 + 1 + 1 + 1 = 8 in
// memory. Raw bytes count whatever its second argument says.
TEST(PackageWriter, ScriptWriterCountsMemorySizeAsTheWalkerDoes)
{
	const struct
	{
		FScriptWriter Script;
		size_t FileBytes;
		int32_t Memory;
	} Cases[] = {
		{FScriptWriter().Token(0x1D).DWord(5), 5, 5},
		{FScriptWriter().Token(0x00).Object(5), 2, 5},
		{FScriptWriter().Token(0x00).Object(-100), 3, 5},
		{FScriptWriter().Token(0x0A).Word(0xFFFF), 3, 3},
		{FScriptWriter().Token(0x1F).Text("abc"), 5, 5},
		{FScriptWriter().Token(0x34).Text16(u"ab"), 7, 7},
		{FScriptWriter().Token(0x1B).Name(3).Token(0x24).Byte(3).Token(0x16), 5, 8},
		{FScriptWriter().Token(0x1B).Name(70).Raw({0x03}, 1), 4, 6},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Case.Script.Bytes().size(), Case.FileBytes);
		EXPECT_EQ(Case.Script.MemorySize(), Case.Memory);
	}
}

TEST(PackageWriter, ClassDataFollowsTheVersionDependentRows)
{
	// 61 and 62 lie on either side of a layout change: up to 61 there is one more four-byte field,
	// and from 62 on two more indices after the package imports.
	for (uint32_t Version : {61u, 62u, 69u})
	{
		FPackageDesc Desc = NewPackage(Version);
		FClassData Data = NewClassData(Desc, "MyPack");
		Data.StateFrame = FStateFrame{};
		Data.StateFrame->Node = -1;
		Data.Script = SampleScript(Desc);
		Data.Dependencies = {FDependency{1, 1, 0x1234}};
		Data.DefaultProperties = FPropertyWriter(Desc).Str("GameName", "Quest").End().Bytes();
		int32_t Class = AddClass(Desc, "MyGame", Desc.ImportClass("Core", "Object"), Data);
		const FExportDesc& Export = Desc.ExportAt(Class);
		EXPECT_EQ(Export.ClassIndex, 0);
		// The caller passes no flags; having a state frame is what adds GStateFrameFlag, which
		// tells readers to expect the frame before the object's fields.
		EXPECT_EQ(Export.ObjectFlags, GClassFlags | GStateFrameFlag);

		FDecoder In(Export.Data);
		EXPECT_EQ(In.Index(), -1);
		EXPECT_EQ(In.Index(), 0);
		EXPECT_EQ(In.QWord(), ~0ull);
		EXPECT_EQ(In.DWord(), 0u);
		EXPECT_EQ(In.Index(), -1) << "offset present because the node is not 0";
		EXPECT_EQ(In.Index(), Export.SuperIndex) << "parent class first";
		for (int i = 0; i < 3; i++)
			EXPECT_EQ(In.Index(), 0);
		EXPECT_EQ(In.Index(), Export.ObjectName);
		EXPECT_EQ(In.Int(), -1);
		EXPECT_EQ(In.Int(), -1);
		// The stored size is the one in memory, so the script has to be stepped over by the length
		// of its file bytes instead.
		EXPECT_EQ(In.Int(), Data.Script.MemorySize());
		EXPECT_EQ(Slice(Export.Data, In.Pos, Data.Script.Bytes().size()), Data.Script.Bytes());
		In.Pos += Data.Script.Bytes().size();
		EXPECT_EQ(In.QWord(), 0u);
		EXPECT_EQ(In.QWord(), ~0ull);
		EXPECT_EQ(In.Word(), 0xFFFF);
		EXPECT_EQ(In.DWord(), 0u);
		if (Version <= 61)
		{
			EXPECT_EQ(In.DWord(), 0u);
		}
		EXPECT_EQ(In.DWord(), 0x153u);
		In.Pos += 16;
		// The first 1 is the number of dependencies; the next three reads are the fields of that
		// one entry.
		EXPECT_EQ(In.Index(), 1);
		EXPECT_EQ(In.Index(), 1);
		EXPECT_EQ(In.Int(), 1);
		EXPECT_EQ(In.Int(), 0x1234);
		EXPECT_EQ(In.Index(), 2);
		EXPECT_EQ(Desc.Names[In.Index()].Text, "MyPack");
		EXPECT_EQ(Desc.Names[In.Index()].Text, "Core");
		if (Version >= 62)
		{
			// This holds only if asking for the same class again gives the index already written,
			// not that of a new import.
			EXPECT_EQ(In.Index(), Desc.ImportClass("Core", "Object"));
			EXPECT_EQ(Desc.Names[In.Index()].Text, "System");
		}
		EXPECT_EQ(Desc.Names[In.Index()].Text, "GameName");
		EXPECT_EQ(In.Byte(), 0x5D);
		// Five characters, the terminator and the count byte make 7.
		EXPECT_EQ(In.Byte(), 7);
		EXPECT_EQ(In.String(), "Quest");
		EXPECT_EQ(Desc.Names[In.Index()].Text, "None");
		EXPECT_EQ(In.Pos, Export.Data.size()) << Version;
	}
}

TEST(PackageWriter, ClassScriptSizeCanDisagreeWithTheScript)
{
	FPackageDesc Desc = NewPackage();
	FClassData Data = NewClassData(Desc, "");
	Data.Script.Token(0x1D).DWord(1).Raw({0x03}, 1);
	Data.DeclaredScriptSize = 10;
	FBytes Bytes = EncodeClassData(Desc, Data);
	FDecoder In(Bytes);
	// Without a state frame the data opens with the parent class, three more indices and the
	// object name, followed by two four-byte fields.
	for (int i = 0; i < 5; i++)
		In.Index();
	In.Int();
	In.Int();
	// The script counts only 1 + 4 + 1 = 6 bytes in memory, so the declared 10 is written as
	// given, and the script bytes are neither padded nor cut to fit.
	EXPECT_EQ(In.Int(), 10);
	EXPECT_EQ(Hex(Slice(Bytes, In.Pos, 6)), "1D 01 00 00 00 03");
}

// Tests that use this script rely on the two sizes being different; with equal sizes, a reader
// that mixed them up would still pass.
TEST(PackageWriter, SampleScriptIsLargerInMemoryThanInTheFile)
{
	FPackageDesc Desc = NewPackage();
	FScriptWriter Script = SampleScript(Desc);
	EXPECT_EQ(Script.Bytes().size(), 16u);
	EXPECT_EQ(Script.MemorySize(), 22);
}

TEST(PackageWriter, LevelPackageHasLevelAndLevelInfoWithTitleAndAuthor)
{
	FPackageDesc Desc = MakeLevelPackage(std::string("Dark Halls"), std::string("Someone"));
	FBytes File = Build(Desc);
	FDecodedPackage Package = Decode(File);

	auto ClassNameOf = [&Package](const FDecodedExport& Export)
	{
		// Imports are referred to by negative numbers, so -1 is slot 0 and -2 is slot 1. Zero or a
		// positive index would reach outside the list, so this is only for objects whose class is
		// imported.
		return Package.Names[Package.Imports[-Export.ClassIndex - 1].ObjectName];
	};
	ASSERT_EQ(Package.Exports.size(), 2u);
	const FDecodedExport& Info = Package.Exports[0];
	const FDecodedExport& Level = Package.Exports[1];
	EXPECT_EQ(Package.Names[Level.ObjectName], "myLevel");
	EXPECT_EQ(ClassNameOf(Level), "Level");
	EXPECT_EQ(ClassNameOf(Info), "LevelInfo");
	const FImportDesc& InfoClass = Package.Imports[-Info.ClassIndex - 1];
	EXPECT_EQ(Package.Names[Package.Imports[-InfoClass.PackageIndex - 1].ObjectName], "Engine");
	ASSERT_TRUE(Info.ObjectFlags & GStateFrameFlag);

	FDecoder In(File, static_cast<size_t>(Info.DataOffset));
	// The frame's five fields have to be read in order to reach the properties. The last one is
	// present only because the node is not 0.
	int32_t Node = In.Index();
	EXPECT_EQ(Node, Info.ClassIndex);
	In.Index();
	In.QWord();
	In.DWord();
	In.Index();
	std::vector<std::string> Seen;
	for (;;)
	{
		std::string Name = Package.Names[In.Index()];
		if (Name == "None")
			break;
		uint8_t InfoByte = In.Byte();
		// Sizes in bytes for codes 0 to 4. Code 5 reads a size byte; the ASSERT ends the test on 6
		// and 7, which this loop does not read.
		const int32_t Implied[] = {1, 2, 4, 12, 16};
		int SizeCode = (InfoByte >> 4) & 7;
		ASSERT_LE(SizeCode, 5) << Name;
		int32_t Size = SizeCode == 5 ? In.Byte() : Implied[SizeCode];
		// Taken before the value is read, so that every type, whether decoded or not, leaves Pos
		// at the next tag. Array indices and struct names are not read here, so the level's tags
		// must have neither.
		size_t End = In.Pos + static_cast<size_t>(Size);
		Seen.push_back(Name);
		if ((InfoByte & 0x0F) == PT_Str)
			Seen.push_back(In.String());
		In.Pos = End;
	}
	EXPECT_EQ(In.Pos, static_cast<size_t>(Info.DataOffset + Info.DataSize));
	// String values follow their names in the list. The entries around them show that tags of
	// other types are stepped over correctly.
	EXPECT_EQ(Seen, (std::vector<std::string>{"TimeDilation", "Title", "Dark Halls", "Author", "Someone", "bHighDetailMode"}));

	FPackageDesc Untitled = MakeLevelPackage(std::nullopt, std::nullopt);
	// A tag needs its name in the name table, so if the name is missing there, the property cannot
	// have been written.
	for (const FNameDesc& Name : Untitled.Names)
		EXPECT_TRUE(Name.Text != "Title" && Name.Text != "Author");
}
