// The console feedback context.
#include <gtest/gtest.h>
#include "TestEnvironment.h"
#include "FFeedbackContextAnsi.h"

namespace
{
	class FFixedContext : public FWarningContext
	{
	public:
		FString Describe() override { return FString(TEXT("Pkg.u")); }
	};
}

// A fresh console context with GLog recorded and standard output captured.
class FeedbackTest : public ::testing::Test
{
protected:
	void SetUp() override { GLogRedirector.AddDevice(&Recorder); }
	void TearDown() override
	{
		GLogRedirector.RemoveDevice(&Recorder);
		GLogRedirector.RemoveDevice(&Feedback);
	}
	// Prints Text with Event; returns what reached standard output.
	std::string Print(const TCHAR* Text, EHardcodedName Event)
	{
		::testing::internal::CaptureStdout();
		Feedback.Serialize(Text, Event);
		return ::testing::internal::GetCapturedStdout();
	}

	FFeedbackContextAnsi Feedback;
	FRecordingDevice Recorder;
};

struct FLineCase
{
	const char* Name;
	EHardcodedName Event;
	const char* Text;
	const char* Console;
	const char* Logged;
};

class FeedbackLineTest : public FeedbackTest, public ::testing::WithParamInterface<FLineCase>
{
};

TEST_P(FeedbackLineTest, PrintsAndForwardsTheLine)
{
	const FLineCase& Case = GetParam();
	EXPECT_EQ(Print(Widen(Case.Text).c_str(), Case.Event), Case.Console);
	EXPECT_EQ(Recorder.Lines, Case.Logged);
}

INSTANTIATE_TEST_SUITE_P(Events, FeedbackLineTest, ::testing::Values(
	FLineCase{"Heading", HN_Heading, "Reading", "--------------------Reading--------------------\n", "Heading: --------------------Reading--------------------\n"},
	FLineCase{"SubHeading", HN_SubHeading, "Sorting", "Sorting...\n", "SubHeading: Sorting...\n"},
	FLineCase{"Init", HN_Init, "Vellimor tool v1.0", "Vellimor tool v1.0\n", "Init: Vellimor tool v1.0\n"},
	FLineCase{"Warning", HN_Warning, "careful 100%", "careful 100%\n", "Warning: careful 100%\n"},
	FLineCase{"Title", HN_Title, "Window", "", ""},
	// Standard output is a file here, not a terminal: no progress at all.
	FLineCase{"Progress", HN_Progress, "50% done", "", ""}),
	[](const ::testing::TestParamInfo<FLineCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FeedbackTest, WarningsNameTheirContext)
{
	FFixedContext Where;
	Feedback.SetContext(&Where);
	EXPECT_EQ(Print(TEXT("bad tag"), HN_ScriptWarning), "Pkg.u : ScriptWarning, bad tag\n");
	EXPECT_EQ(Recorder.Lines, "ScriptWarning: Pkg.u : ScriptWarning, bad tag\n");
	Feedback.SetContext(nullptr);
	EXPECT_EQ(Print(TEXT("plain"), HN_Error), "plain\n");
}

TEST_F(FeedbackTest, CountsWarningsAndErrors)
{
	for (EHardcodedName Event : {HN_Warning, HN_ExecWarning, HN_ScriptWarning, HN_Error, HN_Log, HN_Progress, HN_Heading})
		Print(TEXT("x"), Event);
	EXPECT_EQ(Feedback.WarningCount, 3);
	EXPECT_EQ(Feedback.ErrorCount, 1);

	Feedback.WarningsAsErrors = 1;
	Print(TEXT("x"), HN_Warning);
	EXPECT_EQ(Feedback.WarningCount, 3);
	EXPECT_EQ(Feedback.ErrorCount, 2);
}

// Attached to GLog itself, the context must not feed its line back.
TEST_F(FeedbackTest, NotForwardedWhenGLogHoldsTheContext)
{
	GLogRedirector.AddDevice(&Feedback);
	EXPECT_EQ(Print(TEXT("once"), HN_Log), "once\n");
	EXPECT_EQ(Recorder.Lines, "");
}

TEST_F(FeedbackTest, LongTextsAreCutToTheLineBuffer)
{
	const std::u16string Long(3000, u'y');
	const std::string Heading = Print(Long.c_str(), HN_Heading);
	EXPECT_EQ(Heading, "--------------------" + std::string(1003, 'y') + "\n");
	Feedback.ShowProgress = 1;
	EXPECT_EQ(Print(Long.c_str(), HN_Progress), std::string(1023, 'y') + "\r");
	Feedback.EndProgress();
	// Undecorated lines are passed on whole.
	EXPECT_EQ(Print(Long.c_str(), HN_Log), std::string(3000, 'y') + "\n");
}

// On a terminal a progress line is overwritten by the next, with blanks
// over the rest of a longer one; another line takes its place, and the
// phase's last one stays in view when the phase ends.
TEST_F(FeedbackTest, ProgressOnATerminal)
{
	Feedback.ShowProgress = 1;
	EXPECT_EQ(Print(TEXT("Cache: 1/2 file: Long.uxx"), HN_Progress), "Cache: 1/2 file: Long.uxx\r");
	EXPECT_EQ(Print(TEXT("Cache: 2/2 file: X"), HN_Progress), "Cache: 2/2 file: X       \r");
	EXPECT_EQ(Print(TEXT("ERROR LOADING X"), HN_Log), "\r" + std::string(18, ' ') + "\rERROR LOADING X\n");
	::testing::internal::CaptureStdout();
	Feedback.EndProgress();
	Feedback.EndProgress();
	EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Cache: 2/2 file: X\n");
	EXPECT_EQ(Print(TEXT("Cross-checking 1/1"), HN_Progress), "Cross-checking 1/1\r");
	::testing::internal::CaptureStdout();
	Feedback.EndProgress();
	EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n");
	EXPECT_EQ(Recorder.Lines, "Log: ERROR LOADING X\n");
}

// A program may send errors, warnings and progress to standard error; the
// log gets the same lines.
TEST_F(FeedbackTest, NoticesGoWhereTheProgramSendsThem)
{
	Feedback.SetStreams(PLAT_STANDARD_OUTPUT, PLAT_STANDARD_ERROR);
	// Standard error is no terminal here either.
	::testing::internal::CaptureStderr();
	EXPECT_EQ(Print(TEXT("50%"), HN_Progress), "");
	EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
	Feedback.ShowProgress = 1;
	for (EHardcodedName Event : {HN_Error, HN_Warning, HN_Progress, HN_Log})
	{
		::testing::internal::CaptureStderr();
		const std::string Out = Print(TEXT("x"), Event);
		const std::string Err = ::testing::internal::GetCapturedStderr();
		if (Event == HN_Log)
		{
			EXPECT_EQ(Out, "x\n");
			EXPECT_EQ(Err, "\r \r");
		}
		else
		{
			EXPECT_EQ(Out, "");
			EXPECT_EQ(Err, Event == HN_Progress ? "x\r" : "x\n");
		}
	}
	EXPECT_EQ(Recorder.Lines, "Error: x\nWarning: x\nLog: x\n");
}

TEST_F(FeedbackTest, SlowTasksNest)
{
	Feedback.BeginSlowTask(TEXT("a"), 1);
	Feedback.BeginSlowTask(TEXT("b"), 0);
	Feedback.EndSlowTask();
	Feedback.EndSlowTask();
	EXPECT_EQ(Feedback.SlowTaskCount, 0);
	EXPECT_EQ(ThrownMessage([&] { Feedback.EndSlowTask(); }), "Assertion failed: SlowTaskCount>0 [Core/Inc/FFeedbackContextAnsi line=117]");
	EXPECT_EQ(Feedback.SlowTaskCount, 0);
}

TEST_F(FeedbackTest, QuestionsAreAnsweredYesSilently)
{
	const std::u16string Long(6000, u'q');
	::testing::internal::CaptureStdout();
	const BOOL Answer = Feedback.AskYesNo(TEXT("Really %s?"), Long.c_str());
	const BOOL Status = Feedback.UpdateStatus(1, 2, TEXT("%s"), Long.c_str());
	EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
	EXPECT_EQ(Answer, 1);
	EXPECT_EQ(Status, 1);
	EXPECT_EQ(Recorder.Lines, "");
}

TEST(FeedbackGlobalsTest, ConsoleContextStartsClear)
{
	EXPECT_EQ(GFeedbackAnsi.SlowTaskCount, 0);
	EXPECT_EQ(GFeedbackAnsi.Context, nullptr);
	EXPECT_EQ(GFeedbackAnsi.WarningsAsErrors, 0);
}
