// The tool's global new and delete (Core/UnNew.cpp), linked into this
// runner alone. The runner registers its tests with new during static
// initialisation, before the framework's allocator is in place, so it also
// shows that such early blocks are served and later freed cleanly.
#include <new>
#include <gtest/gtest.h>
#include "TestEnvironment.h"
#include "FMallocAnsi.h"
#include "FMallocError.h"

namespace
{
struct alignas(64) FWide
{
	char Bytes[100];
};

// Made before main, while GMalloc is still the stand-by allocator.
struct FEarlyBlocks
{
	bool StandBy = GMalloc == &GMallocError;
	int* Numbers = new int[10];
	FWide* Wide = new FWide;
};
FEarlyBlocks* GEarly = new FEarlyBlocks;

// Counts what reaches GMalloc.
class FCountingMalloc : public FMallocAnsi
{
public:
	INT Mallocs = 0;
	INT Frees = 0;
	void* Malloc(DWORD Size) override
	{
		Mallocs++;
		return FMallocAnsi::Malloc(Size);
	}
	void Free(void* Ptr) override
	{
		Frees++;
		FMallocAnsi::Free(Ptr);
	}
};

bool IsAligned(const void* Ptr, size_t Alignment)
{
	return (reinterpret_cast<uintptr_t>(Ptr) & (Alignment - 1)) == 0;
}
} // namespace

TEST(GlobalNew, BlocksMadeBeforeStartupAreFreedLater)
{
	ASSERT_TRUE(GEarly->StandBy);
	ASSERT_EQ(GMalloc, &GMallocAnsi);
	EXPECT_TRUE(IsAligned(GEarly->Numbers, MALLOC_ALIGNMENT));
	EXPECT_TRUE(IsAligned(GEarly->Wide, 64));
	delete[] GEarly->Numbers;
	delete GEarly->Wide;
	delete GEarly;
	GEarly = nullptr;
}

TEST(GlobalNew, GoesToGMallocOnceStarted)
{
	FCountingMalloc Counting;
	FMalloc* Saved = GMalloc;
	GMalloc = &Counting;
	int* One = new int(7);
	auto* Many = new short[33];
	FWide* Wide = new FWide;
	int* Quiet = new (std::nothrow) int(1);
	// Seen from outside, so the compiler cannot drop the pairs.
	static void* volatile Sink[4];
	Sink[0] = One;
	Sink[1] = Many;
	Sink[2] = Wide;
	Sink[3] = Quiet;
	EXPECT_NE(Sink[3], nullptr);
	const INT Mallocs = Counting.Mallocs;
	delete One;
	delete[] Many;
	delete Wide;
	delete Quiet;
	const INT Frees = Counting.Frees;
	GMalloc = Saved;

	EXPECT_EQ(Mallocs, 4);
	EXPECT_EQ(Frees, 4);
}

TEST(GlobalNew, HonoursAlignment)
{
	for (size_t Alignment : { 16, 32, 64, 256, 4096 })
	{
		void* Ptr = ::operator new(24, std::align_val_t(Alignment));
		EXPECT_TRUE(IsAligned(Ptr, Alignment)) << Alignment;
		memset(Ptr, 0xAB, 24);
		::operator delete(Ptr, 24, std::align_val_t(Alignment));
	}
	void* Plain = ::operator new(3);
	EXPECT_TRUE(IsAligned(Plain, MALLOC_ALIGNMENT));
	::operator delete(Plain, 3);
}

TEST(GlobalNew, EmptyRequestsGetDistinctBlocks)
{
	void* A = ::operator new(0);
	void* B = ::operator new(0);
	EXPECT_NE(A, nullptr);
	EXPECT_NE(A, B);
	::operator delete(A);
	::operator delete(B);
}

TEST(GlobalNew, RequestsBeyondTheAllocatorsRangeFail)
{
	// GMalloc takes 32-bit sizes: a larger request must not wrap into a
	// small block.
	const volatile size_t Huge = (size_t(1) << 32) + 16;
	const volatile size_t Largest = ~size_t(0) - 8;
	EXPECT_THROW(::operator delete(::operator new(Huge)), std::bad_alloc);
	EXPECT_THROW(::operator delete[](::operator new[](Huge)), std::bad_alloc);
	EXPECT_THROW(::operator delete(::operator new(Largest, std::align_val_t(64)), std::align_val_t(64)), std::bad_alloc);
	EXPECT_EQ(::operator new(Huge, std::nothrow), nullptr);
	EXPECT_EQ(::operator new(Huge, std::align_val_t(64), std::nothrow), nullptr);
}
