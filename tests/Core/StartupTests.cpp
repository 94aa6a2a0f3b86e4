// Start-up pieces that can run inside the test process: the command-line
// record and the switches read from it, the CRC table, the system texts,
// the scratch stack's exit check and the pure-call handler.
#include <chrono>
#include <regex>
#include <gtest/gtest.h>
#include "TestEnvironment.h"

namespace
{
// Restores GCommandLine, which appRecordCommandLine overwrites.
class StartupTest : public ::testing::Test
{
protected:
	// Checks start-up functions by calling them directly and looking at the globals and texts they
	// leave behind. The StartupTest cases pass a raw argument text to appRecordCommandLine, then
	// read it back through appCommandLine or hand it to the switch and number parsers; the buffer
	// is emptied after each case. The remaining tests look at the platform report, the CRC table,
	// the date and name texts, the square root and the pure-call handler. Where a test hooks into
	// a global logger or handler, it undoes that before it ends.
	void TearDown() override { GCommandLine[0] = 0; }
};

struct FCommandLineCase
{
	const char* ArgTail;
	const char* Expected;
};

// The first word and one space after it are dropped, and the rest stays as typed: two spaces
// before "two words" leave one. A quoted first word may hold spaces, runs on past its closing
// quote to the next space, and swallows everything if the quote is not closed. An empty pair of
// quotes still counts as the first word.
const FCommandLineCase CommandLineCases[] = {
	{ "", "" },
	{ "C:\\Cache", "" },
	{ "C:\\Cache --S", "--S" },
	{ "C:\\Cache -S", "-S" },
	{ "C:\\Cache  two words ", " two words " },
	{ "\"C:\\My Cache\" /-s", "/-s" },
	{ "\"C:\\Cache --S", "" },
	{ "\"C:\\Cache\"x --S", "--S" },
	{ "\"\" rest", "rest" },
	{ "C:\\Cache \"quoted\" MiXed", "\"quoted\" MiXed" },
};
} // namespace

TEST_F(StartupTest, RecordsTheWordsAfterTheFirst)
{
	for (const FCommandLineCase& Case : CommandLineCases)
	{
		appRecordCommandLine(Widen(Case.ArgTail).c_str());
		EXPECT_EQ(Narrow(appCommandLine()), Case.Expected) << "tail: " << Case.ArgTail;
	}
}

TEST_F(StartupTest, CutsALongCommandLineWithinTheBuffer)
{
	// The first word is dropped, then the 5000 characters are cut to COMMAND_LINE_SIZE - 1, which
	// leaves one unit for the NUL.
	const std::u16string Long = u"C:\\Cache " + std::u16string(5000, u'x');
	appRecordCommandLine(Long.c_str());
	EXPECT_EQ(std::u16string(appCommandLine()), std::u16string(COMMAND_LINE_SIZE - 1, u'x'));

	// A cut that would fall inside a surrogate pair drops the whole pair.
	std::u16string Pair = u"C:\\Cache " + std::u16string(COMMAND_LINE_SIZE - 2, u'y');
	// The pair needs two units where only one is left before the NUL. Its first half would fit
	// alone, so the expected text stops at the last 'y'.
	Pair += u"\xD83D\xDE00";
	appRecordCommandLine(Pair.c_str());
	EXPECT_EQ(std::u16string(appCommandLine()), std::u16string(COMMAND_LINE_SIZE - 2, u'y'));
}

TEST_F(StartupTest, SwitchesAreFoundInTheRecordedCommandLine)
{
	struct FSwitchCase
	{
		const char* ArgTail;
		const char16_t* Switch;
		BOOL Expected;
	};
	// The switch "-S" has a dash of its own, so the command line must show a lead character before
	// it: "--S" or "/-S", while a plain "-S" does not count. Case is ignored, and a word without a
	// lead is no switch.
	const FSwitchCase Cases[] = {
		{ "C:\\Cache --S", u"-S", 1 },
		{ "C:\\Cache /-S", u"-S", 1 },
		{ "\"C:\\My Cache\" /-s", u"-S", 1 },
		{ "C:\\Cache -S", u"-S", 0 },
		{ "--S", u"-S", 0 }, // the first word is the folder, not a switch
		{ "\"C:\\Cache --S", u"-S", 0 },
		{ "C:\\Cache -WarningsAsErrors", u"WARNINGSASERRORS", 1 },
		{ "C:\\Cache -WARNINGSASERRORS --S", u"WARNINGSASERRORS", 1 },
		{ "C:\\Cache -WARNINGSASERRORS --S", u"-S", 1 },
		{ "C:\\Cache WARNINGSASERRORS", u"WARNINGSASERRORS", 0 },
	};
	for (const FSwitchCase& Case : Cases)
	{
		appRecordCommandLine(Widen(Case.ArgTail).c_str());
		EXPECT_EQ(appHasSwitch(appCommandLine(), Case.Switch), Case.Expected)
			<< "tail: " << Case.ArgTail << " switch: " << Narrow(Case.Switch);
	}
}

TEST_F(StartupTest, CpuSpeedIsReadFromTheCommandLine)
{
	FLOAT Speed = 0.f;
	appRecordCommandLine(u"C:\\Cache -CPUSPEED=1000");
	EXPECT_TRUE(appParseFloat(appCommandLine(), u"CPUSPEED=", Speed));
	EXPECT_FLOAT_EQ(Speed, 1000.f);
	// The name inside a longer word does not count, so the X in front makes the parse fail.
	appRecordCommandLine(u"C:\\Cache XCPUSPEED=1000");
	EXPECT_FALSE(appParseFloat(appCommandLine(), u"CPUSPEED=", Speed));
}

// The restore program's start-up: the machine is described as ever, but
// the clock is not measured, which alone takes three passes of 200 ms.
TEST(PlatformReport, WithoutTheClockTheReportIsQuickAndHasNoSpeed)
{
	FRecordingDevice Recorder;
	GLog->AddDevice(&Recorder);
	const auto Start = std::chrono::steady_clock::now();
	appPlatformStartup(STARTUP_NoClock);
	const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
	// Recorder is a local that GLog points to, so it must be taken off before the test returns.
	GLog->RemoveDevice(&Recorder);
	// Three passes of 200 ms would take 0.6 s, so this bound fails if the clock is measured but
	// leaves room for the rest of the report.
	EXPECT_LT(Seconds, 0.3);
	EXPECT_EQ(GCycleSeconds, 1.0);
	EXPECT_NE(Recorder.Lines.find("Init: CPU Detected: "), std::string::npos) << Recorder.Lines;
	EXPECT_NE(Recorder.Lines.find("Init: Memory total: "), std::string::npos) << Recorder.Lines;
	EXPECT_EQ(Recorder.Lines.find("CPU Speed"), std::string::npos) << Recorder.Lines;
}

TEST(Crc32Table, HasTheWorkedEntries)
{
	// The entries are built from the top bit down. Index 1 starts as 0x01000000; seven shifts
	// bring it to the top bit and the eighth pushes that out and XORs in the polynomial, giving
	// 0x04C11DB7. Index 2 gets there one step sooner, so its last shift doubles this to
	// 0x09823B6E.
	appInitCrc32Table();
	EXPECT_EQ(GCrc32Table[0], 0u);
	EXPECT_EQ(GCrc32Table[1], 0x04C11DB7u);
	EXPECT_EQ(GCrc32Table[2], 0x09823B6Eu);
	EXPECT_EQ(GCrc32Table[128], 0x690CE0EEu);
	EXPECT_EQ(GCrc32Table[255], 0xB1F740B4u);
}

TEST(SystemTexts, DateTimeHasTheFixedForm)
{
	const std::string Text = Narrow(appDateTime());
	EXPECT_TRUE(std::regex_match(Text, std::regex(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d)"))) << Text;
}

TEST(SystemTexts, NamesKeepOnlyLettersAndDigits)
{
	struct FNameCase
	{
		const char16_t* Name;
		const char* Expected;
	};
	const FNameCase Cases[] = {
		{ u"WORK-PC_01", "WORKPC01" },
		{ u"John Q. Public", "JohnQPublic" },
		{ u"caf\u00E9-\u4E2D9", "caf9" },
		{ u"-_. ", "" },
		{ u"", "" },
	};
	for (const FNameCase& Case : Cases)
	{
		// The text is filtered in place, so it needs a writable copy. The string object keeps its
		// old size, which is why the result is read through c_str() up to the new NUL.
		std::u16string Text = Case.Name;
		appKeepAlnum(&Text[0]);
		EXPECT_EQ(Narrow(Text.c_str()), Case.Expected);
	}

	const std::string Computer = Narrow(appComputerName());
	// The star admits an empty name, which is what is left when no character is an ASCII letter or
	// digit.
	EXPECT_TRUE(std::regex_match(Computer, std::regex("[A-Za-z0-9]*"))) << Computer;
	EXPECT_EQ(appComputerName(), appComputerName()); // the same buffer, filled once
	EXPECT_TRUE(std::regex_match(Narrow(appUserName()), std::regex("[A-Za-z0-9]*")));
}

TEST(PlatformServices, FastSqrt)
{
	// The tolerance is one millionth of the expected root, so it grows with the value: 0.1 at 1e5.
	// At zero it would have no width, hence the exact comparison there.
	EXPECT_NEAR(appFastSqrt(4.f), 2.f, 2.f * 1e-6f);
	EXPECT_NEAR(appFastSqrt(2.25f), 1.5f, 1.5f * 1e-6f);
	EXPECT_NEAR(appFastSqrt(1e10f), 1e5f, 1e5f * 1e-6f);
	EXPECT_EQ(appFastSqrt(0.f), 0.f);
}

namespace
{
INT GPreviousHandlerCalls = 0;
void CountingPureCallHandler()
{
	GPreviousHandlerCalls++;
}
} // namespace

TEST(PlatformServices, PureCallHandlerReportsOnceThenPassesOn)
{
	// The first call is a fatal error; keep the process-wide error state.
	const BOOL SavedCritical = GCriticalError;
	const std::u16string SavedHistory = GErrorHistory;
	const FPlatPureCallHandler SavedPrevious = GPrevPureCallHandler;
	// The counter takes the place of the previous handler, which shows when the call is passed on:
	// not the first time, when a throw ends it, but the second.
	GPrevPureCallHandler = CountingPureCallHandler;

	EXPECT_EQ(ThrownMessage([] { appPureCallHandler(); }), "<int 1>");
	// rfind with position 0 can match only at the start, so this asks whether the history begins
	// with the text.
	EXPECT_EQ(Narrow(GErrorHistory).rfind("Pure virtual function being called", 0), 0u);
	EXPECT_EQ(GPreviousHandlerCalls, 0);
	EXPECT_EQ(ThrownMessage([] { appPureCallHandler(); }), "");
	EXPECT_EQ(GPreviousHandlerCalls, 1);

	// Only EXPECT checks stand above, so a failed one does not skip these lines and later tests do
	// not inherit the error state.
	GPrevPureCallHandler = SavedPrevious;
	GCriticalError = SavedCritical;
	appStrncpy(GErrorHistory, SavedHistory.c_str(), ERROR_HISTORY_SIZE);
}
