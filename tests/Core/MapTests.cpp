/*
 * Checks a map that keeps its pairs in insertion order and finds them by hash slot, through what
 * it shows outside: pair order, slot count, capacity and a dump of pairs per slot. Name keys hash
 * to their index, so a test can choose which keys collide; string keys bring in the folding of
 * ASCII case. Slot counts follow the number of pairs up and down, and up to SMALL_PAIRS pairs
 * there is no table at all. The later cases cover operations that move or copy pairs, after which
 * every key must still be found.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "TestEnvironment.h"

namespace
{

typedef TMap<FString, INT> FStringMap;
typedef TMap<FName, INT> FNameMap;

// Makes a key from a bare number. The number need not belong to a registered name, because these
// tests use the index alone.
FName NameAt(INT Index)
{
	return FName((EHardcodedName)Index);
}

// Lists the keys in pair order and in their stored spelling, so both can be compared at once.
std::vector<std::string> Keys(const FStringMap& Map)
{
	std::vector<std::string> Result;
	for (INT i = 0; i < Map.Num(); i++)
		Result.push_back(Narrow(Map.PairAt(i).Key));
	return Result;
}

// Dumps into a recording device, which puts the event name "Log: " before each line.
std::string DumpOf(FNameMap& Map)
{
	FRecordingDevice Out;
	Map.Dump(Out);
	return Out.Lines;
}

// Builds the dump lines of empty slots, From included and To left out: (6, 8) stands for slots 6
// and 7.
std::string EmptySlots(INT From, INT To)
{
	std::string Lines;
	for (INT i = From; i < To; i++)
		Lines += "Log:    Hash[" + std::to_string(i) + "] = 0\n";
	return Lines;
}

TEST(Map, NewMapHasEightEmptySlots)
{
	FNameMap Map;
	EXPECT_EQ(Map.GetSlotCount(), 8);
	EXPECT_EQ(Map.Num(), 0);
	EXPECT_EQ(Map.Find(NameAt(0)), nullptr);
	EXPECT_EQ(DumpOf(Map), "Log: TMapBase: 0 items, 8 hash slots\n" + EmptySlots(0, 8));
}

TEST(Map, NameKeysUseTheIndexAsHash)
{
	// With 8 slots the low three bits of the index choose the slot: 3 and 11 both land in slot 3,
	// and 5 in slot 5. Key 19 belongs to slot 3 too but was never inserted, so finding it must
	// fail on the key comparison.
	FNameMap Map;
	Map.Insert(NameAt(3), 30);
	Map.Insert(NameAt(11), 110);
	Map.Insert(NameAt(5), 50);
	EXPECT_EQ(DumpOf(Map),
		"Log: TMapBase: 3 items, 8 hash slots\n" + EmptySlots(0, 3) +
		"Log:    Hash[3] = 2\nLog:    Hash[4] = 0\nLog:    Hash[5] = 1\n" + EmptySlots(6, 8));
	EXPECT_EQ(*Map.Find(NameAt(3)), 30);
	EXPECT_EQ(*Map.Find(NameAt(11)), 110);
	EXPECT_EQ(Map.Find(NameAt(19)), nullptr);
}

TEST(Map, SlotsDoubleWhenPairsOutnumberTwiceTheSlotsPlusEight)
{
	// Each pair of rows straddles a limit of twice the slots plus eight: 2 * 8 + 8 = 24 pairs
	// still fit 8 slots, and the 25th doubles them. The next limits are 40 and 72.
	const struct { INT Pairs; INT Slots; } Steps[] =
	{
		{ 24, 8 }, { 25, 16 }, { 40, 16 }, { 41, 32 }, { 72, 32 }, { 73, 64 },
	};
	FNameMap Map;
	INT Added = 0;
	for (const auto& Step : Steps)
	{
		// Added carries on from the step before, so a single map grows through all the steps.
		for (; Added < Step.Pairs; Added++)
			Map.Insert(NameAt(Added), Added * 10);
		EXPECT_EQ(Map.GetSlotCount(), Step.Slots) << Step.Pairs << " pairs";
		for (INT i = 0; i < Added; i++)
			ASSERT_NE(Map.Find(NameAt(i)), nullptr) << i;
	}
	// Doubling the slots relinks the chains but must leave the pairs in their order.
	for (INT i = 0; i < Map.Num(); i++)
		EXPECT_EQ(Map.PairAt(i).Value, i * 10);
}

TEST(Map, RepeatedKeysKeepOrderAndFindTheNewest)
{
	FStringMap Map;
	// Insert does not look for an equal key, so three spellings of one key give three pairs. Find
	// then returns the last one, and a mere prefix such as "Alph" matches none.
	Map.Insert(TEXT("Alpha"), 1);
	Map.Insert(TEXT("alpha"), 2);
	Map.Insert(TEXT("ALPHA"), 3);
	EXPECT_EQ(Keys(Map), (std::vector<std::string>{ "Alpha", "alpha", "ALPHA" }));
	ASSERT_NE(Map.Find(TEXT("aLpHa")), nullptr);
	EXPECT_EQ(*Map.Find(TEXT("aLpHa")), 3);
	EXPECT_EQ(Map.Find(TEXT("Alph")), nullptr);
}

TEST(Map, AssignReplacesTheValueAndKeepsTheFirstKey)
{
	FStringMap Map;
	Map.Insert(TEXT("Alpha"), 1);
	Map.Insert(TEXT("Beta"), 2);
	// Assign returns the address of the stored value. For a known key only the value changes and
	// the spelling "Alpha" stays; an unknown key is added at the end.
	EXPECT_EQ(*Map.Assign(TEXT("ALPHA"), 5), 5);
	EXPECT_EQ(Keys(Map), (std::vector<std::string>{ "Alpha", "Beta" }));
	EXPECT_EQ(Map.PairAt(0).Value, 5);
	EXPECT_EQ(*Map.Assign(TEXT("Gamma"), 7), 7);
	EXPECT_EQ(Keys(Map), (std::vector<std::string>{ "Alpha", "Beta", "Gamma" }));
}

TEST(Map, AssignOfARepeatedKeyChangesTheNewestPair)
{
	FStringMap Map;
	Map.Insert(TEXT("Alpha"), 1);
	Map.Insert(TEXT("alpha"), 2);
	// Assign changes the pair that Find would return, here the second, and leaves the older one
	// hidden behind it.
	Map.Assign(TEXT("ALPHA"), 9);
	EXPECT_EQ(Map.PairAt(0).Value, 1);
	EXPECT_EQ(Map.PairAt(1).Value, 9);
}

TEST(Map, RemoveKeyRemovesEveryPairAndRebuildsTheChains)
{
	FStringMap Map;
	Map.Insert(TEXT("A"), 1);
	Map.Insert(TEXT("B"), 2);
	Map.Insert(TEXT("a"), 3);
	Map.Insert(TEXT("C"), 4);
	// The result is the number of pairs removed, here "A" and "a".
	EXPECT_EQ(Map.RemoveKey(TEXT("A")), 2);
	EXPECT_EQ(Keys(Map), (std::vector<std::string>{ "B", "C" }));
	EXPECT_EQ(Map.Find(TEXT("A")), nullptr);
	// C has moved from position 3 to 1 and B from 1 to 0. Chains that still held the old positions
	// would miss them or lead to the wrong pair.
	ASSERT_NE(Map.Find(TEXT("C")), nullptr);
	EXPECT_EQ(*Map.Find(TEXT("C")), 4);
	EXPECT_EQ(*Map.Find(TEXT("B")), 2);
	EXPECT_EQ(Map.RemoveKey(TEXT("A")), 0);
	EXPECT_EQ(Map.Num(), 2);
}

TEST(Map, RemoveKeyOfAPairsOwnKey)
{
	FStringMap Map;
	Map.Insert(TEXT("Alpha"), 1);
	Map.Insert(TEXT("Beta"), 2);
	Map.Insert(TEXT("alpha"), 3);
	// The last pair goes first, and the walk goes on comparing with its key.
	EXPECT_EQ(Map.RemoveKey(Map.PairAt(2).Key), 2);
	EXPECT_EQ(Keys(Map), (std::vector<std::string>{ "Beta" }));
}

TEST(Map, SlotsHalveAfterRemovals)
{
	FNameMap Map;
	// These 63 keys and ten pairs with the key 100 make 73 pairs, one more than 32 slots take (2 *
	// 32 + 8 = 72), hence 64 slots.
	for (INT i = 0; i < 63; i++)
		Map.Insert(NameAt(i), i);
	for (INT i = 0; i < 10; i++)
		Map.Insert(NameAt(100), 100 + i);
	ASSERT_EQ(Map.GetSlotCount(), 64);
	// Down to 30 pairs: 30 * 2 + 8 = 68 is not below 64, so the slots stay.
	for (INT i = 0; i < 43; i++)
		ASSERT_EQ(Map.RemoveKey(NameAt(i)), 1);
	ASSERT_EQ(Map.Num(), 30);
	EXPECT_EQ(Map.GetSlotCount(), 64);

	EXPECT_EQ(Map.RemoveKey(NameAt(43)), 1);
	EXPECT_EQ(Map.GetSlotCount(), 64); // 29 * 2 + 8 = 66
	EXPECT_EQ(Map.RemoveKey(NameAt(100)), 10);
	EXPECT_EQ(Map.Num(), 19);
	EXPECT_EQ(Map.GetSlotCount(), 32); // 46 < 64, 46 >= 32
	for (INT i = 44; i < 63; i++)
	{
		ASSERT_NE(Map.Find(NameAt(i)), nullptr) << i;
		EXPECT_EQ(*Map.Find(NameAt(i)), i);
	}

	// Emptying the map halves the slots twice more, at 11 pairs (30 < 32) and at 3 (14 < 16). The
	// added eight keeps an empty map at 8.
	for (INT i = 44; i < 63; i++)
		Map.RemoveKey(NameAt(i));
	EXPECT_EQ(Map.Num(), 0);
	EXPECT_EQ(Map.GetSlotCount(), 8);
}

// Small maps keep no table; lookups, the newest of repeated keys and the
// dump must not tell the two forms apart as a map grows past and shrinks
// below the small size.
TEST(Map, SmallMapsLookUpAlongThePairsAndGrowATable)
{
	// Eight pairs spread over three keys: key 0 holds 0, 3 and 6, key 1 holds 1, 4 and 7, key 2
	// holds 2 and 5. So the newest values are 7 for key 1 and 5 for key 2, and the dump counts 3,
	// 3 and 2.
	FNameMap Map;
	for (INT i = 0; i < FNameMap::SMALL_PAIRS; i++)
		Map.Insert(NameAt(i % 3), i);
	EXPECT_FALSE(Map.HasTable());
	EXPECT_EQ(*Map.Find(NameAt(1)), 7);
	const std::string SmallDump = DumpOf(Map);
	EXPECT_EQ(SmallDump, "Log: TMapBase: 8 items, 8 hash slots\nLog:    Hash[0] = 3\nLog:    Hash[1] = 3\n"
		"Log:    Hash[2] = 2\n" + EmptySlots(3, 8));

	// The ninth pair brings in the table. Keys 9 and 17 share slot 1 with key 1, so the lookups
	// below depend on the chain order and the key comparison.
	Map.Insert(NameAt(9), 90);
	ASSERT_TRUE(Map.HasTable());
	EXPECT_EQ(*Map.Find(NameAt(1)), 7);
	EXPECT_EQ(*Map.Find(NameAt(9)), 90);
	EXPECT_EQ(Map.Find(NameAt(17)), nullptr);

	// Back at eight pairs the table goes, and the dump must equal the one taken before it existed.
	EXPECT_EQ(Map.RemoveKey(NameAt(9)), 1);
	EXPECT_FALSE(Map.HasTable());
	EXPECT_EQ(DumpOf(Map), SmallDump);
	EXPECT_EQ(*Map.Find(NameAt(2)), 5);
	EXPECT_EQ(Map.Find(NameAt(9)), nullptr);
}

TEST(Map, TrimKeepsPairsChainsAndSlots)
{
	FNameMap Map;
	Map.Insert(NameAt(3), 30);
	Map.Insert(NameAt(11), 110);
	Map.Insert(NameAt(5), 50);
	const std::string Before = DumpOf(Map);
	Map.Trim();
	EXPECT_EQ(Map.GetCapacity(), 3);
	EXPECT_EQ(DumpOf(Map), Before);
	EXPECT_EQ(*Map.Find(NameAt(3)), 30);
	EXPECT_EQ(*Map.Find(NameAt(11)), 110);
	EXPECT_EQ(*Map.Find(NameAt(5)), 50);
	EXPECT_EQ(Map.Find(NameAt(19)), nullptr);
	// Inserting after a trim grows the pairs as usual and finds the new key.
	Map.Insert(NameAt(19), 190);
	// Trim left no spare room, so the fourth pair makes the storage grow, from 3 to 37.
	EXPECT_EQ(Map.GetCapacity(), 4 + 32 + 1);
	EXPECT_EQ(*Map.Find(NameAt(19)), 190);
	EXPECT_EQ(*Map.Find(NameAt(3)), 30);
}

TEST(Map, NonAsciiCaseMakesDifferentKeys)
{
	// Case forms that land in one slot, so that the key comparison decides.
	// The hash is linear, so the slots differ by what follows the letter.
	std::u16string Upper, Lower;
	// Lengthens both keys by the same tail until their slots agree. The loop ends at the first
	// hit, as Upper is then no longer empty.
	for (INT Tail = 0; Tail < 64 && Upper.empty(); Tail++)
	{
		const std::u16string Rest(Tail, TEXT('x'));
		const std::u16string U = u"Key\u00C4" + Rest, L = u"Key\u00E4" + Rest;
		// The XOR has a zero bit wherever the hashes agree, and the mask 7 keeps the three bits
		// that number the slots of an 8-slot map.
		if (((appStrHashNoCase(U.c_str()) ^ appStrHashNoCase(L.c_str())) & 7) == 0)
			Upper = U, Lower = L;
	}
	ASSERT_FALSE(Upper.empty());
	FStringMap Map;
	// Assign would overwrite the first value if the two keys counted as equal, so two pairs prove
	// that they differ.
	Map.Assign(Upper.c_str(), 1);
	Map.Assign(Lower.c_str(), 2);
	EXPECT_EQ(Map.Num(), 2);
	EXPECT_EQ(*Map.Find(Upper.c_str()), 1);
	EXPECT_EQ(*Map.Find(Lower.c_str()), 2);
}

TEST(Map, InsertOfAPairsOwnKeyAndValueWhileFull)
{
	FStringMap Map;
	for (INT i = 0; i < 33; i++)
		Map.Insert(Widen("Key" + std::to_string(i)).c_str(), i);
	// The next insert must find the storage full, otherwise it would not have to grow and the case
	// would test nothing.
	ASSERT_EQ(Map.Num(), Map.GetCapacity());
	// Both arguments come from a pair inside the storage that is about to be replaced. The new
	// pair must still receive "Key0" and 0.
	Map.Insert(Map.PairAt(0).Key, Map.PairAt(0).Value);
	EXPECT_EQ(Narrow(Map.PairAt(33).Key), "Key0");
	EXPECT_EQ(Map.PairAt(33).Value, 0);
}

TEST(Map, CopyAndAssignmentBuildTheirOwnTable)
{
	FNameMap Source;
	for (INT i = 0; i < 30; i++)
		Source.Insert(NameAt(i), i);
	FNameMap Copy(Source);
	EXPECT_EQ(Copy.GetSlotCount(), 16);
	// A removal gives the copy's table back and builds another: a shared
	// table would leave the source looking keys up in freed memory.
	EXPECT_EQ(Copy.RemoveKey(NameAt(3)), 1);
	EXPECT_EQ(*Source.Find(NameAt(3)), 3);
	Copy.Insert(NameAt(500), 500);
	EXPECT_EQ(Source.Find(NameAt(500)), nullptr);
	EXPECT_EQ(*Copy.Find(NameAt(29)), 29);

	FNameMap Assigned;
	// A pair of its own, which the assignment must drop together with its table.
	Assigned.Insert(NameAt(700), 700);
	Assigned = Source;
	EXPECT_EQ(Assigned.Num(), 30);
	EXPECT_EQ(Assigned.GetSlotCount(), 16);
	EXPECT_EQ(Assigned.RemoveKey(NameAt(4)), 1);
	EXPECT_EQ(*Source.Find(NameAt(4)), 4);
	EXPECT_EQ(Assigned.Find(NameAt(700)), nullptr);
	EXPECT_EQ(*Assigned.Find(NameAt(17)), 17);
}

TEST(Map, AssignOfAMapValueRebuildsItsTable)
{
	typedef TMap<FString, FString> FSection;
	TMap<FString, FSection> Files;
	FSection First, Second;
	First.Insert(TEXT("Key"), TEXT("One"));
	Second.Insert(TEXT("Other"), TEXT("Two"));
	// Enough pairs for a table of its own, which the copy must not share.
	for (INT i = 0; i < FSection::SMALL_PAIRS; i++)
		Second.Insert(Widen("Pad" + std::to_string(i)).c_str(), TEXT(""));
	Second.Insert(TEXT("Key"), TEXT("Three"));
	// The two file names differ only in case, so the second Assign replaces the whole inner map of
	// the first.
	Files.Assign(TEXT("File"), First);
	Files.Assign(TEXT("FILE"), Second);
	ASSERT_EQ(Files.Num(), 1);
	FSection* Section = Files.Find(TEXT("file"));
	ASSERT_NE(Section, nullptr);
	EXPECT_EQ(Section->Num(), FSection::SMALL_PAIRS + 2);
	ASSERT_TRUE(Second.HasTable());
	// Second falls from ten pairs to nine, still enough for a table, which it has to rebuild. The
	// stored section must go on finding its keys undisturbed.
	EXPECT_EQ(Second.RemoveKey(TEXT("Pad0")), 1);
	EXPECT_EQ(Narrow(*Section->Find(TEXT("key"))), "Three");
	EXPECT_EQ(Narrow(*Section->Find(TEXT("other"))), "Two");
}

}

namespace
{

TEST(Map, PairsInOrderByIndexAndRangeFor)
{
	FStringMap Map;
	const char* const Keys[] = { "b", "a", "B", "c" };
	for (INT i = 0; i < 4; i++)
		Map.Insert(Widen(Keys[i]).c_str(), i);
	std::vector<std::string> Seen;
	// Iterating by reference reaches the stored pairs themselves, so the added 10 shows up again
	// in the indexed loop below. "b" and "B" are equal keys but both are visited.
	for (auto& Pair : Map)
	{
		Pair.Value += 10;
		Seen.push_back(Narrow(Pair.Key));
	}
	EXPECT_EQ(Seen, std::vector<std::string>({ "b", "a", "B", "c" }));
	const FStringMap& Const = Map;
	for (INT i = 0; i < Const.Num(); i++)
		EXPECT_EQ(Const.PairAt(i).Value, i + 10);
	EXPECT_TRUE(Map.Contains(TEXT("C")));
	EXPECT_FALSE(Map.Contains(TEXT("d")));
}

}
