/*
 * Checks the process-wide name table: text goes in, is folded in ASCII case, hashed to a bucket
 * and found along a chain, and comes out as an index that stays fixed while the table runs. A
 * fixed list of names must hold given indices, and new names follow behind them. All tests share
 * this one table, so a test that needs exact indices restarts it first, while the others compare
 * with the count they found. Any test that shuts the table down has to start it again before it
 * ends.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "TestEnvironment.h"

namespace
{

// One expected name. The rows are looked up by Index and need not be sorted: 699 stands before
// 690, and the 300s come after the 800s.
struct FHardcoded
{
	INT Index;
	const char* Text;
	DWORD Flags;
};

// The hardcoded names with their fixed indices, texts and flags, written
// out here rather than taken from the product's own list.
const FHardcoded GExpectedNames[] =
{
	{ 0, "None", 0x04000400 }, { 1, "ByteProperty", 0x04000000 }, { 2, "IntProperty", 0x04000000 }, { 3, "BoolProperty", 0x04000000 }, { 4, "FloatProperty", 0x04000000 },
	{ 5, "ObjectProperty", 0x04000000 }, { 6, "NameProperty", 0x04000000 }, { 7, "DelegateProperty", 0x04000000 }, { 8, "ClassProperty", 0x04000000 }, { 9, "ArrayProperty", 0x04000000 },
	{ 10, "StructProperty", 0x04000000 }, { 11, "VectorProperty", 0x04000000 }, { 12, "RotatorProperty", 0x04000000 }, { 13, "StrProperty", 0x04000000 }, { 14, "MapProperty", 0x04000000 },
	{ 15, "FixedArrayProperty", 0x04000000 }, { 20, "Core", 0x04000000 }, { 21, "Engine", 0x04000000 }, { 22, "Editor", 0x04000000 }, { 23, "Gameplay", 0x04000000 },
	{ 80, "Byte", 0x04000400 }, { 81, "Int", 0x04000400 }, { 82, "Bool", 0x04000400 }, { 83, "Float", 0x04000400 }, { 84, "Name", 0x04000400 },
	{ 85, "String", 0x04000400 }, { 86, "Struct", 0x04000400 }, { 87, "Vector", 0x04000400 }, { 88, "Rotator", 0x04000400 }, { 90, "Color", 0x04000400 },
	{ 91, "Plane", 0x04000400 }, { 92, "Button", 0x04000400 }, { 93, "CompressedPosition", 0x04000400 }, { 94, "Matrix", 0x04000400 }, { 95, "LinearColor", 0x04000400 },
	{ 100, "Begin", 0x04000000 }, { 102, "State", 0x04000400 }, { 103, "Function", 0x04000400 }, { 104, "Self", 0x04000400 }, { 105, "True", 0x04000400 },
	{ 106, "False", 0x04000400 }, { 107, "Transient", 0x04000400 }, { 117, "Enum", 0x04000400 }, { 119, "Replication", 0x04000400 }, { 120, "Reliable", 0x04000400 },
	{ 121, "Unreliable", 0x04000400 }, { 122, "Always", 0x04000400 }, { 150, "Field", 0x04000000 }, { 151, "Object", 0x04000000 }, { 152, "TextBuffer", 0x04000000 },
	{ 153, "Linker", 0x04000000 }, { 154, "LinkerLoad", 0x04000000 }, { 155, "LinkerSave", 0x04000000 }, { 156, "Subsystem", 0x04000000 }, { 157, "Factory", 0x04000000 },
	{ 158, "TextBufferFactory", 0x04000000 }, { 159, "Exporter", 0x04000000 }, { 160, "StackNode", 0x04000000 }, { 161, "Property", 0x04000000 }, { 162, "Camera", 0x04000000 },
	{ 163, "PlayerInput", 0x04000000 }, { 164, "Actor", 0x04000000 }, { 600, "Vect", 0x04000400 }, { 601, "Rot", 0x04000400 }, { 605, "ArrayCount", 0x04000400 },
	{ 606, "EnumCount", 0x04000400 }, { 607, "Rng", 0x04000400 }, { 620, "Else", 0x04000400 }, { 621, "If", 0x04000400 }, { 622, "Goto", 0x04000400 },
	{ 623, "Stop", 0x04000400 }, { 625, "Until", 0x04000400 }, { 626, "While", 0x04000400 }, { 627, "Do", 0x04000400 }, { 628, "Break", 0x04000400 },
	{ 629, "For", 0x04000400 }, { 630, "ForEach", 0x04000400 }, { 631, "Assert", 0x04000400 }, { 632, "Switch", 0x04000400 }, { 633, "Case", 0x04000400 },
	{ 634, "Default", 0x04000400 }, { 635, "Continue", 0x04000400 }, { 640, "Private", 0x04000400 }, { 641, "Const", 0x04000400 }, { 642, "Out", 0x04000400 },
	{ 643, "Export", 0x04000400 }, { 644, "EdFindable", 0x04000400 }, { 646, "Skip", 0x04000400 }, { 647, "Coerce", 0x04000400 }, { 648, "Optional", 0x04000400 },
	{ 649, "Input", 0x04000400 }, { 650, "Config", 0x04000400 }, { 652, "Travel", 0x04000400 }, { 653, "EditConst", 0x04000400 }, { 654, "Localized", 0x04000400 },
	{ 655, "GlobalConfig", 0x04000400 }, { 656, "SafeReplace", 0x04000400 }, { 657, "New", 0x04000400 }, { 658, "Protected", 0x04000400 }, { 659, "Public", 0x04000400 },
	{ 660, "EditInline", 0x04000400 }, { 661, "EditInlineUse", 0x04000400 }, { 662, "Deprecated", 0x04000400 }, { 663, "EditConstArray", 0x04000400 }, { 664, "EditInlineNotify", 0x04000400 },
	{ 665, "Automated", 0x04000400 }, { 666, "RepNotify", 0x04000400 }, { 667, "Interp", 0x04000400 }, { 668, "NoClear", 0x04000400 }, { 669, "NonTransactional", 0x04000400 },
	{ 671, "Intrinsic", 0x04000400 }, { 672, "Within", 0x04000400 }, { 673, "Abstract", 0x04000400 }, { 674, "Package", 0x04000400 }, { 675, "Guid", 0x04000400 },
	{ 676, "Parent", 0x04000400 }, { 677, "Class", 0x04000400 }, { 678, "Extends", 0x04000400 }, { 679, "NoExport", 0x04000400 }, { 680, "Placeable", 0x04000400 },
	{ 681, "PerObjectConfig", 0x04000400 }, { 682, "NativeReplication", 0x04000400 }, { 683, "NotPlaceable", 0x04000400 }, { 684, "EditInlineNew", 0x04000400 }, { 685, "NotEditInlineNew", 0x04000400 },
	{ 686, "HideCategories", 0x04000400 }, { 687, "ShowCategories", 0x04000400 }, { 688, "CollapseCategories", 0x04000400 }, { 689, "DontCollapseCategories", 0x04000400 }, { 698, "DependsOn", 0x04000400 },
	{ 699, "HideDropDown", 0x04000400 }, { 690, "Auto", 0x04000400 }, { 691, "Ignores", 0x04000400 }, { 692, "Instanced", 0x04000400 }, { 693, "Component", 0x04000400 },
	{ 695, "Global", 0x04000400 }, { 696, "Super", 0x04000400 }, { 697, "Outer", 0x04000400 }, { 700, "Operator", 0x04000400 }, { 701, "PreOperator", 0x04000400 },
	{ 702, "PostOperator", 0x04000400 }, { 703, "Final", 0x04000400 }, { 704, "Iterator", 0x04000400 }, { 705, "Latent", 0x04000400 }, { 706, "Return", 0x04000400 },
	{ 707, "Singular", 0x04000400 }, { 708, "Simulated", 0x04000400 }, { 709, "Exec", 0x04000400 }, { 710, "Event", 0x04000400 }, { 711, "Static", 0x04000400 },
	{ 712, "Native", 0x04000400 }, { 713, "Invariant", 0x04000400 }, { 714, "Delegate", 0x04000400 }, { 720, "Var", 0x04000400 }, { 721, "Local", 0x04000400 },
	{ 722, "Import", 0x04000400 }, { 723, "From", 0x04000400 }, { 730, "Spawn", 0x04000400 }, { 731, "Array", 0x04000400 }, { 732, "Map", 0x04000400 },
	{ 733, "AutoExpandCategories", 0x04000400 }, { 740, "Tag", 0x04000000 }, { 742, "Role", 0x04000000 }, { 743, "RemoteRole", 0x04000000 }, { 744, "System", 0x04000000 },
	{ 745, "User", 0x04000000 }, { 760, "Log", 0x04000000 }, { 761, "Critical", 0x04000000 }, { 762, "Init", 0x04000000 }, { 763, "Exit", 0x04000000 },
	{ 764, "Cmd", 0x04000000 }, { 765, "Play", 0x04000000 }, { 766, "Console", 0x04000000 }, { 767, "Warning", 0x04000000 }, { 768, "ExecWarning", 0x04000000 },
	{ 769, "ScriptWarning", 0x04000000 }, { 770, "ScriptLog", 0x04000000 }, { 771, "Dev", 0x04000000 }, { 772, "DevNet", 0x04000000 }, { 773, "DevPath", 0x04000000 },
	{ 774, "DevNetTraffic", 0x04000000 }, { 775, "DevAudio", 0x04000000 }, { 776, "DevLoad", 0x04000000 }, { 777, "DevSave", 0x04000000 }, { 778, "DevGarbage", 0x04000000 },
	{ 779, "DevKill", 0x04000000 }, { 780, "DevReplace", 0x04000000 }, { 781, "DevMusic", 0x04000000 }, { 782, "DevSound", 0x04000000 }, { 783, "DevCompile", 0x04000000 },
	{ 784, "DevBind", 0x04000000 }, { 785, "Localization", 0x04000000 }, { 786, "Compatibility", 0x04000000 }, { 787, "NetComeGo", 0x04000000 }, { 788, "Title", 0x04000000 },
	{ 789, "Error", 0x04000000 }, { 790, "Heading", 0x04000000 }, { 791, "SubHeading", 0x04000000 }, { 792, "FriendlyError", 0x04000000 }, { 793, "Progress", 0x04000000 },
	{ 794, "UserPrompt", 0x04000000 }, { 800, "White", 0x04000000 }, { 801, "Black", 0x04000000 }, { 802, "Red", 0x04000000 }, { 803, "Green", 0x04000000 },
	{ 804, "Blue", 0x04000000 }, { 805, "Cyan", 0x04000000 }, { 806, "Magenta", 0x04000000 }, { 807, "Yellow", 0x04000000 }, { 808, "DefaultColor", 0x04000000 },
	{ 820, "KeyType", 0x04000000 }, { 821, "KeyEvent", 0x04000000 }, { 822, "Write", 0x04000000 }, { 823, "Message", 0x04000000 }, { 824, "InitialState", 0x04000000 },
	{ 825, "Texture", 0x04000000 }, { 826, "Sound", 0x04000000 }, { 827, "FireTexture", 0x04000000 }, { 828, "IceTexture", 0x04000000 }, { 829, "WaterTexture", 0x04000000 },
	{ 830, "WaveTexture", 0x04000000 }, { 831, "WetTexture", 0x04000000 }, { 832, "Main", 0x04000000 }, { 833, "NotifyLevelChange", 0x04000000 }, { 834, "VideoChange", 0x04000000 },
	{ 835, "SendText", 0x04000000 }, { 836, "SendBinary", 0x04000000 }, { 837, "ConnectFailure", 0x04000000 }, { 838, "Length", 0x04000000 }, { 839, "Insert", 0x04000000 },
	{ 840, "Remove", 0x04000000 }, { 841, "Game", 0x04000000 }, { 842, "SequenceObjects", 0x04000000 }, { 843, "PausedState", 0x04000000 }, { 844, "ContinuedState", 0x04000000 },
	{ 300, "Spawned", 0x04000000 }, { 301, "Destroyed", 0x04000000 }, { 302, "GainedChild", 0x04000000 }, { 303, "LostChild", 0x04000000 }, { 304, "Probe4", 0x04000000 },
	{ 305, "Probe5", 0x04000000 }, { 306, "Trigger", 0x04000000 }, { 307, "UnTrigger", 0x04000000 }, { 308, "Timer", 0x04000000 }, { 309, "HitWall", 0x04000000 },
	{ 310, "Falling", 0x04000000 }, { 311, "Landed", 0x04000000 }, { 312, "PhysicsVolumeChange", 0x04000000 }, { 313, "Touch", 0x04000000 }, { 314, "UnTouch", 0x04000000 },
	{ 315, "Bump", 0x04000000 }, { 316, "BeginState", 0x04000000 }, { 317, "EndState", 0x04000000 }, { 318, "BaseChange", 0x04000000 }, { 319, "Attach", 0x04000000 },
	{ 320, "Detach", 0x04000000 }, { 321, "ActorEntered", 0x04000000 }, { 322, "ActorLeaving", 0x04000000 }, { 323, "ZoneChange", 0x04000000 }, { 324, "AnimEnd", 0x04000000 },
	{ 325, "EndedRotation", 0x04000000 }, { 326, "InterpolateEnd", 0x04000000 }, { 327, "EncroachingOn", 0x04000000 }, { 328, "EncroachedBy", 0x04000000 }, { 329, "PoppedState", 0x04000000 },
	{ 330, "HeadVolumeChange", 0x04000000 }, { 331, "PostTouch", 0x04000000 }, { 332, "PawnEnteredVolume", 0x04000000 }, { 333, "MayFall", 0x04000000 }, { 334, "PushedState", 0x04000000 },
	{ 335, "PawnLeavingVolume", 0x04000000 }, { 359, "PhysicsChangedFor", 0x04000000 }, { 360, "ActorEnteredVolume", 0x04000000 }, { 361, "ActorLeavingVolume", 0x04000000 }, { 336, "Tick", 0x04000000 },
	{ 337, "PlayerTick", 0x04000000 }, { 338, "ModifyVelocity", 0x04000000 }, { 339, "CheckMovementTransition", 0x04000000 }, { 340, "SeePlayer", 0x04000000 }, { 341, "EnemyNotVisible", 0x04000000 },
	{ 342, "HearNoise", 0x04000000 }, { 343, "UpdateEyeHeight", 0x04000000 }, { 344, "SeeMonster", 0x04000000 }, { 346, "SpecialHandling", 0x04000000 }, { 347, "BotDesireability", 0x04000000 },
	{ 348, "NotifyBump", 0x04000000 }, { 349, "NotifyPhysicsVolumeChange", 0x04000000 }, { 350, "AIHearSound", 0x04000000 }, { 351, "NotifyHeadVolumeChange", 0x04000000 }, { 352, "NotifyLanded", 0x04000000 },
	{ 353, "NotifyHitWall", 0x04000000 }, { 354, "PostNetReceive", 0x04000000 }, { 355, "PreBeginPlay", 0x04000000 }, { 356, "BeginPlay", 0x04000000 }, { 357, "PostBeginPlay", 0x04000000 },
	{ 358, "Probe58", 0x04000000 }, { 362, "PrepareForMove", 0x04000000 }, { 363, "All", 0x04000000 },
};

// Catches what a fatal error logs while it is thrown to the test.
class FFatalErrorCatcher
{
public:
	FRecordingDevice Log;
	// The old flag is read in the initialiser list, before the body clears it. Cleared, it lets
	// the error under test be reported as a first one.
	FFatalErrorCatcher() : SavedCritical(GCriticalError) { GCriticalError = 0; GLog->AddDevice(&Log); }
	// Detaches the recorder before it is destroyed, then puts back the flag as it was found.
	~FFatalErrorCatcher() { GLog->RemoveDevice(&Log); GCriticalError = SavedCritical; }

private:
	BOOL SavedCritical;
};

// Restarts the table so that a test sees it exactly as start-up leaves it.
class FreshNameTable : public ::testing::Test
{
protected:
	// The shutdown has to come first, because StaticInit fails its check on a running table. For
	// the same reason the table must be running when a test starts. Names added by earlier tests
	// are gone afterwards, and the table is left running, so no TearDown is needed.
	void SetUp() override
	{
		FName::StaticShutdown();
		FName::StaticInit();
	}
};

TEST(NameHash, WorkedValues)
{
	// Fixed values pin the hash itself, not just its properties: any change to the algorithm shows
	// here. Upper and lower case "a" share a value, and the empty text hashes to 0.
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
	// '@' and '[' are the neighbours of 'A' and 'Z', so a range check that is off by one at either
	// end would fold one of these pairs.
	EXPECT_NE(appStrHashNoCase(TEXT("[")), appStrHashNoCase(TEXT("{")));
	// These two letters also lie 0x20 apart, but outside ASCII, so they must not be folded.
	EXPECT_NE(appStrHashNoCase(u"\u00C4"), appStrHashNoCase(u"\u00E4"));
}

TEST(NameHash, FeedsTheHighByteOfEachCharacter)
{
	// U+0141 and U+0041 share their low byte.
	EXPECT_NE(appStrHashNoCase(u"\u0141"), appStrHashNoCase(TEXT("A")));
}

TEST(NameTable, HardcodedConstants)
{
	// A name made from a constant takes the number of the constant as its index, with no text
	// involved.
	const struct { EHardcodedName Name; INT Index; } Cases[] =
	{
		{ HN_None, 0 }, { HN_Core, 20 }, { HN_Engine, 21 }, { HN_Package, 674 }, { HN_Class, 677 },
		{ HN_Log, 760 }, { HN_Init, 762 }, { HN_Exit, 763 }, { HN_Title, 788 }, { HN_Progress, 793 },
		{ HN_ByteProperty, 1 }, { HN_FixedArrayProperty, 15 },
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(FName(Case.Name).GetIndex(), Case.Index);
	// A default name is None, index 0.
	EXPECT_EQ(FName().GetIndex(), 0);
}

TEST_F(FreshNameTable, HoldsEveryHardcodedNameAtItsIndexWithItsFlags)
{
	// The highest fixed index is 844, and the entries are counted from 0 with the unused ones
	// included.
	ASSERT_EQ(FName::Entries.Num(), 845);
	// Collects the indices of the list, to find the gaps between them afterwards.
	std::set<INT> Used;
	for (const FHardcoded& Name : GExpectedNames)
	{
		const FNameTableEntry* Entry = FName::GetEntry(Name.Index);
		// Stops the test here, since the lines below read through the pointer.
		ASSERT_NE(Entry, nullptr) << Name.Index;
		EXPECT_EQ(Entry->Index, Name.Index);
		EXPECT_EQ(Entry->Flags, Name.Flags) << Name.Index;
		EXPECT_EQ(Narrow(Entry->Text), Name.Text);
		// The way back: the text must lead to the same index that gave the entry.
		EXPECT_EQ(FName(Widen(Name.Text).c_str()).GetIndex(), Name.Index) << Name.Text;
		Used.insert(Name.Index);
	}
	// A set drops repeats, so this counts different indices; two rows with one index would make it
	// smaller.
	EXPECT_EQ(Used.size(), 298u);
	// An index that is not in the list must have no entry. This catches a name in the table that
	// the list does not know: 845 - 298 = 547 places have to be null.
	for (INT i = 0; i < FName::Entries.Num(); i++)
		EXPECT_TRUE(Used.count(i) || !FName::GetEntry(i)) << i;
	EXPECT_EQ(FName::Entries.Num(), 845) << "looking up hardcoded names added entries";
}

TEST(NameTable, SampleFlags)
{
	// Every index here must be in use. GetEntry gives null for a gap, and the loop reads the flags
	// without a check.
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
	// Three ways to miss: 16 lies inside the array but in the gap between 15 and 20, -1 lies
	// before it, and the count itself is one past the last entry.
	EXPECT_EQ(FName::GetEntry(16), nullptr);
	EXPECT_EQ(FName::GetEntry(-1), nullptr);
	EXPECT_EQ(FName::GetEntry(FName::Entries.Num()), nullptr);
}

TEST(NameTable, LookupIgnoresAsciiCaseAndKeepsRegisteredText)
{
	const struct { const char* Text; INT Index; const char* Stored; } Cases[] =
	{
		{ "core", 20, "Core" }, { "ENGINE", 21, "Engine" }, { "NONE", 0, "None" }, { "none", 0, "None" },
		{ "tItLe", 788, "Title" },
	};
	// Taken first, to show at the end that none of the spellings was added as a name of its own.
	const INT Before = FName::Entries.Num();
	for (const auto& Case : Cases)
	{
		const FName Name(Widen(Case.Text).c_str());
		EXPECT_EQ(Name.GetIndex(), Case.Index) << Case.Text;
		// The text comes from the table and not from the caller: "tItLe" reads back as "Title".
		EXPECT_EQ(Narrow(Name.GetText()), Case.Stored);
	}
	EXPECT_EQ(FName::Entries.Num(), Before);
}

TEST(NameTable, EmptyTextIsNoneWithoutAddingAnything)
{
	const INT Before = FName::Entries.Num();
	// Empty text is accepted and means None. Null is treated differently and fails a check.
	EXPECT_EQ(FName(TEXT("")).GetIndex(), HN_None);
	EXPECT_EQ(FName::Entries.Num(), Before);
}

TEST_F(FreshNameTable, NewNamesGetTheNextIndices)
{
	const FName First(TEXT("VellimorFirstNewName"));
	// The fixed names end at 844, so the first new name gets 845 and the next one 846. The
	// upper-case spelling finds 845 again, which leaves 847 entries.
	EXPECT_EQ(First.GetIndex(), 845);
	EXPECT_EQ(FName(TEXT("VellimorSecondNewName")).GetIndex(), 846);
	EXPECT_EQ(FName(TEXT("VELLIMORFIRSTNEWNAME")).GetIndex(), 845);
	EXPECT_EQ(FName::Entries.Num(), 847);
	EXPECT_EQ(Narrow(First.GetText()), "VellimorFirstNewName");
	const FNameTableEntry* Entry = FName::GetEntry(845);
	EXPECT_EQ(Entry->Index, 845);
	// A name added at run time starts without flags, unlike the fixed ones.
	EXPECT_EQ(Entry->Flags, 0u);
}

TEST(NameTable, NewNameIndexIsThePreviousLength)
{
	// Counted here rather than fixed at 845, because earlier tests may have added names to the
	// shared table. The text below must not have been registered before, or the lookup would
	// return its older index.
	const INT Before = FName::Entries.Num();
	EXPECT_EQ(FName(TEXT("NameTestsAddedName")).GetIndex(), Before);
	EXPECT_EQ(FName(TEXT("nametestsaddedname")).GetIndex(), Before);
	EXPECT_EQ(FName::Entries.Num(), Before + 1);
}

TEST(NameTable, OnlyAsciiLettersFoldInComparison)
{
	// In each pair the last differing characters are 0x20 apart, like the two cases of an ASCII
	// letter: 0xC4 and 0xE4, 0x416 and 0x436, 0x40 and 0x60, 0x5B and 0x7B. None of them is an
	// ASCII letter, so each text is a name of its own.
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
		// Had B been folded onto A, it would read back in the spelling of A.
		EXPECT_EQ(Narrow(B.GetText()), Narrow(Case.B));
	}
}

// Two texts in one bucket must each be found along the shared chain.
TEST(NameTable, NamesSharingABucketStayApart)
{
	std::u16string First, Second;
	// Remembers for each slot the number of the last text that hashed to it, with -1 for none yet.
	INT Bucket[4096];
	for (INT& B : Bucket)
		B = -1;
	// Ends by itself: there are 4096 slots, so the 4097th text at the latest falls into a slot
	// already taken.
	for (INT i = 0; Second.empty(); i++)
	{
		const std::u16string Text = Widen("NameTestBucket" + std::to_string(i));
		// The low twelve bits of the hash, 0 to 4095.
		const INT Slot = appStrHashNoCase(Text.c_str()) & 0xFFF;
		if (Bucket[Slot] >= 0)
		{
			// The slot holds only the number, from which the earlier text is built again.
			First = Widen("NameTestBucket" + std::to_string(Bucket[Slot]));
			Second = Text;
		}
		Bucket[Slot] = i;
	}
	const FName A(First.c_str()), B(Second.c_str());
	EXPECT_NE(A, B);
	// Looked up after both were registered, so that one of the two has to be found past the other.
	// A lookup that stopped at the first entry of the chain would return the wrong name.
	EXPECT_EQ(FName(First.c_str()), A);
	EXPECT_EQ(FName(Second.c_str()), B);
	EXPECT_EQ(Narrow(A.GetText()), Narrow(First.c_str()));
}

// Many names make the table relink its chains into more buckets; every name
// keeps its index and entry, and lookups in any case still find it.
TEST_F(FreshNameTable, GrowingTheBucketsKeepsEveryIndex)
{
	// Read after the restart, so it is the start-up size. The same value is expected again at the
	// end.
	const INT StartBuckets = FName::HashBucketCount;
	std::vector<INT> Indices;
	std::vector<const FNameTableEntry*> Entries;
	// Three times as many names as there are buckets, to force growth whatever the start-up size
	// is.
	for (INT i = 0; i < 3 * StartBuckets; i++)
	{
		const FName Name(Widen("NameTestGrowth" + std::to_string(i)).c_str());
		Indices.push_back(Name.GetIndex());
		// Keeps the address as well as the index, because growing must relink the entries and not
		// move or copy them.
		Entries.push_back(FName::GetEntry(Name.GetIndex()));
	}
	// At least one doubling; how far the table grows beyond that is left open.
	EXPECT_GE(FName::HashBucketCount, 2 * StartBuckets);
	// A power of two has a single bit set, and subtracting one flips that bit and all below it, so
	// the AND is zero: 8192 & 8191 = 0, but 6144 & 6143 = 4096.
	EXPECT_EQ(FName::HashBucketCount & (FName::HashBucketCount - 1), 0) << "a power of two";
	for (INT i = 0; i < (INT)Indices.size(); i++)
	{
		// The new names follow the fixed ones without a gap. A wrong index stops the test, as the
		// checks below build on it.
		ASSERT_EQ(Indices[i], 845 + i);
		// Asked for in upper case, so that the lookup has to go through the hash and the
		// comparison again after the relinking.
		EXPECT_EQ(FName(Widen("NAMETESTGROWTH" + std::to_string(i)).c_str()).GetIndex(), Indices[i]);
		EXPECT_EQ(FName::GetEntry(Indices[i]), Entries[i]);
	}
	// The fixed names were linked into the first, smaller set of buckets and must have been moved
	// along too.
	for (const FHardcoded& Name : GExpectedNames)
		EXPECT_EQ(FName(Widen(Name.Text).c_str()).GetIndex(), Name.Index) << Name.Text;
	// Neither round of lookups may have added an entry.
	EXPECT_EQ(FName::Entries.Num(), 845 + (INT)Indices.size());
	// A fresh start begins again with the start-up buckets.
	FName::StaticShutdown();
	FName::StaticInit();
	// Growth does not outlive a shutdown.
	EXPECT_EQ(FName::HashBucketCount, StartBuckets);
}

TEST(NameTable, LongTextIsKeptWhole)
{
	// 5012 characters, to show that neither the stored text nor the comparison is limited to a
	// short buffer.
	const std::u16string Text = Widen("NameTestLong" + std::string(5000, 'x'));
	const FName Name(Text.c_str());
	EXPECT_EQ(std::u16string(Name.GetText()), Text);
	// Finds the stored name again, which needs the whole text to match.
	EXPECT_EQ(FName(Text.c_str()), Name);
}

TEST(NameTable, NullTextFailsTheCheck)
{
	// The expected message includes the line number the check reports, so the two have to be kept
	// in step.
	EXPECT_EQ(ThrownMessage([] { FName((const TCHAR*)nullptr); }), "Assertion failed: Name [Core/UnName line=65]");
}

TEST(NameTable, SecondStaticInitFailsTheCheck)
{
	// The failed call must leave the running table alone: the same count, and still marked as
	// initialised.
	const INT Before = FName::Entries.Num();
	EXPECT_EQ(ThrownMessage([] { FName::StaticInit(); }), "Assertion failed: Initialized==0 [Core/UnName line=127]");
	EXPECT_TRUE(FName::Initialized);
	EXPECT_EQ(FName::Entries.Num(), Before);
}

TEST(NameTable, ShutdownWithoutInitFailsTheCheck)
{
	// This first call is the valid one and takes the table down; the one inside ThrownMessage is
	// the call under test.
	FName::StaticShutdown();
	const std::string Message = ThrownMessage([] { FName::StaticShutdown(); });
	// Started again before the comparison, so that the tests that follow have their table.
	FName::StaticInit();
	EXPECT_EQ(Message, "Assertion failed: Initialized [Core/UnName line=157]");
}

TEST(NameTable, NameBeforeStaticInitIsAFatalError)
{
	FName::StaticShutdown();
	std::string Thrown, Logged;
	{
		// Its own block, so that the recorder is detached and the flag restored before the table
		// starts again. The log is copied out because it ends with the catcher.
		FFatalErrorCatcher Catcher;
		// "Core" is one of the fixed names, yet even that cannot be looked up before the table
		// exists.
		Thrown = ThrownMessage([] { FName(TEXT("Core")); });
		Logged = Catcher.Log.Lines;
	}
	// Comes before any check, so that the table is running again for the rest of the tests.
	FName::StaticInit();
	EXPECT_EQ(Thrown, "<int 1>");
	EXPECT_NE(Logged.find("FName constructed before FName::StaticInit"), std::string::npos) << Logged;
}

TEST(NameTable, ShutdownAndInitLogTheirLines)
{
	FRecordingDevice Log;
	// Attached before the shutdown and removed after the start, so the recorder sees both lines in
	// order.
	GLog->AddDevice(&Log);
	FName::StaticShutdown();
	// These three are read between the two calls, since StaticInit fills the table again and would
	// hide what the shutdown left.
	const BOOL InitializedAfterShutdown = FName::Initialized;
	const INT CountAfterShutdown = FName::Entries.Num();
	// A count of 0 alone could leave the array allocated. Null data and a capacity of 0 show that
	// the memory was given back.
	const bool StorageReleased = FName::Entries.GetData() == nullptr && FName::Entries.GetCapacity() == 0;
	FName::StaticInit();
	GLog->RemoveDevice(&Log);
	EXPECT_FALSE(InitializedAfterShutdown);
	EXPECT_EQ(CountAfterShutdown, 0);
	EXPECT_TRUE(StorageReleased);
	// The shut-down line is logged once the table is gone, so its event has no name.
	EXPECT_EQ(Log.Lines, "Uninitialized: Name subsystem shut down\nInit: Name subsystem initialized\n");
	EXPECT_TRUE(FName::Initialized);
	// The restart registers the fixed names and nothing else.
	EXPECT_EQ(FName::Entries.Num(), 845);
}

}
