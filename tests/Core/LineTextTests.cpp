// Control characters of outside text shown escaped, so that one line stays
// one line: the rule itself, and each device that writes lines for people.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "TestEnvironment.h"
#include "FFeedbackContextAnsi.h"

namespace
{
	std::u16string Escaped(const std::u16string& Text, ELineControls Kind, INT Size = 256, INT* Taken = nullptr)
	{
		std::u16string Out(Size > 0 ? Size : 1, u'#');
		INT Written = -1;
		const INT In = appEscapeLineText(Out.data(), Size, Text.c_str(), Kind, &Written);
		if (Taken)
			*Taken = In;
		return Size > 0 ? Out.substr(0, Written) : u"";
	}
}

TEST(LineText, ControlsAreShownAsHexEscapes)
{
	const struct
	{
		std::u16string Text;
		std::u16string Unicode; // UTF-8 files and the console
		std::u16string EightBit; // the Windows log
	} Cases[] = {
		{u"Plain.uxx", u"Plain.uxx", u"Plain.uxx"},
		{u"nl\nEXACT MATCH fake=Evil.u", u"nl\\x0AEXACT MATCH fake=Evil.u", u"nl\\x0AEXACT MATCH fake=Evil.u"},
		{u"\x01\t\r\x1B[31m\x1F", u"\\x01\\x09\\x0D\\x1B[31m\\x1F", u"\\x01\\x09\\x0D\\x1B[31m\\x1F"},
		{u" ~", u" ~", u" ~"},
		{u"del\x7F", u"del\\x7F", u"del\x7F"},
		{u"c1\u0080\u0085\u009B\u009F", u"c1\\x80\\x85\\x9B\\x9F", u"c1\u0080\u0085\u009B\u009F"},
		// Not controls: the first character after C1, a separator, a
		// backslash (which separates Windows paths), a pair, a lone half.
		{u"\u00A0\u2028C:\\Cache\\x0A\U0001F600", u"\u00A0\u2028C:\\Cache\\x0A\U0001F600", u"\u00A0\u2028C:\\Cache\\x0A\U0001F600"},
		{std::u16string(u"a") + (char16_t)0xD800 + u"b", std::u16string(u"a") + (char16_t)0xD800 + u"b", std::u16string(u"a") + (char16_t)0xD800 + u"b"},
		// A command line's byte that was not UTF-8, as the POSIX back end
		// holds it; a lone half below that range is left as it is.
		{std::u16string(u"a") + (char16_t)0xDCFF + (char16_t)0xDC80 + u"b", u"a\\xFF\\x80b", u"a\\xFF\\x80b"},
		{std::u16string(u"a") + (char16_t)0xDC7F, std::u16string(u"a") + (char16_t)0xDC7F, std::u16string(u"a") + (char16_t)0xDC7F},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Escaped(Case.Text, LC_Unicode), Case.Unicode) << Narrow(Case.Text.c_str());
		EXPECT_EQ(Escaped(Case.Text, LC_C0), Case.EightBit) << Narrow(Case.Text.c_str());
	}
}

// A buffer that runs out ends before an escape or a pair that would not
// fit whole; the caller goes on from the count taken.
TEST(LineText, AShortBufferNeverCutsAnEscapeOrAPair)
{
	INT Taken = 0;
	EXPECT_EQ(Escaped(u"ab\ncd", LC_Unicode, 6, &Taken), u"ab");
	EXPECT_EQ(Taken, 2);
	EXPECT_EQ(Escaped(u"ab\ncd", LC_Unicode, 7, &Taken), u"ab\\x0A");
	EXPECT_EQ(Taken, 3);
	EXPECT_EQ(Escaped(u"ab\U0001F600", LC_Unicode, 4, &Taken), u"ab");
	EXPECT_EQ(Taken, 2);
	EXPECT_EQ(Escaped(u"ab", LC_Unicode, 0, &Taken), u"");
	EXPECT_EQ(Taken, 0);
	EXPECT_EQ(appLogLineControls(), PlatTextFileEncoding() == PLAT_TEXT_UTF8 ? LC_Unicode : LC_C0);
}

// ---------------------------------------------------------------------------
// The devices.

class LineTextDeviceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Saved = std::filesystem::current_path();
		std::filesystem::current_path(Folder.Path());
		Reset();
		GLogRedirector.AddDevice(&Recorder);
	}
	void TearDown() override
	{
		GLogRedirector.RemoveDevice(&Recorder);
		Reset();
		std::filesystem::current_path(Saved);
	}
	static void Reset()
	{
		delete GLogFile.Writer;
		GLogFile.Writer = nullptr;
		GLogFile.WasOpened = 0;
		GLogFile.OpenFailed = 0;
		GLogFile.CopyToDebugger = 0;
	}
	std::string Log()
	{
		GLogFile.Flush();
		std::ifstream In(Folder / "Vellimor.log", std::ios::binary);
		std::stringstream Content;
		Content << In.rdbuf();
		return Content.str();
	}

	FTempFolder Folder;
	std::filesystem::path Saved;
	FRecordingDevice Recorder;
	const std::string E = GNativeLineEnd;
};

// The log's line end is its own; the text's controls are escaped, in the
// system's form of text files (DEL and C1 are characters of the 8-bit
// Windows log, and stay as they were written there).
TEST_F(LineTextDeviceTest, TheLogFileKeepsEachLineOneLine)
{
	GLogFile.Log(TEXT("open"));
	GLogFile.Logf(HN_Warning, TEXT("Skipping '%s'"), u"nl\nEXACT MATCH fake=Evil.u <cache.ini> .uxx\r\x7F\u0085");
	const std::string Text = Log();
#ifdef _WIN32
	EXPECT_NE(Text.find("\r\nWarning: Skipping 'nl\\x0AEXACT MATCH fake=Evil.u <cache.ini> .uxx\\x0D\x7F\x85'\r\n"), std::string::npos) << Text;
#else
	EXPECT_NE(Text.find("\nWarning: Skipping 'nl\\x0AEXACT MATCH fake=Evil.u <cache.ini> .uxx\\x0D\\x7F\\x85'\n"), std::string::npos) << Text;
#endif
	std::istringstream Lines(Text);
	for (std::string Line; std::getline(Lines, Line);)
		EXPECT_NE(Line.rfind("EXACT MATCH", 0), 0u) << Line;
}

// The console gets the escaped text and its own line end; the line reaches
// GLog as it came, where each device escapes for itself.
TEST_F(LineTextDeviceTest, TheConsoleKeepsEachLineOneLine)
{
	FFeedbackContextAnsi Feedback;
	::testing::internal::CaptureStdout();
	Feedback.Logf(HN_Warning, TEXT("Skipping '%s'"), u"a\nb\x1B[2J\u009B");
	Feedback.ShowProgress = 1;
	Feedback.Logf(HN_Progress, TEXT("Cache: 1/1 file: %s"), u"x\ry");
	Feedback.EndProgress();
	const std::string Out = ::testing::internal::GetCapturedStdout();
	std::string Expected = "Skipping 'a\\x0Ab\\x1B[2J\\x9B'\nCache: 1/1 file: x\\x0Dy\r\n";
#ifdef _WIN32
	// GoogleTest reads the capture back in text mode there, which drops CR.
	Expected.erase(std::remove(Expected.begin(), Expected.end(), '\r'), Expected.end());
#endif
	EXPECT_EQ(Out, Expected);
	EXPECT_EQ(Recorder.Lines, "Warning: Skipping 'a\nb\x1B[2J\x9B'\n");
}

// The history of a fatal error has "\r\n" line ends of its own: a message
// cannot add one.
TEST_F(LineTextDeviceTest, TheErrorHistoryKeepsTheMessageOnOneLine)
{
	TCHAR Saved[ERROR_HISTORY_SIZE];
	appStrcpy(Saved, GErrorHistory);
	EXPECT_EQ(ThrownMessage([] { appErrorf(TEXT("Cannot read %s"), u"a\r\nb"); }), "<int 1>");
	EXPECT_EQ(Narrow(GErrorHistory), "Cannot read a\\x0D\\x0Ab\r\n\r\nHistory: ");
	GCriticalError = 0;
	GErrorHistory[0] = 0;
	appAppendErrorHistory(TEXT("x\ny"));
	EXPECT_EQ(Narrow(GErrorHistory), "x\\x0Ay");
	appStrcpy(GErrorHistory, Saved);
}
