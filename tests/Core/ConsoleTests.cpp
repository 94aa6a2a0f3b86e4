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
}

TEST(ConsoleTest, AFailedWriteFailsTheRunAndIsSaidWithItsReason)
{
	const EPlatCallKind Kinds[] = { PCK_ConsoleWrite, PCK_ErrorConsoleWrite, PCK_ConsoleFlush };
	for (EPlatCallKind Kind : Kinds)
	{
		SCOPED_TRACE(PlatCallKindName(Kind));
		appConsoleReset();
		{
			FPlatFaults Faults({ { Kind, 1, PLAT_ERROR_DISK_FULL } });
			appConsoleWrite(Kind == PCK_ErrorConsoleWrite ? PLAT_STANDARD_ERROR : PLAT_STANDARD_OUTPUT, TEXT(""));
			appConsoleFlush();
			// Only the first failure counts.
			GPlatFileCalls.ConsoleWrite = [](const char16_t*) { PlatSetLastError(PLAT_ERROR_ACCESS_DENIED); return 0; };
			appConsoleWrite(PLAT_STANDARD_OUTPUT, TEXT(""));
		}
		FPlatError Error;
		ASSERT_TRUE(appConsoleFailed(&Error));
		EXPECT_EQ(Error.Code, PLAT_ERROR_DISK_FULL);
		std::u16string Said;
		EXPECT_EQ(ExitCodeSaying(0, Said), 1);
		char16_t Reason[256];
		PlatSystemErrorText(Error, Reason, 256);
		EXPECT_EQ(Said, u"prog: write error: " + std::u16string(Reason) + u"\n");
		EXPECT_NE(std::u16string(Reason), u"");
		// A failure the run had already keeps its own code.
		EXPECT_EQ(ExitCodeSaying(2, Said), 2);
	}
	appConsoleReset();
	std::u16string Said;
	EXPECT_EQ(ExitCodeSaying(0, Said), 0);
	EXPECT_EQ(Said, u"");
}
