/*
 * Checks TArray's storage policy and element lifetimes through its public methods: the exact
 * capacities after growing and shrinking, the order left by removals, and which operations keep,
 * replace or release the block. FCounted shows leaks and double destructions through its shared
 * counter Live; tests compare Live with absolute numbers, so it must be zero when such a test
 * starts, and no FCounted may outlive its test. MakeArray and Sequence prepare arrays, and Values
 * copies one into a std::vector, so that whole contents are compared at once.
 */
#include <gtest/gtest.h>
#include <vector>
#include "TestEnvironment.h"

namespace
{

// Counts live objects, so that tests see every construction and destruction.
struct FCounted
{
	// Goes up in both constructors and down in the destructor. Assignment leaves it alone, as no
	// object begins or ends there.
	static INT Live;
	INT Value;
	// The default argument makes the type default constructible with 0, the value that the
	// AddDefaulted case expects.
	FCounted(INT InValue = 0) : Value(InValue) { Live++; }
	FCounted(const FCounted& Other) : Value(Other.Value) { Live++; }
	FCounted& operator=(const FCounted& Other) = default;
	~FCounted() { Live--; }
	bool operator==(const FCounted& Other) const { return Value == Other.Value; }
};
INT FCounted::Live = 0;

// An element of exactly Size bytes, for the shrink rule, which weighs free bytes as well as free
// slots.
template <INT Size>
struct TBytes
{
	BYTE Bytes[Size];
};

// An array with exactly the given capacity and count.
template <typename T>
void MakeArray(TArray<T>& Array, INT Capacity, INT Count)
{
	// Clear sets the capacity exactly, and Grow then stays within it as long as Count is not above
	// Capacity. A larger Count would reallocate with growth slack and spoil the exact capacity.
	Array.Clear(Capacity);
	Array.Grow(Count);
}

std::vector<INT> Values(const TArray<INT>& Array)
{
	// An array without a block gives null plus zero for both ends, which is a valid empty range.
	return std::vector<INT>(Array.GetData(), Array.GetData() + Array.Num());
}

TArray<INT> Sequence(INT Count)
{
	TArray<INT> Array;
	for (INT i = 0; i < Count; i++)
		Array.Append(i);
	return Array;
}

TEST(Array, DefaultHoldsNothing)
{
	TArray<INT> Array;
	EXPECT_EQ(Array.GetData(), nullptr);
	EXPECT_EQ(Array.Num(), 0);
	EXPECT_EQ(Array.GetCapacity(), 0);
}

TEST(Array, GrowAddsSlotsWithGrowthSlack)
{
	TArray<INT> Array;
	// Grow returns the index of the first new slot, which is the old count. Going from 0 to 10
	// gives 10 + 32 + 30 / 8 = 45 slots; the next 5 bring the count to 15 and fit in the same
	// block.
	EXPECT_EQ(Array.Grow(10), 0);
	EXPECT_EQ(Array.Num(), 10);
	EXPECT_EQ(Array.GetCapacity(), 45);
	EXPECT_EQ(Array.Grow(5), 10);
	EXPECT_EQ(Array.GetCapacity(), 45);
}

TEST(Array, AppendReallocatesAtTheFixedCounts)
{
	// Each count is one more than the capacity before it, as only an append to a full array
	// reallocates. For 34 elements the new capacity is 34 + 32 + 102 / 8 = 78, so the next
	// reallocation comes with the 79th.
	const std::vector<INT> ExpectedAt = { 1, 34, 79, 141, 226, 343, 504, 726, 1031, 1450 };
	const std::vector<INT> ExpectedCapacity = { 33, 78, 140, 225, 342, 503, 725, 1030, 1449, 2025 };
	std::vector<INT> At, Capacity;
	TArray<INT> Array;
	for (INT i = 0; i < 2025; i++)
	{
		const INT Before = Array.GetCapacity();
		EXPECT_EQ(Array.Append(i), i);
		if (Array.GetCapacity() != Before)
		{
			At.push_back(Array.Num());
			Capacity.push_back(Array.GetCapacity());
		}
	}
	EXPECT_EQ(At, ExpectedAt);
	EXPECT_EQ(Capacity, ExpectedCapacity);
	// The values must survive all ten reallocations. ASSERT stops at the first wrong one instead
	// of reporting up to 2025.
	for (INT i = 0; i < Array.Num(); i++)
		ASSERT_EQ(Array(i), i);
}

// One row of the shrink rule. Count is the number of elements before one is removed, so the slots
// free afterwards are Capacity - Count + 1.
struct FShrinkCase
{
	INT ElementSize;
	INT Capacity;
	INT Count;
	INT CapacityAfter;
};

// The element size is part of the array's type, so it has to be a template argument, and
// ShrinkRule picks the instance with a switch.
template <INT Size>
INT CapacityAfterRemovingFirst(INT Capacity, INT Count)
{
	TArray<TBytes<Size>> Array;
	MakeArray(Array, Capacity, Count);
	Array.RemoveAt(0);
	EXPECT_EQ(Array.Num(), Count - 1);
	// The pointer is null exactly when the capacity is 0.
	EXPECT_EQ(Array.GetData() == nullptr, Array.GetCapacity() == 0);
	return Array.GetCapacity();
}

TEST(Array, ShrinkRule)
{
	// A shrink gives up all slack, so the capacity becomes the remaining count. Unless the array
	// becomes empty, it takes more than 64 free slots, and then either a sparse array or enough
	// free bytes: 65 slots of 252 bytes are 16380 bytes and stay, 65 of 256 bytes are 16640 and
	// go.
	const FShrinkCase Cases[] =
	{
		{ 4, 33, 1, 0 },        // the last element gives the storage back
		{ 4, 33, 10, 33 },      // sparse, but only 24 free slots
		{ 4, 200, 100, 99 },    // sparse with 101 free slots
		{ 4, 100, 37, 100 },    // exactly 64 free slots are kept
		{ 4, 100, 36, 35 },     // 65 free slots are not
		{ 4, 200, 136, 200 },   // dense, and 65 free slots are only 260 bytes
		{ 1024, 200, 136, 135 },// dense, but 65 free slots are 66560 bytes
		{ 252, 200, 136, 200 }, // 16380 free bytes
		{ 256, 200, 136, 135 }, // 16640 free bytes
	};
	for (const FShrinkCase& Case : Cases)
	{
		// No capacity is -1, so a size in the table that has no case in the switch fails the
		// comparison below. A new size needs a new case.
		INT After = -1;
		switch (Case.ElementSize)
		{
		case 4: After = CapacityAfterRemovingFirst<4>(Case.Capacity, Case.Count); break;
		case 252: After = CapacityAfterRemovingFirst<252>(Case.Capacity, Case.Count); break;
		case 256: After = CapacityAfterRemovingFirst<256>(Case.Capacity, Case.Count); break;
		case 1024: After = CapacityAfterRemovingFirst<1024>(Case.Capacity, Case.Count); break;
		}
		EXPECT_EQ(After, Case.CapacityAfter) << Case.ElementSize << " bytes, " << Case.Capacity << "/" << Case.Count;
	}
}

TEST(Array, RemoveAtKeepsOrderAndDestroysTheRemoved)
{
	TArray<INT> Array = Sequence(6);
	Array.RemoveAt(1, 2);
	EXPECT_EQ(Values(Array), (std::vector<INT>{ 0, 3, 4, 5 }));
	Array.RemoveAt(3);
	EXPECT_EQ(Values(Array), (std::vector<INT>{ 0, 3, 4 }));

	{
		TArray<FCounted> Counted;
		for (INT i = 0; i < 5; i++)
			Counted.Append(FCounted(i));
		// The temporaries passed to Append are gone by now, so only the five elements count.
		EXPECT_EQ(FCounted::Live, 5);
		Counted.RemoveAt(1, 3);
		// Elements 1 to 3 are destroyed and element 4 closes the gap at index 1. A slot left
		// undestroyed, or destroyed twice, would give a number other than 2.
		EXPECT_EQ(FCounted::Live, 2);
		EXPECT_EQ(Counted(1).Value, 4);
	}
	EXPECT_EQ(FCounted::Live, 0);
}

TEST(Array, RemoveNothingChangesNothing)
{
	TArray<INT> Array;
	// With 100 of 200 slots used, removing even one element would shrink the block, as the 200/100
	// row of ShrinkRule shows. A removal of zero elements must therefore not apply that rule.
	MakeArray(Array, 200, 100);
	INT* Data = Array.GetData();
	Array.RemoveAt(5, 0);
	EXPECT_EQ(Array.Num(), 100);
	EXPECT_EQ(Array.GetCapacity(), 200);
	EXPECT_EQ(Array.GetData(), Data);
}

TEST(Array, RemoveEqualRemovesEveryMatchInOrder)
{
	int A, B, C;
	TArray<int*> Array;
	for (int* Item : { &A, &B, &A, &C })
		Array.Append(Item);
	EXPECT_EQ(Array.RemoveEqual(&A), 2);
	ASSERT_EQ(Array.Num(), 2);
	EXPECT_EQ(Array(0), &B);
	EXPECT_EQ(Array(1), &C);
	EXPECT_EQ(Array.RemoveEqual(&A), 0);
	EXPECT_EQ(Array.Num(), 2);
}

TEST(Array, RemoveEqualOfItsOwnElement)
{
	TArray<INT> Array;
	for (INT Item : { 7, 8, 7, 9 })
		Array.Append(Item);
	// The argument refers into the storage being compacted. Once 8 has moved to index 0 the
	// reference reads 8 instead of 7, so comparing through it from then on would match the wrong
	// elements.
	EXPECT_EQ(Array.RemoveEqual(Array(0)), 2);
	EXPECT_EQ(Values(Array), (std::vector<INT>{ 8, 9 }));
}

TEST(Array, AppendOfItsOwnElementWhileFull)
{
	TArray<FCounted> Array;
	for (INT i = 0; i < 33; i++)
		Array.Append(FCounted(100 + i));
	// The first growth gives 33 slots and all are used, so the next append must reallocate while
	// its source still lies in the old block.
	ASSERT_EQ(Array.Num(), Array.GetCapacity());
	Array.Append(Array(0));
	EXPECT_EQ(Array(33).Value, 100);
}

// The ways of adding that construct: each new element is constructed once,
// the growth is Grow's, and an element of the array's own may be the
// source while the array is full (the growth moves the block).
TEST(Array, AddingConstructsEachNewElement)
{
	// Lambdas without captures convert to the plain function pointer Add. Added is the number of
	// new elements, and Value is what each of them must hold.
	const struct
	{
		const char* Name;
		INT (*Add)(TArray<FCounted>& Array);
		INT Added;
		INT Value;
	} Cases[] =
	{
		{ "AddDefaulted", [](TArray<FCounted>& A) { return A.AddDefaulted(3); }, 3, 0 },
		{ "AddCopies of its own", [](TArray<FCounted>& A) { return A.AddCopies(3, A(0)); }, 3, 100 },
		{ "Emplace of its own", [](TArray<FCounted>& A) { return A.Emplace(A(1)); }, 1, 101 },
		{ "Emplace from arguments", [](TArray<FCounted>& A) { return A.Emplace(7); }, 1, 7 },
	};
	for (const auto& Case : Cases)
	{
		{
			TArray<FCounted> Array;
			for (INT i = 0; i < 33; i++)
				Array.Append(FCounted(100 + i));
			ASSERT_EQ(Array.Num(), Array.GetCapacity());
			EXPECT_EQ(Case.Add(Array), 33) << Case.Name;
			EXPECT_EQ(Array.Num(), 33 + Case.Added) << Case.Name;
			// The count after adding goes into the formula: three more give 36 + 32 + 108 / 8 = 81
			// slots, one more gives 34 + 32 + 102 / 8 = 78.
			EXPECT_EQ(Array.GetCapacity(), 33 + Case.Added + 32 + 3 * (33 + Case.Added) / 8) << Case.Name;
			// A temporary copy that protects the source from the reallocation must be destroyed by
			// now too.
			EXPECT_EQ(FCounted::Live, 33 + Case.Added) << Case.Name;
			for (INT i = 33; i < Array.Num(); i++)
				EXPECT_EQ(Array(i).Value, Case.Value) << Case.Name;
			EXPECT_EQ(Array(32).Value, 132) << Case.Name;
		}
		EXPECT_EQ(FCounted::Live, 0) << Case.Name;
	}
}

TEST(Array, AddDefaultedZeroesPlainValuesInAReusedBlock)
{
	TArray<INT> Array = Sequence(20);
	// The kept block may still hold 0 to 19, so AddDefaulted has to write the zeros itself;
	// leftovers would show up as 1, 2, 3 and so on.
	Array.Reset();
	EXPECT_EQ(Array.AddDefaulted(10), 0);
	EXPECT_EQ(Values(Array), std::vector<INT>(10, 0));
	EXPECT_EQ(Array.AddCopies(2, 5), 10);
	EXPECT_EQ(Values(Array), (std::vector<INT>{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5 }));
}

TEST(Array, ResetDestroysTheElementsAndKeepsTheBlock)
{
	TArray<FCounted> Array;
	for (INT i = 0; i < 40; i++)
		Array.Append(FCounted(i));
	const FCounted* Data = Array.GetData();
	const INT Capacity = Array.GetCapacity();
	Array.Reset();
	EXPECT_EQ(FCounted::Live, 0);
	EXPECT_EQ(Array.Num(), 0);
	EXPECT_EQ(Array.GetCapacity(), Capacity);
	EXPECT_EQ(Array.GetData(), Data);
	// Filling up to the capacity of 78, reached with the 34th append, must not move the block. One
	// element more would.
	for (INT i = 0; i < Capacity; i++)
		Array.Append(FCounted(i));
	EXPECT_EQ(Array.GetData(), Data);
	EXPECT_EQ(Array(Capacity - 1).Value, Capacity - 1);
}

TEST(Array, ClearLeavesTheGivenSlack)
{
	TArray<FCounted> Array;
	for (INT i = 0; i < 40; i++)
		Array.Append(FCounted(i));
	// Clear takes its argument as the exact capacity and adds no growth slack, unlike Grow.
	Array.Clear(10);
	EXPECT_EQ(FCounted::Live, 0);
	EXPECT_EQ(Array.Num(), 0);
	EXPECT_EQ(Array.GetCapacity(), 10);
	EXPECT_NE(Array.GetData(), nullptr);
	Array.Clear();
	EXPECT_EQ(Array.GetCapacity(), 0);
	EXPECT_EQ(Array.GetData(), nullptr);
}

TEST(Array, TrimKeepsTheElementsInExactCapacity)
{
	TArray<FCounted> Array;
	for (INT i = 0; i < 5; i++)
		Array.Append(FCounted(i));
	ASSERT_EQ(Array.GetCapacity(), 33);
	Array.Trim();
	EXPECT_EQ(Array.GetCapacity(), 5);
	EXPECT_EQ(FCounted::Live, 5);
	for (INT i = 0; i < 5; i++)
		EXPECT_EQ(Array(i).Value, i);
	// The growth after a trim is the usual one.
	Array.Append(FCounted(5));
	EXPECT_EQ(Array.GetCapacity(), 6 + 32 + 2);
	EXPECT_EQ(Array(5).Value, 5);

	TArray<INT> Empty;
	Empty.Trim();
	EXPECT_EQ(Empty.GetData(), nullptr);
	Empty.Append(1);
	Empty.RemoveAt(0);
	ASSERT_EQ(Empty.GetCapacity(), 0);
	Empty.Clear(10);
	// Ten free slots and no elements: Trim releases the block, so the pointer becomes null again.
	Empty.Trim();
	EXPECT_EQ(Empty.GetCapacity(), 0);
	EXPECT_EQ(Empty.GetData(), nullptr);
}

TEST(Array, CopyHasExactCapacityAndOwnElements)
{
	TArray<FCounted> Source;
	for (INT i = 0; i < 34; i++)
		Source.Append(FCounted(i));
	ASSERT_EQ(Source.GetCapacity(), 78);
	{
		TArray<FCounted> Copy(Source);
		EXPECT_EQ(Copy.Num(), 34);
		// The source's 44 free slots are not copied.
		EXPECT_EQ(Copy.GetCapacity(), 34);
		EXPECT_NE(Copy.GetData(), Source.GetData());
		EXPECT_EQ(FCounted::Live, 68);
		for (INT i = 0; i < 34; i++)
			EXPECT_EQ(Copy(i).Value, i);
	}
	EXPECT_EQ(FCounted::Live, 34);

	const TArray<FCounted> Empty;
	const TArray<FCounted> EmptyCopy(Empty);
	EXPECT_EQ(EmptyCopy.GetData(), nullptr);
	EXPECT_EQ(EmptyCopy.GetCapacity(), 0);
}

TEST(Array, AssignmentReplacesWithExactCapacity)
{
	TArray<FCounted> Source, Target;
	for (INT i = 0; i < 34; i++)
		Source.Append(FCounted(i));
	for (INT i = 0; i < 100; i++)
		Target.Append(FCounted(-1));
	Target = Source;
	EXPECT_EQ(Target.Num(), 34);
	EXPECT_EQ(Target.GetCapacity(), 34);
	// 34 elements in each array, so none of Target's former 100 is left over.
	EXPECT_EQ(FCounted::Live, 68);
	EXPECT_EQ(Target(33).Value, 33);

	Target = TArray<FCounted>();
	EXPECT_EQ(Target.GetData(), nullptr);
	EXPECT_EQ(FCounted::Live, 34);
}

TEST(Array, SelfAssignmentChangesNothing)
{
	TArray<INT> Array = Sequence(34);
	INT* Data = Array.GetData();
	const INT Capacity = Array.GetCapacity();
	TArray<INT>& Same = Array;
	Array = Same;
	// An ordinary assignment would replace the block, and releasing it first would destroy the
	// very elements to be copied.
	EXPECT_EQ(Array.GetData(), Data);
	EXPECT_EQ(Array.GetCapacity(), Capacity);
	EXPECT_EQ(Values(Array), Values(Sequence(34)));
}

TEST(Array, DestructionDestroysEveryElement)
{
	{
		TArray<FCounted> Array;
		for (INT i = 0; i < 50; i++)
			Array.Append(FCounted(i));
		EXPECT_EQ(FCounted::Live, 50);
	}
	EXPECT_EQ(FCounted::Live, 0);
}

// A size whose bytes the allocator cannot be asked for is refused before
// anything changes, instead of wrapping to a small block.
TEST(Array, RefusesSizesBeyondTheAllocator)
{
	TArray<TBytes<1024>> Big;
	// 5000000 * 1024 is 5120000000 bytes; cut to 32 bits that would be 825032704, a block far too
	// small for the count.
	EXPECT_EQ(ThrownMessage([&] { Big.Clear(5000000); }), "Array of 1024-byte elements cannot hold 5000000 elements");
	EXPECT_EQ(Big.GetData(), nullptr);
	// 4194304 * 1024 is exactly 2^32, which cut to 32 bits is 0, even before any slack.
	EXPECT_NE(ThrownMessage([&] { Big.Grow(4194304); }), "");
	EXPECT_EQ(Big.Num(), 0);

	TArray<INT> Small;
	Small.Grow(1);
	// One element plus MAXINT is more than an INT can hold, so the count itself overflows here,
	// not only the bytes.
	EXPECT_NE(ThrownMessage([&] { Small.Grow(MAXINT); }), "");
	EXPECT_EQ(Small.Num(), 1);
	EXPECT_EQ(Small.GetCapacity(), 33);
	EXPECT_NE(ThrownMessage([&] { Small.Clear(-1); }), "");
}


TEST(Array, FindAndContains)
{
	const struct { std::vector<INT> Items; INT Item; INT Found; } Cases[] =
	{
		{ {}, 1, -1 },
		{ { 1 }, 1, 0 },
		{ { 5, 7, 5 }, 5, 0 },
		{ { 5, 7, 5 }, 7, 1 },
		{ { 5, 7, 5 }, 6, -1 },
		{ { 0, 0, 3 }, 3, 2 },
	};
	for (const auto& Case : Cases)
	{
		TArray<INT> Array;
		for (INT Item : Case.Items)
			Array.Append(Item);
		EXPECT_EQ(Array.Find(Case.Item), Case.Found) << Case.Item;
		EXPECT_EQ(Array.Contains(Case.Item), Case.Found != -1) << Case.Item;
		EXPECT_EQ(Array.FindIf([&](INT Item) { return Item == Case.Item; }), Case.Found) << Case.Item;
		EXPECT_EQ(Array.ContainsIf([&](INT Item) { return Item == Case.Item; }), Case.Found != -1) << Case.Item;
	}
	// Strings compare by their text, letter case counting; a test of
	// another kind goes through FindIf.
	TArray<FString> Names;
	Names.Append(TEXT("Maps"));
	Names.Append(TEXT("maps"));
	EXPECT_EQ(Names.Find(FString(TEXT("maps"))), 1);
	EXPECT_FALSE(Names.Contains(FString(TEXT("MAPS"))));
	EXPECT_EQ(Names.FindIf([](const FString& Name) { return appStricmp(*Name, TEXT("MAPS")) == 0; }), 0);
	// Nothing is copied or made by a search.
	TArray<FCounted> Counted;
	Counted.AddDefaulted(3);
	const INT Live = FCounted::Live;
	// All three elements hold 0, so the search ends at index 0 although the item passed is the one
	// at index 2.
	EXPECT_EQ(Counted.Find(Counted(2)), 0);
	EXPECT_EQ(FCounted::Live, Live);
}

TEST(Array, InitHoldsCopiesInAnExactBlock)
{
	TArray<INT> Array = Sequence(40);
	Array.Init(5, -1);
	EXPECT_EQ(Values(Array), std::vector<INT>(5, -1));
	EXPECT_EQ(Array.GetCapacity(), 5);
	Array.Init(0, 7);
	EXPECT_EQ(Array.GetData(), nullptr);
	// The value may be one of the array's own elements.
	Array = Sequence(3);
	// The source lies in the block that Init replaces, so its value is needed beyond the life of
	// that element.
	Array.Init(4, Array(2));
	EXPECT_EQ(Values(Array), std::vector<INT>(4, 2));
	{
		TArray<FCounted> Counted;
		Counted.AddDefaulted(2);
		Counted.Init(3, FCounted(9));
		EXPECT_EQ(FCounted::Live, 3);
		EXPECT_EQ(Counted(2).Value, 9);
	}
	EXPECT_EQ(FCounted::Live, 0);
}

TEST(Array, RangeForWalksTheElementsInOrder)
{
	TArray<INT> Array = Sequence(5);
	for (INT& Item : Array)
		Item *= 2;
	std::vector<INT> Seen;
	const TArray<INT>& Const = Array;
	for (const INT Item : Const)
		Seen.push_back(Item);
	EXPECT_EQ(Seen, std::vector<INT>({ 0, 2, 4, 6, 8 }));
	TArray<INT> Empty;
	// Without a block, begin and end must be equal; a single pass through the body is a failure.
	for (INT Item : Empty)
		ADD_FAILURE() << Item;
}

}
