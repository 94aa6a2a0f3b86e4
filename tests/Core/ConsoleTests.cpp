// The console's two streams as the programs write them: a write that fails
// is remembered, and the program's exit code and last words say so.
#include <string>
#include <gtest/gtest.h>
#include "Core.h"
#include "PlatformFaults.h"
#include "UnConsole.h"

namespace
{
	std::u16string GSaid;

	int RecordingErrorWrite(const char16_t* Text)
	{
		GSaid += Text;
		return 1;
	}

	// The exit code for ExitCode, with what the program said on standard
	// error meanwhile.
	INT ExitCodeSaying(INT ExitCode, std::u16string& Said)
	{
		GSaid.clear();
		const FPlatFileCalls Saved = GPlatFileCalls;
		GPlatFileCalls.ErrorConsoleWrite = RecordingErrorWrite;
		const INT Code = appConsoleExitCode(TEXT("prog"), ExitCode);
		GPlatFileCalls = Saved;
		Said = GSaid;
		return Code;
	}

	// A write of Kind fails with a full disk, a later one with another
	// error.
	void FailWrites(EPlatCallKind Kind)
	{
		FPlatFaults Faults({ { Kind, 1, PLAT_ERROR_DISK_FULL } });
		appConsoleWrite(Kind == PCK_ErrorConsoleWrite ? PLAT_STANDARD_ERROR : PLAT_STANDARD_OUTPUT, TEXT(""));
		appConsoleFlush();
		GPlatFileCalls.ConsoleWrite = [](const char16_t*) { PlatSetLastError(PLAT_ERROR_ACCESS_DENIED); return 0; };
		appConsoleWrite(PLAT_STANDARD_OUTPUT, TEXT(""));
	}
}

TEST(ConsoleTest, AFailedWriteFailsTheRunAndIsSaidWithItsReason)
{
	// Only the first failure counts: the full disk's reason is said.
	char16_t Reason[256];
	PlatSystemErrorText({ PLAT_ERROR_DISK_FULL, PlatSystemErrorFor(PLAT_ERROR_DISK_FULL) }, Reason, 256);
	ASSERT_NE(std::u16string(Reason), u"");
	const std::u16string Expected = u"prog: write error: " + std::u16string(Reason) + u"\n";
	const EPlatCallKind Kinds[] = { PCK_ConsoleWrite, PCK_ErrorConsoleWrite, PCK_ConsoleFlush };
	for (EPlatCallKind Kind : Kinds)
	{
		SCOPED_TRACE(PlatCallKindName(Kind));
		std::u16string Said;
		FailWrites(Kind);
		EXPECT_EQ(ExitCodeSaying(0, Said), 1);
		EXPECT_EQ(Said, Expected);
		// Said once: the next end finds the console as new.
		EXPECT_EQ(ExitCodeSaying(0, Said), 0);
		EXPECT_EQ(Said, u"");
		// A failure the run had already keeps its own code.
		FailWrites(Kind);
		EXPECT_EQ(ExitCodeSaying(2, Said), 2);
		EXPECT_EQ(Said, Expected);
	}
}
