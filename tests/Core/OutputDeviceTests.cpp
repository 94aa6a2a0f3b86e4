// Output devices: the redirector, Logf, the log file and the fatal-error
// device.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <gtest/gtest.h>
#include "TestEnvironment.h"
#include "FFeedbackContextAnsi.h"

namespace
{
	// Appends its tag to a shared trace for each call, so the order in
	// which a redirector reaches its devices shows.
	class FTraceDevice : public FOutputDevice
	{
	public:
		// Keeps a reference to the trace, not a copy, so several devices append to one string,
		// which has to outlive them all.
		FTraceDevice(std::string& InTrace, const char* InTag) : Trace(InTrace), Tag(InTag) {}
		void Serialize(const TCHAR* Text, EHardcodedName /*Event*/) override { Trace += Tag + ":" + Narrow(Text) + ";"; }
		void Flush() override { Trace += Tag + ":flush;"; }
		void TearDown() override { Trace += Tag + ":teardown;"; }

	private:
		std::string& Trace;
		std::string Tag;
	};

	// Reads in binary mode so that CR and LF reach the comparisons unchanged. A file that can't be
	// opened gives an empty string.
	std::string ReadFile(const std::string& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		std::stringstream Content;
		Content << In.rdbuf();
		return Content.str();
	}

	// Closes the log file and forgets that it was ever opened.
	void ResetLogFile()
	{
		// Deletes the writer directly instead of calling TearDown, which would add a closing line
		// and leave WasOpened at 1. Deleting a null writer does nothing, so this also works when
		// no line was logged.
		delete GLogFile.Writer;
		GLogFile.Writer = nullptr;
		GLogFile.WasOpened = 0;
		// An earlier open failure would otherwise keep the next test's log file from being opened.
		GLogFile.OpenFailed = 0;
		GLogFile.CopyToDebugger = 0;
	}

	// Checks only the shape, such as 01/02/26 03:04:05, not the ranges of the numbers. It has no
	// anchors, so the tests can embed it in longer patterns.
	const char* const DateTimePattern = "[0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}";
}

// ---------------------------------------------------------------------------
// Redirector.

TEST(OutputDeviceRedirectorTest, AddsInOrderWithoutNullOrDuplicates)
{
	std::string Trace;
	FTraceDevice A(Trace, "A"), B(Trace, "B");
	FOutputDeviceRedirector Redirector;
	Redirector.AddDevice(&A);
	Redirector.AddDevice(nullptr);
	Redirector.AddDevice(&B);
	// A second add of A neither moves it nor makes it receive lines twice: the count stays 2 and
	// the trace still starts with A.
	Redirector.AddDevice(&A);
	ASSERT_EQ(Redirector.OutputDevices.Num(), 2);
	Redirector.Log(TEXT("one"));
	Redirector.Flush();
	EXPECT_EQ(Trace, "A:one;B:one;A:flush;B:flush;");
	EXPECT_TRUE(Redirector.HasDevice(&B));
	EXPECT_FALSE(Redirector.HasDevice(nullptr));
}

TEST(OutputDeviceRedirectorTest, RemoveKeepsTheOthersInOrder)
{
	std::string Trace;
	FTraceDevice A(Trace, "A"), B(Trace, "B"), C(Trace, "C");
	FOutputDeviceRedirector Redirector;
	Redirector.AddDevice(&A);
	Redirector.AddDevice(&B);
	Redirector.AddDevice(&C);
	Redirector.RemoveDevice(&B);
	// Removing a device that is no longer held must leave A and C untouched.
	Redirector.RemoveDevice(&B);
	EXPECT_FALSE(Redirector.HasDevice(&B));
	Redirector.Log(TEXT("x"));
	EXPECT_EQ(Trace, "A:x;C:x;");
}

TEST(OutputDeviceRedirectorTest, TearDownReachesEveryDeviceThenDetachesThem)
{
	std::string Trace;
	FTraceDevice A(Trace, "A"), B(Trace, "B");
	FOutputDeviceRedirector Redirector;
	Redirector.AddDevice(&A);
	Redirector.AddDevice(&B);
	Redirector.TearDown();
	EXPECT_EQ(Redirector.OutputDevices.Num(), 0);
	// The array must give up its memory as well as drop its count to zero.
	EXPECT_EQ(Redirector.OutputDevices.GetData(), nullptr);
	// With the devices detached this line reaches nobody, so the trace ends with the two
	// teardowns.
	Redirector.Log(TEXT("late"));
	EXPECT_EQ(Trace, "A:teardown;B:teardown;");
}

TEST(OutputDeviceRedirectorTest, NullRedirectorHoldsEveryDevice)
{
	std::string Trace;
	FTraceDevice A(Trace, "A");
	FNullOutputRedirector Null;
	// The answer is 1 even before A is added, and adding A still doesn't make it receive lines.
	EXPECT_EQ(Null.HasDevice(&A), 1);
	Null.AddDevice(&A);
	Null.Log(TEXT("dropped"));
	EXPECT_EQ(Trace, "");
}

TEST(OutputDeviceRedirectorTest, GLogStartsAsTheStaticRedirector)
{
	EXPECT_EQ(GLog, static_cast<FOutputDeviceRedirectorBase*>(&GLogRedirector));
}

// A control event recorded by the signal handler is delivered on the next
// line through a redirector, ahead of that line. Runs in a child process,
// which alone gets the handler installed.
TEST(OutputDeviceRedirectorDeathTest, ControlEventIsDeliveredAtTheNextLine)
{
#ifdef _WIN32
	GTEST_SKIP() << "console control events come from signals only on POSIX";
#endif
	// The child reports through its exit code, 0 or 2, because a failed expectation in it would
	// not reach the parent. The empty pattern accepts any error output, which is there only to
	// explain a failure. Events is static so that the handler, a lambda without captures, can use
	// it.
	EXPECT_EXIT(
		{
			static std::string Events;
			GCtrlEventHandler = [](DWORD Event)
			{
				Events += std::to_string(Event) + ";";
				// Logs through GLog while GLog is still busy with "next". This nested line has to
				// arrive first and must not deliver the same event again, hence a single "0;" in
				// Events.
				GLog->Logf(TEXT("appRequestExit(%i)"), 0);
			};
			FRecordingDevice Recorder;
			GLogRedirector.AddDevice(&Recorder);
			PlatInstallCtrlHandler();
			std::raise(SIGINT);
			GLog->Log(TEXT("next"));
			GLog->Log(TEXT("after"));
			const bool Ok = Events == "0;" && Recorder.Lines == "Log: appRequestExit(0)\nLog: next\nLog: after\n";
			std::fprintf(stderr, "events=%s lines=%s", Events.c_str(), Recorder.Lines.c_str());
			std::_Exit(Ok ? 0 : 2);
		},
		::testing::ExitedWithCode(0), "");
}

// Progress lines never reach GLog, yet they deliver the events too, as do
// the silent feedback context and a loop that calls the dispatcher itself.
TEST(OutputDeviceRedirectorDeathTest, ControlEventIsDeliveredByProgressLinesAndLoops)
{
#ifdef _WIN32
	GTEST_SKIP() << "console control events come from signals only on POSIX";
#endif
	// Each raise may add exactly one "0;", checked after each of the three routes. The second
	// appDispatchCtrlEvents call finds nothing pending, so Events stays at "0;0;0;".
	EXPECT_EXIT(
		{
			static std::string Events;
			GCtrlEventHandler = [](DWORD Event) { Events += std::to_string(Event) + ";"; };
			PlatInstallCtrlHandler();
			std::raise(SIGINT);
			GFeedbackAnsi.Logf(HN_Progress, TEXT("step"));
			const bool Progress = Events == "0;";
			std::raise(SIGINT);
			FNullFeedBack Silent;
			Silent.Logf(HN_Progress, TEXT("step"));
			const bool Null = Events == "0;0;";
			std::raise(SIGINT);
			appDispatchCtrlEvents();
			appDispatchCtrlEvents();
			const bool Loop = Events == "0;0;0;";
			std::fprintf(stderr, "events=%s", Events.c_str());
			std::_Exit(Progress && Null && Loop ? 0 : 2);
		},
		::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------
// Logf and the text helpers.

class OutputDeviceLogfLengthTest : public ::testing::TestWithParam<int>
{
};

// 1023 characters fit the first buffer; longer texts take more passes.
TEST_P(OutputDeviceLogfLengthTest, TextArrivesIntact)
{
	const std::u16string Text(GetParam(), u'x');
	FRecordingDevice Recorder;
	Recorder.Logf(HN_Init, TEXT("%s"), Text.c_str());
	EXPECT_EQ(Recorder.Lines, "Init: " + std::string(GetParam(), 'x') + "\n");
}

// 1023 characters and the terminator fill 1024 exactly, while 1024 characters are one too many.
// 2047 and 2048 straddle the next power of two in the same way, 0 checks empty text, and 70000
// needs a much larger buffer.
INSTANTIATE_TEST_SUITE_P(Lengths, OutputDeviceLogfLengthTest, ::testing::Values(0, 1023, 1024, 2047, 2048, 70000));

TEST(OutputDeviceLogfTest, DefaultEventIsLogAndArgumentsAreFormatted)
{
	FRecordingDevice Recorder;
	Recorder.Logf(TEXT("%s=%i"), TEXT("a"), 5);
	// Log takes its text literally, so the percent signs must come out unchanged even though no
	// arguments follow.
	Recorder.Log(TEXT("100% %s"));
	EXPECT_EQ(Recorder.Lines, "Log: a=5\nLog: 100% %s\n");
}

TEST(OutputDeviceLogfTest, ThrowDeviceThrowsTheText)
{
	EXPECT_EQ(ThrownMessage([] { GThrow.Log(TEXT("thrown")); }), "thrown");
	GNull.Log(TEXT("nothing happens"));
}

TEST(OutputDeviceFormatFixedTest, CutsAt1023Characters)
{
	// The 8 extra characters lie behind the 1024 that appFormatFixed may fill and serve as a guard
	// area.
	TCHAR Buffer[1024 + 8];
	for (TCHAR& C : Buffer)
		C = u'#';
	const std::u16string Fits(1023, u'a');
	// The result is the length without the terminator, which takes the last of the 1024 places.
	EXPECT_EQ(appFormatFixed(Buffer, TEXT("%s"), Fits.c_str()), 1023);
	EXPECT_EQ(Narrow(Buffer), std::string(1023, 'a'));

	const std::u16string TooLong(3000, u'b');
	// A cut text is reported as -1, not as a length, yet the buffer still holds the first 1023
	// characters and a terminator.
	EXPECT_EQ(appFormatFixed(Buffer, TEXT("%s"), TooLong.c_str()), -1);
	EXPECT_EQ(Narrow(Buffer), std::string(1023, 'b'));
	// Index 1024 is the first one past the limit, so a surviving '#' shows that the terminator
	// went no further than index 1023.
	EXPECT_EQ(Buffer[1024], u'#');
}

TEST(OutputDeviceDateTimeTest, IsMonthDayYearAndTime)
{
	const std::string Text = Narrow(appDateTime());
	// The value depends on the clock, so only its form can be checked. regex_match needs the whole
	// text to fit the pattern.
	EXPECT_TRUE(std::regex_match(Text, std::regex(DateTimePattern))) << Text;
}

TEST(OutputDeviceEventNameTest, IsUninitializedWithoutTheNameTable)
{
	EXPECT_EQ(Narrow(appEventName(HN_Heading)), "Heading");
	// The flag is global, so the name is copied and the flag set back before the expectation runs.
	FName::Initialized = 0;
	const std::string Name = Narrow(appEventName(HN_Heading));
	FName::Initialized = 1;
	EXPECT_EQ(Name, "Uninitialized");
}

// ---------------------------------------------------------------------------
// Log file.

// Runs in a fresh temporary folder as the current folder, with a log file
// that was never opened.
class OutputDeviceFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The current folder belongs to the whole process, so it is remembered before the change.
		// The tests look for the log in Folder, which is where a relative file name ends up.
		Saved = std::filesystem::current_path();
		std::filesystem::current_path(Folder.Path());
		ResetLogFile();
	}
	void TearDown() override
	{
		// Closes the file and then leaves the folder before the Folder member is destroyed,
		// because Windows doesn't delete open files or a process's current folder.
		ResetLogFile();
		std::filesystem::current_path(Saved);
	}
	std::string Log() { return ReadFile(Folder / "Vellimor.log"); }
	std::string LogAfterFlush()
	{
		// Lines may still sit in the writer's buffer, so they are flushed before the file is read
		// through a second handle.
		GLogFile.Flush();
		return Log();
	}

	FTempFolder Folder;
	std::filesystem::path Saved;
	// The line end of the system's text files.
	const std::string E = GNativeLineEnd;
};

TEST_F(OutputDeviceFileTest, FirstLineOpensAndReplacesTheFile)
{
	{
		// The inner block closes this stream before the log opens the same file.
		std::ofstream Old(Folder / "Vellimor.log", std::ios::binary);
		Old << "Log: Log file open, 01/02/26 03:04:05" << E << "Log: old run" << E;
	}
	GLogFile.Logf(HN_Init, TEXT("Started %i"), 1);
	GLogFile.Log(TEXT("second"));
	EXPECT_EQ(GLogFile.WasOpened, 1);
	const std::string Text = LogAfterFlush();
	// The pattern must match the whole file, so any remainder of the old run fails it. The opening
	// line comes before the line that caused the opening.
	EXPECT_TRUE(std::regex_match(Text, std::regex(std::string("Log: Log file open, ") + DateTimePattern + E + "Init: Started 1" + E + "Log: second" + E))) << Text;
}

TEST_F(OutputDeviceFileTest, TitleOnlyReachesTheConsole)
{
	// A title as the very first call must not even open the file; the one further down checks that
	// an open file doesn't receive it either.
	GLogFile.Serialize(TEXT("Window"), HN_Title);
	EXPECT_EQ(GLogFile.Writer, nullptr);
	GLogFile.Log(TEXT("line"));
	GLogFile.Serialize(TEXT("Window"), HN_Title);
	EXPECT_EQ(LogAfterFlush().find("Window"), std::string::npos);
}

// The system's form of text files: 8-bit on Windows (characters above 255
// as 0x7F), UTF-8 on POSIX (a lone surrogate as U+FFFD).
TEST_F(OutputDeviceFileTest, WritesTheSystemsTextForm)
{
	GLogFile.Log((std::u16string(u"A\u00e9\u00ff\u0100\u20ac\U0001F600") + (char16_t)0xD800 + u"Z").c_str());
	const std::string Text = LogAfterFlush();
#ifdef _WIN32
	// Five 0x7F bytes: one each for U+0100 and U+20AC, two for the surrogate pair of U+1F600, and
	// one for the lone surrogate.
	EXPECT_NE(Text.find("Log: A\xE9\xFF\x7F\x7F\x7F\x7F\x7FZ\r\n"), std::string::npos) << Text;
#else
	// Here the pair becomes a single four-byte sequence, F0 9F 98 80, and the lone surrogate
	// becomes EF BF BD.
	EXPECT_NE(Text.find("Log: A\xC3\xA9\xC3\xBF\xC4\x80\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBDZ\n"), std::string::npos) << Text;
	EXPECT_EQ(Text.find('\r'), std::string::npos) << Text;
#endif
}

TEST_F(OutputDeviceFileTest, EventIsUninitializedWithoutTheNameTable)
{
	// Opens the file while the name table still counts as ready, so the opening line keeps its
	// normal event name.
	GLogFile.Log(TEXT("open"));
	FName::Initialized = 0;
	GLogFile.Logf(HN_Exit, TEXT("late"));
	FName::Initialized = 1;
	EXPECT_NE(LogAfterFlush().find(E + "Uninitialized: late" + E), std::string::npos);
}

TEST_F(OutputDeviceFileTest, OverlongLineIsCutAndStillEndsTheLine)
{
	GLogFile.Log(TEXT("open"));
	const std::u16string Long(70000, u'x');
	GLogFile.Log(Long.c_str());
	GLogFile.Log(TEXT("next"));
	const std::string Text = LogAfterFlush();
	// The event, ": ", the text and the line end fill the 65535 characters.
	const std::string Cut = "Log: " + std::string(65535 - 5 - E.size(), 'x') + E;
	// "Log: " takes 5 characters, so with a one-character line end 65535 - 5 - 1 = 65529 x's
	// remain. The line ends on both sides show that the cut line neither runs into the next one
	// nor spills over.
	EXPECT_NE(Text.find(E + Cut + "Log: next" + E), std::string::npos);
}

TEST_F(OutputDeviceFileTest, TearDownClosesAndLaterLineAppends)
{
	GLogFile.Log(TEXT("first"));
	GLogFile.TearDown();
	EXPECT_EQ(GLogFile.Writer, nullptr);
	// WasOpened survives the teardown, and this is what separates a reopening, which appends, from
	// a first opening, which replaces the file.
	EXPECT_EQ(GLogFile.WasOpened, 1);
	const std::string Closed = Log();
	EXPECT_TRUE(std::regex_search(Closed, std::regex(E + "Log: first" + E + "Log: Log file closed, " + DateTimePattern + E + "$"))) << Closed;

	GLogFile.Log(TEXT("again"));
	const std::string Text = LogAfterFlush();
	// An assertion, since the substr below throws if the new text is shorter than the closed one.
	ASSERT_EQ(Text.compare(0, Closed.size(), Closed), 0);
	EXPECT_TRUE(std::regex_match(Text.substr(Closed.size()), std::regex(std::string("Log: Log file open, ") + DateTimePattern + E + "Log: again" + E)));
	GLogFile.TearDown();
	// With the writer already gone, a second teardown has nothing to close.
	GLogFile.TearDown();
}

TEST_F(OutputDeviceFileTest, RedirectorTearDownClosesTheFile)
{
	FOutputDeviceRedirector Redirector;
	Redirector.AddDevice(&GLogFile);
	Redirector.Log(TEXT("through"));
	Redirector.TearDown();
	EXPECT_EQ(GLogFile.Writer, nullptr);
	EXPECT_NE(Log().find("Log: through" + E + "Log: Log file closed, "), std::string::npos);
}

TEST_F(OutputDeviceFileTest, OpenFailureIsSilentAndFinal)
{
	// A folder with the log's name makes opening the file fail.
	std::filesystem::create_directory(Folder / "Vellimor.log");
	::testing::internal::CaptureStdout();
	::testing::internal::CaptureStderr();
	GLogFile.Log(TEXT("lost"));
	// With the obstacle gone, a new attempt could succeed. That the file still doesn't exist
	// afterwards shows that OpenFailed stops any retry.
	std::filesystem::remove(Folder / "Vellimor.log");
	GLogFile.Log(TEXT("also lost"));
	const std::string Out = ::testing::internal::GetCapturedStdout();
	const std::string Err = ::testing::internal::GetCapturedStderr();
	EXPECT_EQ(GLogFile.OpenFailed, 1);
	EXPECT_EQ(GLogFile.Writer, nullptr);
	EXPECT_FALSE(std::filesystem::exists(Folder / "Vellimor.log"));
	EXPECT_EQ(Out + Err, "");
}

namespace
{
	// A log file writer whose writes fail with a thrown message.
	class FFailingWriter : public FArchive
	{
	public:
		void Serialize(void*, INT) override { throw TEXT("Write to file failed"); }
	};
}

// While a fatal error is handled, a failing write is swallowed.
TEST_F(OutputDeviceFileTest, WriteFailureIsSwallowedOnlyDuringAFatalError)
{
	// The log file owns this writer from here on; ResetLogFile deletes it in TearDown. WasOpened
	// is set to match, as if the log had been opened normally.
	GLogFile.Writer = new FFailingWriter;
	GLogFile.WasOpened = 1;
	EXPECT_EQ(ThrownMessage([] { GLogFile.Log(TEXT("x")); }), "Write to file failed");
	GCriticalError = 1;
	// Keeps the result so that GCriticalError is cleared before anything is checked. An empty
	// message means nothing was thrown.
	const std::string During = ThrownMessage([] { GLogFile.Log(TEXT("x")); });
	GCriticalError = 0;
	EXPECT_EQ(During, "");
	// The count must return to 0 on both ways out, whether the exception leaves the call or is
	// swallowed.
	EXPECT_EQ(LogFileReentry, 0);
}

// ---------------------------------------------------------------------------
// Fatal-error device.

// Records GLog and gives back the error state the tests change.
class OutputDeviceErrorTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::copy(std::begin(GErrorHistory), std::end(GErrorHistory), SavedHistory);
		GLogRedirector.AddDevice(&Recorder);
	}
	void TearDown() override
	{
		// The redirector holds only a pointer to Recorder, so it must be removed before the
		// fixture is destroyed.
		GLogRedirector.RemoveDevice(&Recorder);
		std::copy(std::begin(SavedHistory), std::end(SavedHistory), GErrorHistory);
		GCriticalError = 0;
		GCatchFatalErrors = 1;
	}
	static std::string History() { return Narrow(GErrorHistory); }

	FRecordingDevice Recorder;
	TCHAR SavedHistory[ERROR_HISTORY_SIZE];
};

TEST_F(OutputDeviceErrorTest, CaughtErrorThrowsAndRecordsTheHistory)
{
	// What is thrown is the int 1, which ThrownMessage shows as "<int 1>". The message itself
	// travels through GErrorHistory and the log.
	EXPECT_EQ(ThrownMessage([] { appErrorf(TEXT("Broken %s"), TEXT("file")); }), "<int 1>");
	EXPECT_EQ(GCriticalError, 1);
	EXPECT_EQ(History(), "Broken file\r\n\r\nHistory: ");
	EXPECT_EQ(Recorder.Lines, "Critical: appError called:\nCritical: Broken file\n");
}

TEST_F(OutputDeviceErrorTest, SecondErrorIsReportedAsReentered)
{
	// Leaves GCriticalError at 1, which turns the next error into a reentered one: it is logged
	// with a prefix, but the history keeps the first message.
	ThrownMessage([] { appErrorf(TEXT("First")); });
	EXPECT_EQ(ThrownMessage([] { appErrorf(TEXT("Second %i"), 2); }), "<int 1>");
	EXPECT_EQ(History(), "First\r\n\r\nHistory: ");
	EXPECT_EQ(Recorder.Lines, "Critical: appError called:\nCritical: First\nCritical: Error reentered: Second 2\n");
}

TEST_F(OutputDeviceErrorTest, PercentSignsInTheMessageStayAsTheyAre)
{
	EXPECT_EQ(ThrownMessage([] { GError->Serialize(TEXT("100% %s %i"), HN_Log); }), "<int 1>");
	EXPECT_EQ(History(), "100% %s %i\r\n\r\nHistory: ");
	EXPECT_EQ(Recorder.Lines, "Critical: appError called:\nCritical: 100% %s %i\n");
}

// The history keeps 4095 characters; what follows the message is cut to fit.
TEST_F(OutputDeviceErrorTest, LongMessageFillsTheHistoryWithoutOverrun)
{
	struct FCase
	{
		int Length;
		std::string Tail;
	};
	// 4090 + 5 characters of "\r\n\r\nH" make 4095, as do 4093 + 2 of "\r\n". At 6000 the message
	// itself is cut, so the text ends in x.
	for (const FCase& Case : {FCase{4090, "\r\n\r\nH"}, FCase{4093, "\r\n"}, FCase{6000, "x"}})
	{
		// Without this the second and third cases would count as reentered errors and leave the
		// history of the first in place.
		GCriticalError = 0;
		const std::u16string Message(Case.Length, u'x');
		ThrownMessage([&] { GError->Serialize(Message.c_str(), HN_Log); });
		const std::string Text = History();
		ASSERT_EQ(Text.size(), 4095u) << Case.Length;
		EXPECT_EQ(Text.substr(Text.size() - Case.Tail.size()), Case.Tail) << Case.Length;
	}
}

TEST_F(OutputDeviceErrorTest, HandleErrorPrintsTheHistoryAndStopsCatching)
{
	// Fills the history by hand, since HandleError prints what is there and raises no error
	// itself.
	appStrcpy(GErrorHistory, TEXT("Bad thing\r\n\r\nHistory: "));
	GIsRunning = 1;
	::testing::internal::CaptureStdout();
	GAnsiError.HandleError();
	const std::string Out = ::testing::internal::GetCapturedStdout();
	// The history's line ends in the system's form.
	std::string Expected = "Bad thing" + std::string(GNativeLineEnd) + GNativeLineEnd + "History: \n\nExiting due to error\n";
#ifdef _WIN32
	// GoogleTest reads the capture back in text mode there, which drops CR.
	Expected.erase(std::remove(Expected.begin(), Expected.end(), '\r'), Expected.end());
#endif
	EXPECT_EQ(Out, Expected);
	EXPECT_EQ(GCatchFatalErrors, 0);
	EXPECT_EQ(GIsRunning, 0);
	EXPECT_EQ(GCriticalError, 1);
}

TEST_F(OutputDeviceErrorTest, RequestExitWithoutForceOnlyLogs)
{
	// Must return to the caller; an exit here would end the whole test run.
	appRequestExit(0);
	EXPECT_EQ(Recorder.Lines, "Log: appRequestExit(0)\n");
}

// Without GCatchFatalErrors the process ends with exit code 1 after the
// history and the notice went to standard output and the log reached the
// disk.
using OutputDeviceErrorDeathTest = OutputDeviceErrorTest;

TEST_F(OutputDeviceErrorDeathTest, UncaughtErrorEndsTheProcess)
{
#ifdef _WIN32
	GTEST_SKIP() << "a Windows death test runs the whole test again in a new process, in another temporary folder";
#endif
	FTempFolder Folder;
	const std::filesystem::path Saved = std::filesystem::current_path();
	// The forked child inherits this folder, so its files land where the parent can read them
	// afterwards.
	std::filesystem::current_path(Folder.Path());
	// Standard output goes to a file because the parent has to compare it exactly. The changes to
	// GLogRedirector, GLogFile and GCatchFatalErrors stay in the child.
	EXPECT_EXIT(
		{
			std::freopen("stdout.txt", "w", stdout);
			ResetLogFile();
			GLogRedirector.AddDevice(&GLogFile);
			GCatchFatalErrors = 0;
			GError->Serialize(TEXT("Boom 100%"), HN_Log);
		},
		::testing::ExitedWithCode(1), "");
	std::filesystem::current_path(Saved);

	const std::string E = GNativeLineEnd;
	// Unlike a caught error, this one leaves no "History: " after the message.
	EXPECT_EQ(ReadFile(Folder / "stdout.txt"), "Boom 100%" + E + E + "\n\nExiting due to error\n");
	const std::string Log = ReadFile(Folder / "Vellimor.log");
	// The match covers the whole file, so the exit request must be its last line, with no closing
	// line after it.
	EXPECT_TRUE(std::regex_match(Log, std::regex(std::string("Log: Log file open, ") + DateTimePattern +
		E + "Critical: appError called:" + E + "Critical: Boom 100%" + E + "Log: appRequestExit\\(1\\)" + E))) << Log;
}

TEST_F(OutputDeviceErrorDeathTest, ErrorWithoutDeviceGoesToStandardError)
{
	// GError is cleared only in the child. The pattern is searched for in its error output and
	// shows that the arguments are still formatted without a device.
	EXPECT_EXIT(
		{
			GError = nullptr;
			appErrorf(TEXT("No device %i"), 7);
		},
		::testing::ExitedWithCode(1), "No device 7");
}
