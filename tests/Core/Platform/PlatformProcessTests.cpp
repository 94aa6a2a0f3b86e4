// Process, console, control events, system information and the aligned heap.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>

#include "Platform.h"

namespace
{
#ifndef _WIN32
	// Console control events come from signals on POSIX.
	const int CtrlSignals[] = { SIGINT, SIGQUIT, SIGHUP, SIGTERM };

	// Installs the handler before each test and gives the signals their default action back
	// afterwards, because signal handling belongs to the whole process. The tests raise signals in
	// their own process and take the resulting events from one pending queue.
	class PlatformCtrl : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			PlatInstallCtrlHandler();
			// Drains events an earlier test may have left, so each test starts with an empty
			// queue.
			while (PlatTakeCtrlEvent() != PLAT_CTRL_NONE)
			{
			}
		}
		void TearDown() override
		{
			// Without this a later test run in the same process would have its SIGINT or SIGTERM
			// caught instead of ending it.
			for (const int Signal : CtrlSignals)
				std::signal(Signal, SIG_DFL);
		}
	};

	TEST_F(PlatformCtrl, SignalsBecomeEventsInOrder)
	{
		// raise returns only after the handler has run, so each event is queued before the next
		// signal is raised. The order used here differs from that of CtrlSignals, so only arrival
		// order can satisfy the checks.
		std::raise(SIGTERM);
		std::raise(SIGINT);
		std::raise(SIGQUIT);
		std::raise(SIGHUP);
		EXPECT_EQ(PlatTakeCtrlEvent(), static_cast<uint32_t>(PLAT_CTRL_SHUTDOWN));
		EXPECT_EQ(PlatTakeCtrlEvent(), static_cast<uint32_t>(PLAT_CTRL_C));
		EXPECT_EQ(PlatTakeCtrlEvent(), static_cast<uint32_t>(PLAT_CTRL_BREAK));
		EXPECT_EQ(PlatTakeCtrlEvent(), static_cast<uint32_t>(PLAT_CTRL_CLOSE));
		EXPECT_EQ(PlatTakeCtrlEvent(), static_cast<uint32_t>(PLAT_CTRL_NONE));
	}

	TEST_F(PlatformCtrl, AFullQueueDropsNewEvents)
	{
		// The queue's capacity is left open: anything from 1 to 99 events kept out of 100 passes,
		// which proves both that events are stored and that the surplus is dropped.
		int Taken = 0;
		for (int i = 0; i < 100; i++)
			std::raise(SIGINT);
		while (PlatTakeCtrlEvent() == PLAT_CTRL_C)
			Taken++;
		EXPECT_GT(Taken, 0);
		EXPECT_LT(Taken, 100);
		std::raise(SIGINT); // room again
		EXPECT_EQ(PlatTakeCtrlEvent(), static_cast<uint32_t>(PLAT_CTRL_C));
	}

	using PlatformCtrlDeathTest = PlatformCtrl;

	TEST_F(PlatformCtrlDeathTest, EndingEventEndsWithItsSignal)
	{
		// Each call runs in a child process, as it does not return. KilledBySignal accepts only a
		// death by the signal itself, not an exit code, so the installed handler must not catch
		// it. Close and logoff share SIGHUP.
		const struct
		{
			uint32_t Event;
			int Signal;
		} Cases[] = {
			{ PLAT_CTRL_SHUTDOWN, SIGTERM },
			{ PLAT_CTRL_CLOSE, SIGHUP },
			{ PLAT_CTRL_LOGOFF, SIGHUP },
		};
		for (const auto& Case : Cases)
			EXPECT_EXIT(PlatEndAfterCtrlEvent(Case.Event), ::testing::KilledBySignal(Case.Signal), "") << Case.Event;
	}

#else
	// The system calls the handler on a thread of its own; nothing is
	// pending until it does.
	TEST(PlatformCtrl, NothingPendingAfterInstalling)
	{
		PlatInstallCtrlHandler();
		EXPECT_EQ(PlatTakeCtrlEvent(), static_cast<uint32_t>(PLAT_CTRL_NONE));
	}

	TEST(PlatformCtrlDeathTest, EndingEventEndsAsTheSystemWould)
	{
		// The value does not fit a positive int and becomes -1073741510, the form in which
		// ExitedWithCode compares it.
		const int ControlCExit = static_cast<int>(0xC000013A);
		for (const uint32_t Event : { PLAT_CTRL_SHUTDOWN, PLAT_CTRL_CLOSE, PLAT_CTRL_LOGOFF })
			EXPECT_EXIT(PlatEndAfterCtrlEvent(Event), ::testing::ExitedWithCode(ControlCExit), "") << Event;
		// Called outside EXPECT_EXIT on purpose: the test only passes if both calls return.
		PlatEndAfterCtrlEvent(PLAT_CTRL_C); // Ctrl+C and Ctrl+Break only leave a line
		PlatEndAfterCtrlEvent(PLAT_CTRL_BREAK);
	}
#endif

	TEST(PlatformProcessDeathTest, ExitProcessUsesTheCode)
	{
		// The call ends the process, so it runs in a child whose exit code is compared.
		EXPECT_EXIT(PlatExitProcess(3), ::testing::ExitedWithCode(3), "");
	}

#ifndef _WIN32
	TEST(PlatformProcess, CommandLineJoinsArguments)
	{
		char Program[] = "vellimor";
		char Folder[] = "/tmp/my cache";
		char Switch[] = "-CPUSPEED=1000";
		char* Args[] = { Program, Folder, Switch };
		PlatSetArguments(3, Args);
		// Arguments are joined by single spaces without quotes, so the space inside the folder
		// name looks like any other separator.
		EXPECT_STREQ(PlatCommandLine(), "vellimor /tmp/my cache -CPUSPEED=1000");
		// A second call replaces the line rather than adding to it.
		PlatSetArguments(1, Args);
		EXPECT_STREQ(PlatCommandLine(), "vellimor");
	}
#else
	TEST(PlatformProcess, CommandLineIsTheSystems)
	{
		const char* Line = PlatCommandLine();
		ASSERT_NE(Line, nullptr);
		EXPECT_NE(std::string(Line).find("PlatformTests"), std::string::npos) << Line;
		char Program[] = "other";
		char* Args[] = { Program };
		// Setting arguments must not change the line here, since it comes from the system.
		PlatSetArguments(1, Args);
		EXPECT_STREQ(PlatCommandLine(), Line);
	}
#endif

	TEST(PlatformProcess, ConsoleWritesUtf8AndNoTitleWhenNotATerminal)
	{
		::testing::internal::CaptureStdout();
		PlatConsoleWrite(u"h\u00E9llo ");
		// Captured output goes to a file, not a terminal, so the title must leave no bytes between
		// the two texts.
		PlatSetConsoleTitle(u"Title");
		PlatConsoleWrite(u"\U0001F600\n");
		// Flushed before the capture is read, or text still buffered could be missing from it.
		PlatConsoleFlush();
		EXPECT_EQ(::testing::internal::GetCapturedStdout(), "h\xC3\xA9llo \xF0\x9F\x98\x80\n");
	}

	TEST(PlatformProcess, DebugOutputNeedsADebugger)
	{
		// With a debugger attached the text may be shown, so the check for silence would not
		// apply.
		if (PlatIsDebuggerPresent())
			GTEST_SKIP() << "running under a debugger";
		::testing::internal::CaptureStderr();
		PlatDebugOutput(u"hidden");
		EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
	}

	// Only the addresses of these two matter; they are never called.
	void PureCallA() {}
	void PureCallB() {}

	TEST(PlatformProcess, PureCallHandlerReturnsThePreviousOne)
	{
		// Each call hands back the handler it replaces, and the last one puts the original back
		// for the rest of the process.
		const FPlatPureCallHandler Original = PlatSetPureCallHandler(PureCallA);
		EXPECT_EQ(PlatSetPureCallHandler(PureCallB), &PureCallA);
		EXPECT_EQ(PlatSetPureCallHandler(Original), &PureCallB);
	}

	TEST(PlatformProcess, SleepAdvancesTheTimer)
	{
		const uint32_t Start = PlatTimeMilliseconds();
		const uint64_t Cycles = PlatReadCycles();
		PlatSleep(20);
		// Unsigned subtraction stays right when the 32-bit timer wraps: from 0xFFFFFFF6 to 10
		// still gives 20.
		EXPECT_GE(static_cast<uint32_t>(PlatTimeMilliseconds() - Start), 20u);
		EXPECT_GT(PlatReadCycles(), Cycles);
	}

	TEST(PlatformSystem, MachineFacts)
	{
		EXPECT_EQ(PlatIsWindowsXPOrLater(), 1);

		uint32_t PageSize = 0, Processors = 0;
		PlatSystemInfo(&PageSize, &Processors);
		EXPECT_GT(PageSize, 0u);
		// A power of two shares no bit with the number below it: 4096 & 4095 is 0. Zero would pass
		// as well, hence the check before.
		EXPECT_EQ(PageSize & (PageSize - 1), 0u);
		EXPECT_GE(Processors, 1u);

		uint64_t Phys = 0, PageFile = 0, Virtual = 0;
		PlatMemoryStatus(&Phys, &PageFile, &Virtual);
		EXPECT_GT(Phys, 0u);
		EXPECT_GT(Virtual, 0u);

		char16_t Name[256];
		EXPECT_EQ(PlatComputerName(Name, 256), 1);
		EXPECT_NE(Name[0], 0);
		char16_t Tiny[3];
		// A buffer this small may be refused; if the call succeeds, the name has to be cut to two
		// units and the NUL.
		if (PlatUserName(Tiny, 3))
		{
			EXPECT_LE(std::char_traits<char16_t>::length(Tiny), 2u);
		}
	}

	TEST(PlatformSystem, ProcessorOffersVendorAndSse)
	{
		uint32_t A, B, C, D;
		PlatCpuId(0, &A, &B, &C, &D);
		// Leaf 0 returns the highest supported leaf, and leaf 1 is asked for below.
		EXPECT_GE(A, 1u);
		char Vendor[13];
		// The twelve vendor characters come in the register order B, D, C and carry no terminator.
		memcpy(Vendor, &B, 4);
		memcpy(Vendor + 4, &D, 4);
		memcpy(Vendor + 8, &C, 4);
		Vendor[12] = 0;
		EXPECT_EQ(strlen(Vendor), 12u);

		PlatCpuId(1, &A, &B, &C, &D);
		// Bit 25 of D in leaf 1 reports SSE.
		EXPECT_NE(D & 0x02000000u, 0u);

		// The tolerance is relative because the result is an estimate: 0.5 may be off by 0.0005,
		// and 10 by 0.01.
		EXPECT_NEAR(PlatReciprocalSqrtEstimate(4.0f), 0.5f, 0.5f * 1e-3f);
		EXPECT_NEAR(PlatReciprocalSqrtEstimate(0.01f), 10.0f, 10.0f * 1e-3f);
	}

	// ---------------------------------------------------------------------------

	bool IsAligned(const void* Ptr, size_t Alignment)
	{
		return reinterpret_cast<uintptr_t>(Ptr) % Alignment == 0;
	}

	// Byte i becomes the low eight bits of i * 31 + Seed; with seed 7, byte 9 is 286 - 256 = 30.
	// Neighbouring bytes differ, so content moved by a few bytes is noticed by Holds.
	void Fill(void* Ptr, size_t Size, unsigned Seed)
	{
		for (size_t i = 0; i < Size; i++)
			static_cast<unsigned char*>(Ptr)[i] = static_cast<unsigned char>(i * 31 + Seed);
	}

	bool Holds(const void* Ptr, size_t Size, unsigned Seed)
	{
		for (size_t i = 0; i < Size; i++)
			if (static_cast<const unsigned char*>(Ptr)[i] != static_cast<unsigned char>(i * 31 + Seed))
				return false;
		return true;
	}

	TEST(PlatformHeap, AlignedBlocksKeepAlignmentAndContent)
	{
		// The rows both grow and shrink their blocks, with sizes that are not multiples of the
		// alignment among them.
		const struct
		{
			size_t Size;
			size_t Grown;
			size_t Alignment;
		} Cases[] = {
			{ 1, 100, 16 },
			{ 24, 7, 16 },
			{ 1000, 100000, 64 },
			{ 5000, 16, 4096 },
			{ 3, 5, 1 }, // smaller alignments still get 16
		};
		for (const auto& Case : Cases)
		{
			const size_t Alignment = Case.Alignment < 16 ? 16 : Case.Alignment;
			void* Ptr = PlatAlignedMalloc(Case.Size, Case.Alignment);
			ASSERT_NE(Ptr, nullptr);
			EXPECT_TRUE(IsAligned(Ptr, Alignment)) << Case.Size;
			Fill(Ptr, Case.Size, 7);
			void* Grown = PlatAlignedRealloc(Ptr, Case.Grown, Case.Alignment);
			ASSERT_NE(Grown, nullptr);
			EXPECT_TRUE(IsAligned(Grown, Alignment)) << Case.Size;
			// Only the smaller of the two sizes survives a resize: 24 to 7 compares 7 bytes, 1 to
			// 100 compares one.
			EXPECT_TRUE(Holds(Grown, Case.Size < Case.Grown ? Case.Size : Case.Grown, 7)) << Case.Size;
			Fill(Grown, Case.Grown, 9); // the whole new size is usable
			PlatAlignedFree(Grown);
		}
		EXPECT_EQ(PlatHeapCheck(), -2);
	}

	TEST(PlatformHeap, EdgeSizes)
	{
		void* A = PlatAlignedMalloc(0, 16);
		void* B = PlatAlignedMalloc(0, 16);
		ASSERT_NE(A, nullptr);
		ASSERT_NE(B, nullptr);
		// Empty blocks are real allocations with addresses of their own, and each has to be freed.
		EXPECT_NE(A, B);
		PlatAlignedFree(A);
		PlatAlignedFree(B);
		PlatAlignedFree(nullptr);

		// Resizing null acts as a plain allocation.
		void* C = PlatAlignedRealloc(nullptr, 32, 16);
		ASSERT_NE(C, nullptr);
		EXPECT_EQ(PlatAlignedRealloc(C, 0, 16), nullptr); // freed

		// Adding 16 bytes of padding to this size would wrap round to 7, so the overflow must be
		// caught before anything is allocated.
		EXPECT_EQ(PlatAlignedMalloc(SIZE_MAX - 8, 16), nullptr);
		void* D = PlatAlignedMalloc(8, 16);
		Fill(D, 8, 1);
		EXPECT_EQ(PlatAlignedRealloc(D, SIZE_MAX - 8, 16), nullptr);
		EXPECT_TRUE(Holds(D, 8, 1)); // the old block survives a failed growth
		// After a failed growth D still belongs to the caller, unlike C, which the resize to 0
		// released.
		PlatAlignedFree(D);
		EXPECT_EQ(PlatAlignedMalloc(16, 48), nullptr); // not a power of two
	}
}
