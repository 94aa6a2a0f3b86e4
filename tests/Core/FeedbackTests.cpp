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
	FLineCase{"Progress", HN_Progress, "50% done", "50% done\r", ""}),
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
	EXPECT_EQ(Print(Long.c_str(), HN_Progress), std::string(1023, 'y') + "\r");
	// Undecorated lines are passed on whole.
	EXPECT_EQ(Print(Long.c_str(), HN_Log), std::string(3000, 'y') + "\n");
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
