#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "TestEnvironment.h"

namespace
{

struct FHardcoded
{
	INT Index;
	const TCHAR* Text;
	DWORD Flags;
};

const FHardcoded GExpectedNames[] =
{
#define NAME(Index, Text, Flags) { Index, TEXT(#Text), Flags },
#include "UnNames.inc"
#undef NAME
};

// Catches what a fatal error logs while it is thrown to the test.
class FFatalErrorCatcher
{
public:
	FRecordingDevice Log;
	FFatalErrorCatcher() : SavedCritical(GCriticalError) { GCriticalError = 0; GLog->AddDevice(&Log); }
	~FFatalErrorCatcher() { GLog->RemoveDevice(&Log); GCriticalError = SavedCritical; }

private:
	BOOL SavedCritical;
};

// Restarts the table so that a test sees it exactly as start-up leaves it.
class FreshNameTable : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FName::StaticShutdown();
		FName::StaticInit();
	}
};

TEST(NameHash, WorkedValues)
{
	const struct { const char* Text; DWORD Hash; } Cases[] =
	{
		{ "None", 0x09AD2622 },
		{ "Core", 0xE17A603B },
		{ "Title", 0x31EBAB13 },
		{ "LevelInfo", 0xA0683A9D },
		{ "a", 0x5DBAD7F4 },
		{ "A", 0x5DBAD7F4 },
		{ "", 0 },
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(appStrHashNoCase(Widen(Case.Text).c_str()), Case.Hash) << Case.Text;
}

TEST(NameHash, FoldsOnlyAsciiLetters)
{
	EXPECT_EQ(appStrHashNoCase(TEXT("levelinfo")), appStrHashNoCase(TEXT("LEVELINFO")));
	// '@' + 0x20 is '`', '[' + 0x20 is '{': neither pair is a letter.
	EXPECT_NE(appStrHashNoCase(TEXT("@")), appStrHashNoCase(TEXT("`")));
	EXPECT_NE(appStrHashNoCase(TEXT("[")), appStrHashNoCase(TEXT("{")));
	EXPECT_NE(appStrHashNoCase(u"\u00C4"), appStrHashNoCase(u"\u00E4"));
}

TEST(NameHash, FeedsTheHighByteOfEachCharacter)
{
	// U+0141 and U+0041 share their low byte.
	EXPECT_NE(appStrHashNoCase(u"\u0141"), appStrHashNoCase(TEXT("A")));
}

TEST(Crc32Table, Entries)
{
	const struct { INT Index; DWORD Value; } Cases[] =
	{
		{ 0, 0 }, { 1, 0x04C11DB7 }, { 2, 0x09823B6E }, { 128, 0x690CE0EE }, { 255, 0xB1F740B4 },
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(GCrc32Table[Case.Index], Case.Value) << Case.Index;
}

TEST(NameTable, HardcodedConstants)
{
	const struct { EHardcodedName Name; INT Index; } Cases[] =
	{
		{ HN_None, 0 }, { HN_Core, 20 }, { HN_Engine, 21 }, { HN_Package, 674 }, { HN_Class, 677 },
		{ HN_Log, 760 }, { HN_Init, 762 }, { HN_Exit, 763 }, { HN_Title, 788 }, { HN_Progress, 793 },
		{ HN_ByteProperty, 1 }, { HN_FixedArrayProperty, 15 },
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(FName(Case.Name).GetIndex(), Case.Index);
	EXPECT_EQ(FName().GetIndex(), 0);
}

TEST_F(FreshNameTable, HoldsEveryHardcodedNameAtItsIndexWithItsFlags)
{
	ASSERT_EQ(FName::Entries.Count, 845);
	std::set<INT> Used;
	for (const FHardcoded& Name : GExpectedNames)
	{
		const FNameTableEntry* Entry = FName::GetEntry(Name.Index);
		ASSERT_NE(Entry, nullptr) << Name.Index;
		EXPECT_EQ(Entry->Index, Name.Index);
		EXPECT_EQ(Entry->Flags, Name.Flags) << Name.Index;
		EXPECT_EQ(Narrow(Entry->Text), Narrow(Name.Text));
		EXPECT_EQ(FName(Name.Text).GetIndex(), Name.Index) << Narrow(Name.Text);
		Used.insert(Name.Index);
	}
	EXPECT_EQ(Used.size(), 298u);
	for (INT i = 0; i < FName::Entries.Count; i++)
		EXPECT_TRUE(Used.count(i) || !FName::GetEntry(i)) << i;
	EXPECT_EQ(FName::Entries.Count, 845) << "looking up hardcoded names added entries";
}

TEST(NameTable, SampleFlags)
{
	const struct { INT Index; DWORD Flags; } Cases[] =
	{
		{ 0, 0x04000400 }, { 1, 0x04000000 }, { 23, 0x04000000 }, { 80, 0x04000400 }, { 100, 0x04000000 },
		{ 102, 0x04000400 }, { 150, 0x04000000 }, { 600, 0x04000400 }, { 740, 0x04000000 }, { 363, 0x04000000 },
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(FName::GetEntry(Case.Index)->Flags, Case.Flags) << Case.Index;
}

TEST(NameTable, GetEntryOfUnusedOrOutOfRangeIndexIsNull)
{
	EXPECT_EQ(FName::GetEntry(16), nullptr);
	EXPECT_EQ(FName::GetEntry(-1), nullptr);
	EXPECT_EQ(FName::GetEntry(FName::Entries.Count), nullptr);
}

TEST(NameTable, LookupIgnoresAsciiCaseAndKeepsRegisteredText)
{
	const struct { const char* Text; INT Index; const char* Stored; } Cases[] =
	{
		{ "core", 20, "Core" }, { "ENGINE", 21, "Engine" }, { "NONE", 0, "None" }, { "none", 0, "None" },
		{ "tItLe", 788, "Title" },
	};
	const INT Before = FName::Entries.Count;
	for (const auto& Case : Cases)
	{
		const FName Name(Widen(Case.Text).c_str());
		EXPECT_EQ(Name.GetIndex(), Case.Index) << Case.Text;
		EXPECT_EQ(Narrow(Name.GetText()), Case.Stored);
	}
	EXPECT_EQ(FName::Entries.Count, Before);
}

TEST(NameTable, EmptyTextIsNoneWithoutAddingAnything)
{
	const INT Before = FName::Entries.Count;
	EXPECT_EQ(FName(TEXT("")).GetIndex(), HN_None);
	EXPECT_EQ(FName::Entries.Count, Before);
}

TEST_F(FreshNameTable, NewNamesGetTheNextIndices)
{
	const FName First(TEXT("VellimorFirstNewName"));
	EXPECT_EQ(First.GetIndex(), 845);
	EXPECT_EQ(FName(TEXT("VellimorSecondNewName")).GetIndex(), 846);
	EXPECT_EQ(FName(TEXT("VELLIMORFIRSTNEWNAME")).GetIndex(), 845);
	EXPECT_EQ(FName::Entries.Count, 847);
	EXPECT_EQ(Narrow(First.GetText()), "VellimorFirstNewName");
	const FNameTableEntry* Entry = FName::GetEntry(845);
	EXPECT_EQ(Entry->Index, 845);
	EXPECT_EQ(Entry->Flags, 0u);
}

TEST(NameTable, NewNameIndexIsThePreviousLength)
{
	const INT Before = FName::Entries.Count;
	EXPECT_EQ(FName(TEXT("NameTestsAddedName")).GetIndex(), Before);
	EXPECT_EQ(FName(TEXT("nametestsaddedname")).GetIndex(), Before);
	EXPECT_EQ(FName::Entries.Count, Before + 1);
}

TEST(NameTable, OnlyAsciiLettersFoldInComparison)
{
	const struct { const TCHAR* A; const TCHAR* B; } Cases[] =
	{
		{ u"NameTest\u00C4rger", u"NameTest\u00E4rger" },
		{ u"NameTest\u0416", u"NameTest\u0436" },
		{ TEXT("NameTest@"), TEXT("NameTest`") },
		{ TEXT("NameTest["), TEXT("NameTest{") },
	};
	for (const auto& Case : Cases)
	{
		const FName A(Case.A), B(Case.B);
		EXPECT_NE(A, B) << Narrow(Case.A);
		EXPECT_EQ(Narrow(B.GetText()), Narrow(Case.B));
	}
}

// Two texts in one bucket must each be found along the shared chain.
TEST(NameTable, NamesSharingABucketStayApart)
{
	std::u16string First, Second;
	INT Bucket[4096];
	for (INT& B : Bucket)
		B = -1;
	for (INT i = 0; Second.empty(); i++)
	{
		const std::u16string Text = Widen("NameTestBucket" + std::to_string(i));
		const INT Slot = appStrHashNoCase(Text.c_str()) & 0xFFF;
		if (Bucket[Slot] >= 0)
		{
			First = Widen("NameTestBucket" + std::to_string(Bucket[Slot]));
			Second = Text;
		}
		Bucket[Slot] = i;
	}
	const FName A(First.c_str()), B(Second.c_str());
	EXPECT_NE(A, B);
	EXPECT_EQ(FName(First.c_str()), A);
	EXPECT_EQ(FName(Second.c_str()), B);
	EXPECT_EQ(Narrow(A.GetText()), Narrow(First.c_str()));
}

// Many names make the table relink its chains into more buckets; every name
// keeps its index and entry, and lookups in any case still find it.
TEST_F(FreshNameTable, GrowingTheBucketsKeepsEveryIndex)
{
	const INT StartBuckets = FName::HashBucketCount;
	std::vector<INT> Indices;
	std::vector<const FNameTableEntry*> Entries;
	for (INT i = 0; i < 3 * StartBuckets; i++)
	{
		const FName Name(Widen("NameTestGrowth" + std::to_string(i)).c_str());
		Indices.push_back(Name.GetIndex());
		Entries.push_back(FName::GetEntry(Name.GetIndex()));
	}
	EXPECT_GE(FName::HashBucketCount, 2 * StartBuckets);
	EXPECT_EQ(FName::HashBucketCount & (FName::HashBucketCount - 1), 0) << "a power of two";
	for (INT i = 0; i < (INT)Indices.size(); i++)
	{
		ASSERT_EQ(Indices[i], 845 + i);
		EXPECT_EQ(FName(Widen("NAMETESTGROWTH" + std::to_string(i)).c_str()).GetIndex(), Indices[i]);
		EXPECT_EQ(FName::GetEntry(Indices[i]), Entries[i]);
	}
	for (const FHardcoded& Name : GExpectedNames)
		EXPECT_EQ(FName(Name.Text).GetIndex(), Name.Index) << Narrow(Name.Text);
	EXPECT_EQ(FName::Entries.Count, 845 + (INT)Indices.size());
	// A fresh start begins again with the start-up buckets.
	FName::StaticShutdown();
	FName::StaticInit();
	EXPECT_EQ(FName::HashBucketCount, StartBuckets);
}

TEST(NameTable, LongTextIsKeptWhole)
{
	const std::u16string Text = Widen("NameTestLong" + std::string(5000, 'x'));
	const FName Name(Text.c_str());
	EXPECT_EQ(std::u16string(Name.GetText()), Text);
	EXPECT_EQ(FName(Text.c_str()), Name);
}

TEST(NameTable, NullTextFailsTheCheck)
{
	EXPECT_EQ(ThrownMessage([] { FName((const TCHAR*)nullptr); }), "Assertion failed: Name [Core/UnName line=65]");
}

TEST(NameTable, SecondStaticInitFailsTheCheck)
{
	const INT Before = FName::Entries.Count;
	EXPECT_EQ(ThrownMessage([] { FName::StaticInit(); }), "Assertion failed: Initialized==0 [Core/UnName line=127]");
	EXPECT_TRUE(FName::Initialized);
	EXPECT_EQ(FName::Entries.Count, Before);
}

TEST(NameTable, ShutdownWithoutInitFailsTheCheck)
{
	FName::StaticShutdown();
	const std::string Message = ThrownMessage([] { FName::StaticShutdown(); });
	FName::StaticInit();
	EXPECT_EQ(Message, "Assertion failed: Initialized [Core/UnName line=157]");
}

TEST(NameTable, NameBeforeStaticInitIsAFatalError)
{
	FName::StaticShutdown();
	std::string Thrown, Logged;
	{
		FFatalErrorCatcher Catcher;
		Thrown = ThrownMessage([] { FName(TEXT("Core")); });
		Logged = Catcher.Log.Lines;
	}
	FName::StaticInit();
	EXPECT_EQ(Thrown, "<int 1>");
	EXPECT_NE(Logged.find("FName constructed before FName::StaticInit"), std::string::npos) << Logged;
}

TEST(NameTable, ShutdownAndInitLogTheirLines)
{
	FRecordingDevice Log;
	GLog->AddDevice(&Log);
	FName::StaticShutdown();
	const BOOL InitializedAfterShutdown = FName::Initialized;
	const INT CountAfterShutdown = FName::Entries.Count;
	const bool StorageReleased = FName::Entries.Data == nullptr && FName::Entries.Capacity == 0;
	FName::StaticInit();
	GLog->RemoveDevice(&Log);
	EXPECT_FALSE(InitializedAfterShutdown);
	EXPECT_EQ(CountAfterShutdown, 0);
	EXPECT_TRUE(StorageReleased);
	// The shut-down line is logged once the table is gone, so its event has no name.
	EXPECT_EQ(Log.Lines, "Uninitialized: Name subsystem shut down\nInit: Name subsystem initialized\n");
	EXPECT_TRUE(FName::Initialized);
	EXPECT_EQ(FName::Entries.Count, 845);
}

}
