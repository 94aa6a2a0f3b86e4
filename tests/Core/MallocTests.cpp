// The allocators: aligned blocks from the run-time heap, and the stand-by
// allocator that reports every use as a fatal error.
#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include "TestEnvironment.h"
#include "FMallocAnsi.h"
#include "FMallocError.h"

namespace
{

// The alignment all blocks are held to is 16 bytes.
bool Aligned(const void* Ptr)
{
	return ((uintptr_t)Ptr % 16) == 0;
}

// Attaches a recording device to GLog and clears the fatal-error state, so
// that each fatal error is reported as the first one.
class FFatalErrorScope
{
public:
	FRecordingDevice Device;
	FFatalErrorScope()
	{
		GCriticalError = 0;
		GLog->AddDevice(&Device);
	}
	// Detaches the device while it still exists, since the member is destroyed only after this
	// body. The flag and the history are cleared so that the next test does not inherit this
	// error.
	~FFatalErrorScope()
	{
		GLog->RemoveDevice(&Device);
		GCriticalError = 0;
		GErrorHistory[0] = 0;
	}
};

// An error device that returns, to reach the allocator's own last check.
class FReturningError : public FOutputDeviceError
{
public:
	std::string Messages;
	void Serialize(const TCHAR* Text, EHardcodedName) override { Messages += Narrow(Text) + "\n"; }
	void HandleError() override {}
};

} // namespace

TEST(Malloc, BlocksAreAlignedAndKeepTheirContent)
{
	// The sizes include zero and the neighbours of the 16-byte alignment.
	for (DWORD Size : { 0u, 1u, 15u, 16u, 17u, 1000u, 100000u })
	{
		BYTE* Block = (BYTE*)GMallocAnsi.Malloc(Size);
		ASSERT_NE(Block, nullptr) << Size;
		EXPECT_TRUE(Aligned(Block)) << Size;
		// A recognisable pattern, so that the loops below can tell bytes that were carried over
		// from bytes that were not.
		std::memset(Block, 0x5A, Size);

		// Block must not be used from here on; Realloc may have moved it. The new bytes past Size
		// have no defined content and are not compared.
		BYTE* Grown = (BYTE*)GMallocAnsi.Realloc(Block, Size + 5000);
		ASSERT_NE(Grown, nullptr);
		EXPECT_TRUE(Aligned(Grown)) << Size;
		for (DWORD i = 0; i < Size; i++)
			ASSERT_EQ(Grown[i], 0x5A) << Size << " at " << i;

		BYTE* Shrunk = (BYTE*)GMallocAnsi.Realloc(Grown, Size / 2 + 1);
		ASSERT_NE(Shrunk, nullptr);
		EXPECT_TRUE(Aligned(Shrunk)) << Size;
		// The new size of 17 is 9, and nine bytes are compared. The second bound matters for size
		// 0: the block then has one byte, which the pattern never covered.
		for (DWORD i = 0; i < Size / 2 + 1 && i < Size; i++)
			ASSERT_EQ(Shrunk[i], 0x5A) << Size << " at " << i;
		GMallocAnsi.Free(Shrunk);
	}
}

TEST(Malloc, SizeZeroGivesDistinctBlocks)
{
	// Both blocks are alive together, otherwise the second could rightly reuse the address of the
	// first.
	void* A = GMallocAnsi.Malloc(0);
	void* B = GMallocAnsi.Malloc(0);
	EXPECT_NE(A, nullptr);
	EXPECT_NE(A, B);
	EXPECT_TRUE(Aligned(A));
	EXPECT_TRUE(Aligned(B));
	GMallocAnsi.Free(A);
	GMallocAnsi.Free(B);
}

TEST(Malloc, ReallocEdges)
{
	// Reallocating null acts as an allocation. Reallocating to size 0 gives null back, which
	// leaves nothing here to free.
	void* Block = GMallocAnsi.Realloc(nullptr, 32);
	ASSERT_NE(Block, nullptr);
	EXPECT_TRUE(Aligned(Block));
	EXPECT_EQ(GMallocAnsi.Realloc(Block, 0), nullptr);
	GMallocAnsi.Free(nullptr);
}

TEST(Malloc, AnsiSideOperations)
{
	// Values other than zero, to show that the call itself writes the zeros.
	INT A = 5, B = 6;
	GMallocAnsi.GetAllocationInfo(A, B);
	EXPECT_EQ(A, 0);
	EXPECT_EQ(B, 0);
	EXPECT_EQ(GMallocAnsi.PhysicalAlloc(64, 0), nullptr);
	GMallocAnsi.PhysicalFree(nullptr);
	EXPECT_EQ(ThrownMessage([] { GMallocAnsi.HeapCheck(); }), "");

	FRecordingDevice Device;
	// Attached around this one call, so that Lines holds nothing but the dump.
	GLog->AddDevice(&Device);
	GMallocAnsi.DumpAllocs();
	GLog->RemoveDevice(&Device);
	EXPECT_EQ(Device.Lines, "Exit: Allocation checking disabled\n");
}

TEST(Malloc, FreeFunctionsGoThroughGMalloc)
{
	void* Block = appMalloc(24);
	EXPECT_TRUE(Aligned(Block));
	Block = appRealloc(Block, 48);
	EXPECT_TRUE(Aligned(Block));
	appFree(Block);

	FFatalErrorScope Scope;
	FMalloc* Saved = GMalloc;
	GMalloc = &GMallocError;
	const std::string Thrown = ThrownMessage([] { appMalloc(8); });
	// ThrownMessage has caught the throw, so this line is reached. The real allocator must be back
	// before anything else allocates through GMalloc.
	GMalloc = Saved;
	EXPECT_EQ(Thrown, "<int 1>");
	EXPECT_NE(Scope.Device.Lines.find("Called appMalloc before memory init"), std::string::npos);
}

TEST(Malloc, ErrorAllocatorReportsEverySlot)
{
	// Name is the text each slot reports, and the forms differ: some carry an app prefix, some the
	// class, and PhysicalFree neither.
	const struct { const char* Name; std::function<void()> Call; } Slots[] = {
		{ "appMalloc", [] { GMallocError.Malloc(16); } },
		{ "appRealloc", [] { GMallocError.Realloc(nullptr, 16); } },
		{ "appFree", [] { GMallocError.Free(nullptr); } },
		{ "PhysicalFree", [] { GMallocError.PhysicalFree(nullptr); } },
		{ "appDumpAllocs", [] { GMallocError.DumpAllocs(); } },
		{ "appHeapCheck", [] { GMallocError.HeapCheck(); } },
		{ "FMallocError::Init", [] { GMallocError.Init(0); } },
		{ "FMallocError::Exit", [] { GMallocError.Exit(); } },
		{ "FMallocError::DumpMemoryImage", [] { GMallocError.DumpMemoryImage(); } },
		{ "FMallocError::GetAllocationInfo", [] { INT A, B; GMallocError.GetAllocationInfo(A, B); } },
	};
	for (const auto& Slot : Slots)
	{
		// A new scope for each slot: it clears GCriticalError, and the expected lines are those of
		// a first error.
		FFatalErrorScope Scope;
		const std::string Message = std::string("Called ") + Slot.Name + " before memory init";
		EXPECT_EQ(ThrownMessage(Slot.Call), "<int 1>") << Slot.Name;
		EXPECT_EQ(Scope.Device.Lines, "Critical: appError called:\nCritical: " + Message + "\n");
		// Only the start is compared, as the history may go on after the message.
		EXPECT_EQ(Narrow(GErrorHistory).rfind(Message, 0), 0u) << Narrow(GErrorHistory);
	}
	// The one slot expected to return, with null, instead of throwing; so it is not in the table.
	EXPECT_EQ(GMallocError.PhysicalAlloc(16, 0), nullptr);
}

TEST(Malloc, ErrorAllocatorFailsItsCheckWhenTheReportReturns)
{
	FReturningError Returning;
	FOutputDeviceError* Saved = GError;
	// With an error device that returns, control comes back into the allocator and reaches its
	// check. The old device is restored before the results are compared.
	GError = &Returning;
	const std::string Thrown = ThrownMessage([] { GMallocError.Malloc(1); });
	GError = Saved;
	EXPECT_EQ(Returning.Messages, "Called appMalloc before memory init\n");
	EXPECT_EQ(Thrown, "Assertion failed: 0 [Core/Core line=16]");
}

TEST(MallocDeathTest, ErrorAllocatorBeforeStartupEndsTheProcess)
{
	// In this style the child process runs the test binary afresh instead of going on from a fork,
	// which suits a process that may have threads.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// The block runs in the child process, so clearing GError there needs no restoring here. The
	// message is matched against the child's standard error.
	EXPECT_EXIT(
		{
			GError = nullptr;
			GMallocError.Malloc(1);
		},
		::testing::ExitedWithCode(1), "Called appMalloc before memory init");
}
