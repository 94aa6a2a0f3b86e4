// The package linker: summary forms, table reading, the reference checks
// and the record readers, on packages built byte for byte.
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include "PackageBuilders.h"
#include "PackageTestSupport.h"
#include "UnObjectData.h"

using namespace PackageWriter;

namespace
{

// Tests describe a package as an FPackageDesc, turn it into bytes with Build and load those
// through Files. Each test gets a fixture of its own, so Files is not shared between tests.
class LinkerTest : public ::testing::Test
{
protected:
	FPackageFiles Files;

	// A package of 3 exports and 2 imports whose first export holds Data.
	FPackageDesc WithData(const FBytes& Data)
	{
		// The reference tests expect these exact counts in their messages, such as "3/3" for
		// exports and "2/2" for imports; another import or export here changes them.
		FPackageDesc Desc = NewPackage();
		const int32_t Class = Desc.ImportClass("Engine", "Texture"); // 2 imports
		Desc.Export(Class, 0, 0, "Holder", GResourceFlags, Data);
		Desc.Export(Class, 0, 0, "Second", GResourceFlags, NoneTag(Desc));
		Desc.Export(Class, 0, 0, "Third", GResourceFlags, NoneTag(Desc));
		return Desc;
	}

	// Opens Desc and leaves the linker at the first export's data.
	std::unique_ptr<FLinkerLoad> OpenAtData(const FPackageDesc& Desc)
	{
		// Data must not be empty here: an export without data has offset 0, and the seek would
		// land on the start of the file.
		auto Linker = Files.Open(Build(Desc));
		Linker->Seek(Linker->Exports(0).DataOffset);
		return Linker;
	}
};

// Adds a name entry whose stored bytes are Encoded as given, so that a test can write counts and
// terminators that do not match the text.
void AddRawName(FPackageDesc& Desc, const FBytes& Encoded)
{
	Desc.Names[Desc.AddName("")].RawText = Encoded;
}

std::string Text(FName Name)
{
	return Narrow(Name.GetText());
}

FSummaryOverride CountOverride(int Which, int32_t Value)
{
	// Which is 0 for imports, 1 for exports and anything else for names. The conditional picks the
	// field to assign; the counts left alone keep the values of the real tables.
	FSummaryOverride Force;
	(Which == 0 ? Force.ImportCount : Which == 1 ? Force.ExportCount : Force.NameCount) = Value;
	return Force;
}

} // namespace

TEST_F(LinkerTest, ConstructedEmpty)
{
	FLinkerLoad Linker;
	EXPECT_EQ(Linker.Reader, nullptr);
	EXPECT_EQ(Linker.Summary.Tag, 0u);
	EXPECT_EQ(Linker.Summary.NameCount, 0);
	EXPECT_EQ(Linker.Summary.Revisions.Num(), 0);
	EXPECT_EQ(Linker.Names.Num() + Linker.Imports.Num() + Linker.Exports.Num(), 0);
}

TEST_F(LinkerTest, DestructorFreesAnOpenReader)
{
	// CloseReader is not called, so the destructor has to release the reader.
	auto Linker = Files.Open(Build(MakeObjectPackage("Engine", "Sound", {"Boom"})));
	ASSERT_NE(Linker->Reader, nullptr);
	Linker.reset(); // leak and double-free checkers watch this
}

TEST_F(LinkerTest, ReadsTablesOfAPackage)
{
	FPackageDesc Desc = NewPackage();
	const int32_t Group = AddGroup(Desc, "Walls");
	// References count exports from 1 while the tables count from 0: the group is the first
	// export, so Brick is Exports(1) and DataOffsets[1].
	const int32_t Texture = AddObject(Desc, "Engine", "Texture", "Brick", Group);
	Desc.ExportAt(Texture).PackageIndex = -300; // a 4-byte INT, not an index
	FPackageLayout Layout;
	auto Linker = Files.Open(Build(Desc, &Layout));

	EXPECT_EQ(Linker->IsLoading, 1);
	EXPECT_EQ(Linker->IsPersistent, 1);
	EXPECT_EQ(Linker->Version, 69);
	EXPECT_EQ(Linker->Summary.Tag, 0x9E2A83C1u);
	ASSERT_EQ(Linker->Names.Num(), (INT)Desc.Names.size());
	for (size_t i = 0; i < Desc.Names.size(); i++)
		EXPECT_EQ(Text(Linker->Names(i)), i == 0 ? "None" : Desc.Names[i].Text);
	ASSERT_EQ(Linker->Imports.Num(), (INT)Desc.Imports.size());
	for (size_t i = 0; i < Desc.Imports.size(); i++)
	{
		const FImportRecord& Import = Linker->Imports(i);
		// The file stores name indices, but the records hold the names they stand for, so each is
		// compared through the linker's own name table.
		EXPECT_EQ(Import.ClassPackageName, Linker->Names(Desc.Imports[i].ClassPackage));
		EXPECT_EQ(Import.ClassName, Linker->Names(Desc.Imports[i].ClassName));
		EXPECT_EQ(Import.PackageIndex, Desc.Imports[i].PackageIndex);
		EXPECT_EQ(Import.ObjectName, Linker->Names(Desc.Imports[i].ObjectName));
	}
	ASSERT_EQ(Linker->Exports.Num(), 2);
	const FExportRecord& Brick = Linker->Exports(1);
	EXPECT_EQ(Brick.ClassIndex, Desc.ExportAt(Texture).ClassIndex);
	// This points far past the import table and is still kept as stored: loading does not check
	// object references in the records, although it does check their name indices.
	EXPECT_EQ(Brick.PackageIndex, -300);
	EXPECT_EQ(Text(Brick.ObjectName), "Brick");
	EXPECT_EQ(Brick.ObjectFlags, GResourceFlags);
	EXPECT_EQ(Brick.DataSize, (INT)Desc.ExportAt(Texture).Data.size());
	EXPECT_EQ(Brick.DataOffset, (INT)Layout.DataOffsets[1]);
	// Left after the export table, which is the last section here.
	EXPECT_EQ(Linker->Tell(), (INT)Layout.FileSize);
}

TEST_F(LinkerTest, EmptyPackageOpensWithoutSeeking)
{
	FPackageDesc Desc = NewPackage();
	// With no names and no sections all three counts are 0. The position must then still be the
	// end of the summary, which a seek to any table would have changed.
	Desc.Names.clear();
	Desc.Order = {};
	FPackageLayout Layout;
	auto Linker = Files.Open(Build(Desc, &Layout));
	EXPECT_EQ(Linker->Names.Num() + Linker->Imports.Num() + Linker->Exports.Num(), 0);
	EXPECT_EQ(Linker->Tell(), (INT)Layout.SummarySize);
}

TEST_F(LinkerTest, SummaryBeforeVersion68TakesLastGuidOfHistory)
{
	FPackageDesc Desc = NewPackage(67);
	Desc.Licensee = 5;
	Desc.GuidHistory = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
	AddObject(Desc, "Engine", "Texture", "Wall");
	const std::string Path = Files.Save(Build(Desc));

	// The summary reader returns to the end of the summary after the history.
	FArchive* Reader = GFileManager->CreateFileReader(Widen(Path).c_str(), 0, &GNull);
	ASSERT_NE(Reader, nullptr);
	FPackageSummary Summary;
	*Reader << Summary;
	// The 36 bytes that both summary forms share, then 4 bytes each for the count and the offset
	// of the GUID history.
	EXPECT_EQ(Reader->Tell(), 44);
	delete Reader;
	// The file version is the low 16 bits and the licensee the high ones: 67 with licensee 5 is
	// stored as 327747, and the linker's Version is 67 alone.
	EXPECT_EQ(Summary.FileVersion, 67 | (5 << 16));
	EXPECT_EQ(Summary.Guid.A, 9u);
	EXPECT_EQ(Summary.Guid.D, 12u);
	// This form stores no revision list, so the reader makes one entry from the summary's own
	// export and name counts.
	ASSERT_EQ(Summary.Revisions.Num(), 1);
	EXPECT_EQ(Summary.Revisions(0).ExportCount, 1);
	EXPECT_EQ(Summary.Revisions(0).NameCount, (INT)Desc.Names.size());

	auto Linker = OpenPackage(Path);
	EXPECT_EQ(Linker->Version, 67);
	EXPECT_EQ(Linker->Exports.Num(), 1);
}

TEST_F(LinkerTest, SummaryWithoutGuidHistoryKeepsGuidZero)
{
	// A negative count must act like 0: no history entry is read, the GUID stays zero, and the one
	// revision made from the counts is still there.
	for (int32_t Count : {0, -2})
	{
		FPackageDesc Desc = NewPackage(66);
		Desc.Override.GuidHistoryCount = Count;
		auto Linker = Files.Open(Build(Desc));
		EXPECT_EQ(Linker->Summary.Guid.A, 0u) << Count;
		EXPECT_EQ(Linker->Summary.Revisions.Num(), 1) << Count;
	}
}

TEST_F(LinkerTest, SummaryFromVersion68HoldsGuidAndRevisions)
{
	FPackageDesc Desc = NewPackage(68);
	Desc.Guid = {0xA1, 0xB2, 0xC3, 0xD4};
	Desc.Revisions = {{3, 30}, {4, 40}};
	const std::string Path = Files.Save(Build(Desc));
	FArchive* Reader = GFileManager->CreateFileReader(Widen(Path).c_str(), 0, &GNull);
	ASSERT_NE(Reader, nullptr);
	FPackageSummary Summary;
	*Reader << Summary;
	// Shared part, GUID, revision count, then two revisions of 8 bytes each: 72 bytes in all.
	EXPECT_EQ(Reader->Tell(), 36 + 16 + 4 + 2 * 8);
	delete Reader;
	EXPECT_EQ(Summary.Guid.A, 0xA1u);
	EXPECT_EQ(Summary.Guid.D, 0xD4u);
	ASSERT_EQ(Summary.Revisions.Num(), 2);
	EXPECT_EQ(Summary.Revisions(1).ExportCount, 4);
	EXPECT_EQ(Summary.Revisions(1).NameCount, 40);
}

TEST_F(LinkerTest, RevisionsAreCappedAt64AndNegativeGivesNone)
{
	FPackageDesc Desc = NewPackage();
	// Each entry carries its own position, so the checks below show that the first 64 are kept and
	// not the last: entry 63 holds 63 and 1063.
	for (int32_t i = 0; i < 100; i++)
		Desc.Revisions.push_back({i, 1000 + i});
	auto Linker = Files.Open(Build(Desc));
	ASSERT_EQ(Linker->Summary.Revisions.Num(), 64);
	EXPECT_EQ(Linker->Summary.Revisions(63).ExportCount, 63);
	EXPECT_EQ(Linker->Summary.Revisions(63).NameCount, 1063);

	FPackageDesc Negative = NewPackage();
	Negative.Override.RevisionCount = -5;
	auto Other = Files.Open(Build(Negative));
	EXPECT_EQ(Other->Summary.Revisions.Num(), 0);
	// The one name is still read, so a negative revision count does not stop the rest of the load.
	EXPECT_EQ(Other->Names.Num(), 1);
}

TEST_F(LinkerTest, NameEntriesInBothForms)
{
	// Up to version 63 a name is text ended by a NUL, from 64 on it is text with a count in front;
	// 63 and 64 test both sides of the change.
	for (uint32_t Version : {60u, 63u, 64u, 69u})
	{
		FPackageDesc Desc = NewPackage(Version);
		Desc.AddName("Wall");
		Desc.AddName("Caf\xE9");
		// The longest name allowed: 127 characters and the NUL fill 128.
		Desc.AddName(std::string(127, 'n'));
		auto Linker = Files.Open(Build(Desc));
		ASSERT_EQ(Linker->Names.Num(), 4) << Version;
		EXPECT_EQ(Text(Linker->Names(1)), "Wall") << Version;
		// A byte above 0x7F must widen without its sign; as a signed char it would come out as
		// 0xFFE9.
		EXPECT_EQ(Linker->Names(2).GetText()[3], (TCHAR)0xE9) << Version;
		EXPECT_EQ(Text(Linker->Names(3)), std::string(127, 'n')) << Version;
	}
}

TEST_F(LinkerTest, SixteenBitNameText)
{
	FPackageDesc Desc = NewPackage();
	// The last character does not fit in 8 bits, so losing the high byte anywhere on the way would
	// show. A negative count marks this form in the file.
	AddRawName(Desc, FByteWriter().String16(u"Gr\u00FCn\u0416").Bytes);
	auto Linker = Files.Open(Build(Desc));
	const TCHAR* Name = Linker->Names(1).GetText();
	EXPECT_EQ(std::u16string(Name), u"Gr\u00FCn\u0416");
}

TEST_F(LinkerTest, SameTextInOtherCaseGivesEqualNames)
{
	FPackageDesc Desc = NewPackage();
	Desc.AddName("BrickWall");
	Desc.AddName("BRICKWALL");
	auto Linker = Files.Open(Build(Desc));
	// Names compare without regard to case, so two table entries may be one name. Which spelling
	// GetText returns is left open here.
	EXPECT_EQ(Linker->Names(1), Linker->Names(2));
}

TEST_F(LinkerTest, EmptyNameTextsGiveNone)
{
	FPackageDesc Desc = NewPackage();
	Desc.AddName("");                                                  // count 0
	AddRawName(Desc, FByteWriter().StringRaw(1, {0}).Bytes);  // count 1, just the NUL
	Desc.AddName("Kept");
	auto Linker = Files.Open(Build(Desc));
	EXPECT_EQ(Linker->Names(1), HN_None);
	EXPECT_EQ(Linker->Names(2), HN_None);
	EXPECT_EQ(Text(Linker->Names(3)), "Kept");

	// In the terminated form an empty name is a lone NUL, and it has to give None as well.
	FPackageDesc Old = NewPackage(63);
	Old.AddName("");
	auto OldLinker = Files.Open(Build(Old));
	EXPECT_EQ(OldLinker->Names(1), HN_None);
}

TEST_F(LinkerTest, CountedNameLimits)
{
	struct FCase
	{
		int32_t Count;
		FBytes Characters;
		std::string Message;
		std::string Name;
	};
	// The count includes the NUL, so 127 characters are stored with a count of 128, which is the
	// limit.
	const FBytes Name127 = [] { FBytes B(127, 'a'); B.push_back(0); return B; }();
	const FCase Cases[] = {
		{128, Name127, "", std::string(127, 'a')},
		{129, FBytes(129, 'a'), "String size overflowed 129/128", ""},
		{-129, FBytes(258, 'a'), "String size overflowed 129/128", ""},
		// 128 characters without NUL: the string reader ends the text at its
		// last character, so the name keeps 127.
		{128, FBytes(128, 'b'), "", std::string(127, 'b')},
	};
	// A negative count means 16-bit characters: -129 stands for 129 of them, 258 bytes, and the
	// message gives the size without its sign.
	for (const FCase& Case : Cases)
	{
		FPackageDesc Desc = NewPackage(64);
		AddRawName(Desc, FByteWriter().StringRaw(Case.Count, Case.Characters).Bytes);
		const FBytes Bytes = Build(Desc);
		EXPECT_EQ(Files.OpenMessage(Bytes), Case.Message) << Case.Count;
		if (Case.Message.empty())
		{
			EXPECT_EQ(Text(Files.Open(Bytes)->Names(1)), Case.Name);
		}
	}
}

TEST_F(LinkerTest, TheStringLimitIsResetAfterEachName)
{
	FPackageDesc Desc = NewPackage();
	auto Linker = Files.Open(Build(Desc));
	// The limit of 128 holds only while a name is read; left set, it would also apply to later
	// strings read through this linker.
	EXPECT_EQ(Linker->StringLimit, 0);
	// A failed name leaves no limit behind either.
	AddRawName(Desc, FByteWriter().StringRaw(500, FBytes(500, 'x')).Bytes);
	// LoadTables is called on a linker made here, since its state has to be looked at after the
	// exception.
	FLinkerLoad Failed;
	const std::string Path = Files.Save(Build(Desc));
	EXPECT_EQ(ThrownMessage([&] { Failed.LoadTables(Widen(Path).c_str()); }), "String size overflowed 500/128");
	EXPECT_EQ(Failed.StringLimit, 0);
}

TEST_F(LinkerTest, TerminatedNameRunLongerThanTheBufferIsRefused)
{
	FPackageDesc Desc = NewPackage(63);
	AddRawName(Desc, FByteWriter().CString(std::string(127, 'c')).Bytes);
	EXPECT_EQ(Text(Files.Open(Build(Desc))->Names(1)), std::string(127, 'c'));

	FPackageDesc Long = NewPackage(63);
	AddRawName(Long, FByteWriter().CString(std::string(128, 'c')).Bytes);
	// One character more than fits with the NUL.
	EXPECT_EQ(Files.OpenMessage(Build(Long)), "Name too long 128/127");

	FPackageDesc Huge = NewPackage(63);
	// 5000 characters give the same message as 128, so reading stops at the first character too
	// many and does not search on for a NUL.
	AddRawName(Huge, FByteWriter().Fill(5000, 'd').Bytes);
	EXPECT_EQ(Files.OpenMessage(Build(Huge)), "Name too long 128/127");
}

TEST_F(LinkerTest, ObjectReferencesAreCheckedAgainstTheTables)
{
	struct FCase
	{
		int32_t Index;
		bool bNull;
		std::string Message;
	};
	// Index n above 0 means export n - 1, and -n means import n - 1, so 4 is reported as 3 of 3
	// and -3 as 2 of 2. INT_MIN must become 2147483647, which works as -(Index + 1); negating it
	// first would overflow.
	const FCase Cases[] = {
		{0, true, ""},
		{1, false, ""},
		{3, false, ""}, // the last export
		{4, false, "Invalid Export index 3/3"},
		{1 << 30, false, "Invalid Export index 1073741823/3"},
		{-1, false, ""},
		{-2, false, ""}, // the last import
		{-3, false, "Invalid Import index 2/2"},
		{INT_MIN, false, "Invalid Import index 2147483647/2"},
	};
	FByteWriter Data;
	// Compact indices differ in length, so the start of each is noted. Seeking there before each
	// read keeps a refused case from shifting the next one.
	std::vector<size_t> Offsets;
	for (const FCase& Case : Cases)
	{
		Offsets.push_back(Data.Tell());
		Data.Index(Case.Index);
	}
	auto Linker = OpenAtData(WithData(Data.Bytes));
	const INT Base = Linker->Exports(0).DataOffset;
	for (size_t i = 0; i < Offsets.size(); i++)
	{
		Linker->Seek(Base + (INT)Offsets[i]);
		FObjectRef Ref;
		Ref.Object = &Offsets; // must be overwritten on success
		EXPECT_EQ(ThrownMessage([&] { *Linker << Ref; }), Cases[i].Message) << Cases[i].Index;
		if (Cases[i].Message.empty())
		{
			EXPECT_EQ(Ref.IsNull(), Cases[i].bNull) << Cases[i].Index;
		}
	}
}

TEST_F(LinkerTest, NameReferencesAreCheckedAgainstTheNameTable)
{
	FPackageDesc Desc = WithData({});
	// The count is taken once WithData has added its names; filling in the data afterwards adds
	// none, so Count stays the first index out of range.
	const int32_t Count = (int32_t)Desc.Names.size();
	const int32_t Indices[] = {0, Count - 1, Count, -1};
	FByteWriter Data;
	for (int32_t Index : Indices)
		Data.Index(Index);
	Desc.Exports[0].Data = Data.Bytes;
	auto Linker = OpenAtData(Desc);
	FName Name(TEXT("Untouched"));
	*Linker << Name;
	EXPECT_EQ(Name, HN_None);
	*Linker << Name;
	EXPECT_EQ(Text(Name), Desc.Names.back().Text);
	const std::string N = std::to_string(Count);
	// The four indices are read in a row without a seek, so this also needs a refused index to be
	// consumed: otherwise the next read would meet Count again and not -1.
	EXPECT_EQ(ThrownMessage([&] { *Linker << Name; }), "Bad name index " + N + "/" + N);
	EXPECT_EQ(ThrownMessage([&] { *Linker << Name; }), "Bad name index -1/" + N);
}

TEST_F(LinkerTest, TableReferencesInRecordsAreChecked)
{
	FPackageDesc Desc = NewPackage();
	AddObject(Desc, "Engine", "Sound", "Boom");
	// The index is wrong in an import record, not in object data, so the package must already be
	// refused while the tables load.
	Desc.Imports[0].ObjectName = 99;
	EXPECT_EQ(Files.OpenMessage(Build(Desc)), "Bad name index 99/" + std::to_string(Desc.Names.size()));
}

TEST_F(LinkerTest, SummaryCountsOfTheLimitAreAccepted)
{
	FPackageDesc Desc = NewPackage();
	FExportDesc Record;
	Record.ClassIndex = -1;
	Record.ObjectName = Desc.Name("Many");
	// One import with name index 0 throughout gives the class index -1 of the records something to
	// refer to.
	Desc.Imports.push_back({0, 0, 0, 0});
	Desc.Exports.assign(100000, Record);
	// A value in the last record alone proves that the table was read through to its end. The
	// records have no data, hence the offset of 0 below.
	Desc.Exports.back().SuperIndex = 7;
	auto Linker = Files.Open(Build(Desc));
	ASSERT_EQ(Linker->Exports.Num(), 100000);
	EXPECT_EQ(Linker->Exports(99999).SuperIndex, 7);
	EXPECT_EQ(Linker->Exports(99999).DataOffset, 0);
}

TEST_F(LinkerTest, LargeCountsInASmallFileEndAtTheEndOfTheFile)
{
	// The order matches the meaning of Which in CountOverride.
	const ESection Sections[] = {SEC_Imports, SEC_Exports, SEC_Names};
	for (int Which = 0; Which < 3; Which++)
	{
		FPackageDesc Desc = NewPackage();
		AddObject(Desc, "Engine", "Sound", "Boom");
		Desc.Order = {SEC_Names, SEC_Data, SEC_Imports, SEC_Exports};
		// The section under test is moved to the end of the file. Anywhere else its extra records
		// would be read from the bytes of the next section, and the failure could be a different
		// one.
		Desc.Order.erase(std::find(Desc.Order.begin(), Desc.Order.end(), Sections[Which]));
		Desc.Order.push_back(Sections[Which]);
		Desc.Override = CountOverride(Which, 100000);
		const std::string Message = Files.OpenMessage(Build(Desc));
		// Searching backwards from position 0 can match only at the start, so this tests for a
		// prefix; the rest of the message is left open.
		EXPECT_EQ(Message.rfind("ReadFile beyond EOF", 0), 0u) << Which << ": " << Message;
	}
}

TEST_F(LinkerTest, SummaryCountsOutOfRangeAreRefused)
{
	FPackageDesc Desc = NewPackage();
	AddObject(Desc, "Engine", "Sound", "Boom"); // 2 imports, 1 export
	const std::string Names = std::to_string(Desc.Names.size());
	// The message lists imports, exports and names in that order. The accepted range is 0 to
	// 100000, so each count is tried with 100001 and with a negative value.
	const struct
	{
		int Which;
		int32_t Value;
		std::string Message;
	} Cases[] = {
		{0, 100001, "Package summary error 100001/1/" + Names},
		{0, -1, "Package summary error -1/1/" + Names},
		{1, 100001, "Package summary error 2/100001/" + Names},
		{1, -1, "Package summary error 2/-1/" + Names},
		{2, 100001, "Package summary error 2/1/100001"},
		{2, INT_MIN, "Package summary error 2/1/-2147483648"},
	};
	for (const auto& Case : Cases)
	{
		Desc.Override = CountOverride(Case.Which, Case.Value);
		EXPECT_EQ(Files.OpenMessage(Build(Desc)), Case.Message);
	}
}

TEST_F(LinkerTest, WrongTagIsRefusedBeforeTheCounts)
{
	FPackageDesc Desc = NewPackage();
	Desc.Override.Tag = 0x12345678;
	// Both tags are printed as signed numbers: 0x12345678 is 305419896, and the expected
	// 0x9E2A83C1 comes out as -1641380927.
	EXPECT_EQ(Files.OpenMessage(Build(Desc)), "Package tag mismatch 305419896/-1641380927");
	Desc.Override.NameCount = -1;
	// With a bad count as well, the message is still the one about the tag, so the tag has to be
	// checked first.
	EXPECT_EQ(Files.OpenMessage(Build(Desc)), "Package tag mismatch 305419896/-1641380927");
}

TEST_F(LinkerTest, MissingFileIsRefused)
{
	FTempFolder Folder;
	const std::u16string Path = Widen(Folder / "Absent.u");
	FLinkerLoad Linker;
	EXPECT_TRUE(SaysWhyItCannotBeRead(ThrownMessage([&] { Linker.LoadTables(Path.c_str()); })));
	// The name is stored before the file is opened, so it is there after a failure too.
	EXPECT_EQ(std::u16string(*Linker.Filename), Path);
	EXPECT_EQ(Linker.Reader, nullptr);
}

TEST_F(LinkerTest, TruncatedPackagesEndInAReaderMessage)
{
	for (uint32_t Version : {63u, 69u})
	{
		FPackageDesc Desc = MakeCodePackage("Pack", {"Alpha", "Beta"}, Version);
		const FBytes Bytes = Build(Desc);
		// The whole package has to load first, or the failures below would say nothing about the
		// cut.
		ASSERT_EQ(Files.OpenMessage(Bytes), "");
		// Every shorter length must fail, which needs a table at the end of the file: a cut
		// through object data at the end would go unnoticed, as loading does not read it.
		for (size_t Length = 0; Length < Bytes.size(); Length++)
		{
			const std::string Message = Files.OpenMessage(Truncate(Bytes, Length));
			// A cut shows either in a read past the end or in a seek to a table that now starts
			// beyond it; the assertion is the second case.
			const bool bReaderMessage = Message.rfind("ReadFile", 0) == 0 || Message == "Assertion failed: InPos <= Size [Core/Inc/FFileManagerWindows line=52]";
			EXPECT_TRUE(bReaderMessage) << Version << " cut at " << Length << ": " << Message;
		}
	}
}

// The summary alone: what an index of installed packages reads of each.
TEST_F(LinkerTest, SummaryAloneGivesTheGuidOfEitherForm)
{
	FPackageDesc Current = NewPackage(69);
	Current.Guid = {0xA1, 0xB2, 0xC3, 0xD4};
	FPackageDesc Old = NewPackage(63);
	Old.GuidHistory = {{1, 2, 3, 4}, {9, 10, 11, 12}};
	for (const FPackageDesc* Desc : {&Current, &Old})
	{
		const std::string Path = Files.Save(Build(*Desc));
		FPackageSummary Summary;
		ASSERT_EQ(ThrownMessage([&] { appLoadPackageSummary(Widen(Path).c_str(), Summary); }), "");
		// An empty history means the current form with its single GUID; otherwise the last entry
		// of the history counts.
		const FGuid& Expected = Desc->GuidHistory.empty() ? Desc->Guid : Desc->GuidHistory.back();
		EXPECT_EQ(Summary.Guid.A, Expected.A) << Desc->Version;
		EXPECT_EQ(Summary.Guid.D, Expected.D) << Desc->Version;
	}

	// What LoadTables refuses in the summary, this refuses too; the tables
	// themselves are not read.
	FPackageDesc WrongTag = NewPackage();
	WrongTag.Override.Tag = 0x12345678;
	FPackageDesc BadTables = NewPackage();
	// An export table at 1 GiB would fail at once if anything tried to read it.
	BadTables.Override.ExportOffset = 1 << 30;
	BadTables.Override.ExportCount = 5;
	FPackageSummary Summary;
	EXPECT_EQ(ThrownMessage([&] { appLoadPackageSummary(Widen(Files.Save(Build(WrongTag))).c_str(), Summary); }), "Package tag mismatch 305419896/-1641380927");
	EXPECT_EQ(ThrownMessage([&] { appLoadPackageSummary(Widen(Files.Save(Build(BadTables))).c_str(), Summary); }), "");
	// 20 bytes end inside the 36 that every summary has.
	EXPECT_EQ(ThrownMessage([&] { appLoadPackageSummary(Widen(Files.Save(Truncate(Build(Current), 20))).c_str(), Summary); }).rfind("ReadFile", 0), 0u);
	FTempFolder Folder;
	EXPECT_TRUE(SaysWhyItCannotBeRead(ThrownMessage([&] { appLoadPackageSummary(Widen(Folder / "Absent.u").c_str(), Summary); })));
}

TEST_F(LinkerTest, ExportWithoutDataHasNoOffset)
{
	FPackageDesc Desc = NewPackage();
	const int32_t Class = Desc.ImportClass("Engine", "Texture");
	// A record with data size 0 has no offset field at all, so it is shorter. A reader that took
	// an offset regardless would misread the record of "Full" after it.
	Desc.Export(Class, 0, 0, "Empty", GResourceFlags, {});
	Desc.Export(Class, 0, 0, "Full", GResourceFlags, NoneTag(Desc));
	FPackageLayout Layout;
	auto Linker = Files.Open(Build(Desc, &Layout));
	EXPECT_EQ(Linker->Exports(0).DataSize, 0);
	EXPECT_EQ(Linker->Exports(0).DataOffset, 0);
	EXPECT_EQ(Text(Linker->Exports(1).ObjectName), "Full");
	EXPECT_EQ(Linker->Exports(1).DataOffset, (INT)Layout.DataOffsets[1]);
}

TEST_F(LinkerTest, PropertyTagForms)
{
	FPackageDesc Desc = WithData({});
	const int32_t Prop = Desc.Name("Prop");
	// The cases write this index as one byte, which is a valid compact index only below 64; the
	// name table has to stay that small. The same holds for Prop, counted as 1 byte in the last
	// check.
	const int32_t Vector = Desc.Name("Vector");
	// The info byte holds the type in bits 0 to 3, a size code in bits 4 to 6 and the array flag
	// in bit 7. 0xA2 is type 2, code 2 (4 bytes), with an array index. Codes 0 to 4 mean 1, 2, 4,
	// 12 and 16 bytes; 5, 6 and 7 are followed by the size in 1, 2 or 4 bytes. For a bool (type
	// 3), bit 7 is the value itself.
	const struct
	{
		const char* What;
		FBytes Tail; // after the name index
		BYTE Type;
		INT Size;
		INT ArrayIndex;
		int32_t StructName;
	} Cases[] = {
		{"bool with bit 7: no array index", {0x83}, 3, 1, 0, 0},
		{"int with array bit", {0xA2, 0x05}, 2, 4, 5, 0},
		{"size code 0", {0x01}, 1, 1, 0, 0},
		{"size code 1", {0x1D}, 13, 2, 0, 0},
		{"size code 3", {0x3B}, 11, 12, 0, 0},
		{"size code 4", {0x4C}, 12, 16, 0, 0},
		{"size code 5", {0x59, 0xC8}, 9, 200, 0, 0},
		{"size code 6", {0x6D, 0x02, 0x01}, 13, 0x0102, 0, 0},
		{"size code 7", {0x79, 0x70, 0x11, 0x01, 0x00}, 9, 70000, 0, 0},
		{"two-byte array index", {0xA2, 0x81, 0x02}, 2, 4, 258, 0},
		{"four-byte array index", {0xA2, 0xC1, 0x02, 0x03, 0x04}, 2, 4, 0x01020304, 0},
		{"struct", {0x3A, (uint8_t)Vector}, 10, 12, 0, Vector},
		{"struct with size byte and array index", {0xDA, (uint8_t)Vector, 0x20, 0x07}, 10, 0x20, 7, Vector},
	};
	FByteWriter Data;
	std::vector<size_t> Offsets;
	for (const auto& Case : Cases)
	{
		Offsets.push_back(Data.Tell());
		// The extra byte lies where the value would start, and the tag reader must stop in front
		// of it.
		Data.Index(Prop).Raw(Case.Tail).Byte(0xEE);
	}
	Desc.Exports[0].Data = Data.Bytes;
	auto Linker = OpenAtData(Desc);
	const INT Base = Linker->Exports(0).DataOffset;
	for (size_t i = 0; i < Offsets.size(); i++)
	{
		const auto& Case = Cases[i];
		Linker->Seek(Base + (INT)Offsets[i]);
		FPropertyTagRecord Tag;
		*Linker << Tag;
		EXPECT_EQ(Text(Tag.Name), "Prop") << Case.What;
		EXPECT_EQ(Tag.Info, Case.Tail[0]) << Case.What;
		EXPECT_EQ(Tag.Type, Case.Type) << Case.What;
		EXPECT_EQ(Tag.Size, Case.Size) << Case.What;
		EXPECT_EQ(Tag.ArrayIndex, Case.ArrayIndex) << Case.What;
		EXPECT_EQ(Tag.StructName, Case.StructName ? Linker->Names(Case.StructName) : FName()) << Case.What;
		// In the last case the tail is info, struct name, size and array index, in that order, so
		// the tag takes 5 bytes with its name.
		EXPECT_EQ(Linker->Tell(), Base + (INT)(Offsets[i] + 1 + Case.Tail.size())) << Case.What;
	}
}

TEST_F(LinkerTest, NoneTagLeavesTheOtherFields)
{
	// Name index 0 ends a property list and is the whole tag: one byte, with nothing after it to
	// be read.
	auto Linker = OpenAtData(WithData({0x00, 0xEE}));
	FPropertyTagRecord Tag;
	Tag.Name = FName(TEXT("Earlier"));
	Tag.Type = 9;
	Tag.Info = 0x59;
	Tag.Size = 77;
	Tag.ArrayIndex = 5;
	Tag.StructName = FName(TEXT("Vector"));
	const INT Start = Linker->Tell();
	*Linker << Tag;
	EXPECT_EQ(Tag.Name, HN_None);
	// Nothing but the name is written, so code that reads tags in a loop must test Name first; the
	// other fields still describe the tag before.
	EXPECT_EQ(Tag.Type, 9);
	EXPECT_EQ(Tag.Info, 0x59);
	EXPECT_EQ(Tag.Size, 77);
	EXPECT_EQ(Tag.ArrayIndex, 5);
	EXPECT_EQ(Tag.StructName, FName(TEXT("Vector")));
	EXPECT_EQ(Linker->Tell(), Start + 1);
}

TEST_F(LinkerTest, NameAndDependencyLists)
{
	FPackageDesc Desc = WithData({});
	FByteWriter Data;
	// A name list is a count followed by name indices. The dependency list starts right after it,
	// so it also relies on the first list being read to its exact end.
	Data.Index(3).Index(Desc.Name("Holder")).Index(0).Index(Desc.Name("Third"));
	// Two entries, each a compact object reference and two 4-byte numbers: export 2 with -7 and
	// 0x10000, then no object with 1 and 2.
	Data.Index(2).Index(2).Int(-7).Int(0x10000).Index(0).Int(1).Int(2);
	Desc.Exports[0].Data = Data.Bytes;
	auto Linker = OpenAtData(Desc);
	TArray<FName> Names;
	*Linker << Names;
	ASSERT_EQ(Names.Num(), 3);
	EXPECT_EQ(Text(Names(0)), "Holder");
	EXPECT_EQ(Names(1), HN_None);
	EXPECT_EQ(Text(Names(2)), "Third");
	TArray<FDependencyRecord> Dependencies;
	*Linker << Dependencies;
	ASSERT_EQ(Dependencies.Num(), 2);
	EXPECT_FALSE(Dependencies(0).Object.IsNull());
	EXPECT_EQ(Dependencies(0).ValueA, -7);
	EXPECT_EQ(Dependencies(0).ValueB, 0x10000);
	EXPECT_TRUE(Dependencies(1).Object.IsNull());
	EXPECT_EQ(Dependencies(1).ValueB, 2);
}

TEST_F(LinkerTest, ListCountsThatCannotFitAreRefused)
{
	for (int32_t Count : {-1, INT_MIN, 1000000, INT_MAX})
	{
		auto Linker = OpenAtData(WithData(FByteWriter().Index(Count).Index(0).Bytes));
		const INT Start = Linker->Tell();
		TArray<FName> Names;
		EXPECT_NE(ThrownMessage([&] { *Linker << Names; }), "") << Count;
		// A count of 1000000 or INT_MAX must not reserve memory before the data proves it; the
		// small capacity shows that it did not.
		EXPECT_LE(Names.GetCapacity(), 64) << Count;
		// The same bytes serve as a dependency list, so the count is read again from the start.
		Linker->Seek(Start);
		TArray<FDependencyRecord> Dependencies;
		EXPECT_NE(ThrownMessage([&] { *Linker << Dependencies; }), "") << Count;
		EXPECT_LE(Dependencies.GetCapacity(), 64) << Count;
	}
}

TEST_F(LinkerTest, DependencyWithABadObjectIsRefused)
{
	// References inside list entries get the same check as single ones: -5 is import 4, and the
	// package has 2.
	auto Linker = OpenAtData(WithData(FByteWriter().Index(1).Index(-5).Int(0).Int(0).Bytes));
	TArray<FDependencyRecord> Dependencies;
	EXPECT_EQ(ThrownMessage([&] { *Linker << Dependencies; }), "Invalid Import index 4/2");
}

TEST_F(LinkerTest, GuidReader)
{
	// Four different values show the order of the parts, and the last one uses all 32 bits.
	auto Linker = OpenAtData(WithData(FByteWriter().Guid({0x11111111, 0x22, 0x33, 0xFFFFFFFF}).Bytes));
	FPackageGuid Guid;
	*Linker << Guid;
	EXPECT_EQ(Guid.A, 0x11111111u);
	EXPECT_EQ(Guid.B, 0x22u);
	EXPECT_EQ(Guid.C, 0x33u);
	EXPECT_EQ(Guid.D, 0xFFFFFFFFu);
}

TEST_F(LinkerTest, TablesStayUsableAfterTheFileIsClosed)
{
	auto Linker = Files.Open(Build(MakeObjectPackage("Engine", "Music", {"Theme", "Credits"})));
	// Only the file goes; summary, names, imports and exports are the linker's own and stay valid.
	Linker->CloseReader();
	EXPECT_EQ(Linker->Reader, nullptr);
	EXPECT_EQ(Linker->Summary.ExportCount, 2);
	EXPECT_EQ(Linker->Summary.Revisions.Num(), 1);
	ASSERT_EQ(Linker->Exports.Num(), 2);
	EXPECT_EQ(Text(Linker->Exports(1).ObjectName), "Credits");
	// The class index is a negative import reference, which GetImport takes as it is.
	EXPECT_EQ(Text(Linker->GetImport(Linker->Exports(0).ClassIndex)->ObjectName), "Music");
}

TEST_F(LinkerTest, TableLookupsTreatBadIndicesAsNoEntry)
{
	// Same numbering as the object references, but these lookups return null where reading a
	// reference throws. An index with the sign of the other table is no entry either, and INT_MIN
	// must not overflow on the way.
	auto Linker = Files.Open(Build(WithData({})));
	EXPECT_EQ(Linker->GetExport(0), nullptr);
	EXPECT_EQ(Linker->GetExport(1), &Linker->Exports(0));
	EXPECT_EQ(Linker->GetExport(3), &Linker->Exports(2));
	EXPECT_EQ(Linker->GetExport(4), nullptr);
	EXPECT_EQ(Linker->GetExport(-1), nullptr);
	EXPECT_EQ(Linker->GetExport(INT_MIN), nullptr);
	EXPECT_EQ(Linker->GetImport(0), nullptr);
	EXPECT_EQ(Linker->GetImport(-1), &Linker->Imports(0));
	EXPECT_EQ(Linker->GetImport(-2), &Linker->Imports(1));
	EXPECT_EQ(Linker->GetImport(-3), nullptr);
	EXPECT_EQ(Linker->GetImport(1), nullptr);
	EXPECT_EQ(Linker->GetImport(INT_MIN), nullptr);
}

TEST_F(LinkerTest, ObjectDataStartsAfterTheStateFrameOfFlaggedObjects)
{
	// Node set: the frame ends with an offset; Node 0: it does not.
	for (int32_t Node : {0, 1})
	{
		FByteWriter Data;
		FStateFrame Frame;
		Frame.Node = Node;
		Frame.Offset = 300;
		WriteStateFrame(Data, Frame);
		// A marker right behind the frame: it reads back whole only if exactly the frame's length
		// was skipped.
		Data.Int(0x12345678);
		FPackageDesc Desc = WithData(Data.Bytes);
		Desc.Exports[0].ObjectFlags |= GStateFrameFlag;
		auto Linker = Files.Open(Build(Desc));
		Linker->SeekToObjectData(Linker->Exports(0));
		INT After = 0;
		*Linker << After;
		EXPECT_EQ(After, 0x12345678) << Node;

		// Unflagged, the same bytes are the object's own data.
		Linker->Exports(0).ObjectFlags &= ~RF_HasStack;
		Linker->SeekToObjectData(Linker->Exports(0));
		FStateFrameRecord Read;
		*Linker << Read;
		EXPECT_EQ(Read.Node.IsNull(), Node == 0);
		EXPECT_EQ(Read.ProbeMask, ~0ull);
		// Without a node the file holds no offset, and the reader gives -1 for it.
		EXPECT_EQ(Read.Offset, Node ? 300 : -1);
	}
}

TEST_F(LinkerTest, ClassHeaderRowsDependOnTheVersion)
{
	// The class header changes its layout between 61 and 62, so the same class is read on both
	// sides of the change and in the current version.
	for (uint32_t Version : {61u, 62u, 69u})
	{
		FPackageDesc Desc = NewPackage();
		Desc.Version = Version;
		FClassData Class = NewClassData(Desc, "OwnPack");
		Class.Script = SampleScript(Desc);
		Class.Dependencies = {{0, 1, 2}};
		Class.PackageImports.push_back(Desc.Name("Second"));
		Class.DefaultProperties = FPropertyWriter(Desc).Int("Count", 7).End().Bytes();
		AddClass(Desc, "Thing", Desc.ImportClass("Core", "Object"), Class);
		auto Linker = Files.Open(Build(Desc));
		const FExportRecord& Export = Linker->Exports(Linker->Exports.Num() - 1);
		Linker->SeekToObjectData(Export);
		FStructHeaderRecord Code;
		*Linker << Code;
		// The walk is needed for its effect as well: it moves the linker past the script to the
		// class header. Its result must agree with the size the header gave.
		EXPECT_EQ(appWalkScript(*Linker, Code.ScriptSize), Code.ScriptSize) << Version;
		FClassHeaderRecord Header;
		*Linker << Header;
		// NewClassData puts in two entries, the first being the class's own package; the one added
		// above comes third.
		ASSERT_EQ(Header.PackageImports.Num(), 3) << Version;
		EXPECT_EQ(Text(Header.PackageImports(0)), "OwnPack");
		EXPECT_EQ(Text(Header.PackageImports(2)), "Second");
		EXPECT_EQ(Header.Dependencies.Num(), 1);
		FPropertyTagRecord Tag;
		*Linker << Tag;
		EXPECT_EQ(Text(Tag.Name), "Count") << Version;
		// The value starts where the tag ended, so the current position is passed as its start;
		// skipping it leads to the closing None tag.
		appSkipPropertyValue(*Linker, Tag, Linker->Tell());
		*Linker << Tag;
		EXPECT_EQ(Tag.Name, HN_None) << Version;
		// Ending exactly at the end of the export's data shows that no field of the header was
		// missed or read twice in this version.
		EXPECT_EQ(Linker->Tell(), Export.DataOffset + Export.DataSize) << Version;
	}
}
