// A console that does not take what the programs write (a full disk,
// /dev/full, a reader that is gone) fails the run: the work itself is done
// to its end, never left half way, and the program then says so on standard
// error, where it can, and exits with 1, never 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "CacheFixtures.h"
#include "TestEnvironment.h"
#include "ToolRun.h"

namespace fs = std::filesystem;

namespace
{
	bool UnderWine() { return std::getenv("VELLIMOR_WINE") != nullptr; }

	std::string ReadText(const fs::path& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
	}

	struct FShellRun
	{
		int ExitCode = -1;
		std::string Stderr;
	};

	class ConsoleWriteTest : public ::testing::Test
	{
	protected:
		FTempFolder Work;

		void SetUp() override
		{
			if (ToolBinary().empty() || RestoreBinary().empty())
				GTEST_SKIP() << "VELLIMOR_BIN is not set";
			if (UnderWine())
				GTEST_SKIP() << "SKIPPED: under Wine the program's output goes to files of the wrapper, which passes it on itself";
			CacheFixtures::WriteDemoCache(Work / "cache");
			fs::create_directories(Work / "game");
			fs::create_directories(Work / "run");
		}

		// Runs Command (shell text) in Folder; Output is the redirection of
		// its standard output (and more). Standard error goes to a file
		// unless Output says otherwise; the exit code is the program's
		// itself, also in a pipe.
		FShellRun Shell(const std::string& Folder, const std::string& Command, const std::string& Output)
		{
			const std::string Err = Work / "err", Code = Work / "code";
			const std::string Script = "cd " + ShellQuote(Work / Folder) + " || exit 99\n" + Command + " 2>" + ShellQuote(Err) + " " + Output +
				"\necho ${PIPESTATUS[0]} >" + ShellQuote(Code) + "\n";
			std::ofstream(Work / "run.sh", std::ios::binary) << Script;
			FShellRun Run;
			if (std::system(("bash " + ShellQuote(Work / "run.sh")).c_str()) != 0)
				return Run;
			std::istringstream(ReadText(Code)) >> Run.ExitCode;
			Run.Stderr = ReadText(Err);
			fs::remove(Err);
			fs::remove(Code);
			fs::remove(Work / "run.sh");
			return Run;
		}

		// The message, with the system's reason.
		void ExpectWriteError(const FShellRun& Run, const std::string& Program, const std::string& Reason)
		{
			EXPECT_EQ(Run.ExitCode, 1) << Run.Stderr;
			const std::string Said = Program + ": write error: " + Reason + "\n";
			EXPECT_NE(Run.Stderr.find(Said), std::string::npos) << Run.Stderr;
		}
	};

	const char* const Full = "No space left on device";
	const char* const Closed = "Broken pipe";
}

// The sort's lines: the run goes to its end (the log is complete, the
// files are sorted), then fails.
TEST_F(ConsoleWriteTest, TheSortFailsWhenItsLinesAreNotTaken)
{
	const struct
	{
		const char* What;
		const char* Output;
		const char* Reason;
	} Cases[] = {
		{"/dev/full", ">/dev/full", Full},
		{"a reader that is gone", "| true", Closed},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		fs::remove_all(Work / "cache");
		CacheFixtures::WriteDemoCache(Work / "cache");
		fs::remove(Work / "run/Vellimor.log");
		const FShellRun Run = Shell("run", ShellQuote(ToolBinary()) + " ../cache", Case.Output);
		ExpectWriteError(Run, "vellimor", Case.Reason);
		const std::vector<std::string> Log = ReadLines(Work / "run/Vellimor.log");
		ASSERT_FALSE(Log.empty());
		EXPECT_NE(Log.back().find(": Log file closed, "), std::string::npos) << Log.back();
		EXPECT_TRUE(fs::exists(Work / "cache/u")) << "the files were sorted";
	}
	// Help alone, too.
	ExpectWriteError(Shell("run", ShellQuote(ToolBinary()) + " --help", ">/dev/full"), "vellimor", Full);
}

// Restore's lines, and its report on standard output: the copies are made
// all the same, and the run fails.
TEST_F(ConsoleWriteTest, RestoreFailsWhenItsLinesOrItsReportAreNotTaken)
{
	const struct
	{
		const char* What;
		const char* Arguments;
		const char* Output;
		const char* Reason; // null: standard error itself failed
	} Cases[] = {
		{"lines to /dev/full", "cache game", ">/dev/full", Full},
		{"lines to a reader that is gone", "cache game", "| true", Closed},
		{"the report to /dev/full", "--json - cache game", ">/dev/full", Full},
		{"the report to a reader that is gone", "--json - cache game", "| true", Closed},
		{"the report taken, its lines on standard error not", "--json - cache game", ">report.json 2>/dev/full", nullptr},
		{"the version", "--version", ">/dev/full", Full},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		fs::remove_all(Work / "game");
		fs::create_directories(Work / "game");
		const FShellRun Run = Shell("", ShellQuote(RestoreBinary()) + " " + Case.Arguments, Case.Output);
		if (Case.Reason)
			ExpectWriteError(Run, "vellimor-restore", Case.Reason);
		else
			EXPECT_EQ(Run.ExitCode, 1);
		if (std::string(Case.Arguments) != "--version")
		{
			EXPECT_TRUE(fs::exists(Work / "game/System/DemoMod.u")) << "the copies were made";
		}
	}
	// Everything taken: no failure.
	const FShellRun Run = Shell("", ShellQuote(RestoreBinary()) + " --json - cache game", ">report.json");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stderr;
	EXPECT_EQ(Run.Stderr.find("write error"), std::string::npos) << Run.Stderr;
}

// A standard stream closed by the caller (`>&-`) lends its number to no file
// the program opens: the console's text never lands in the log, the report
// or a copy, and the run fails as on any stream that takes nothing.
TEST_F(ConsoleWriteTest, AClosedStreamLendsItsNumberToNoFile)
{
	// A checker started in the program's place opens its own files first,
	// and a closed number goes to one of those before the program starts.
	if (std::getenv("VELLIMOR_CHECKER"))
		GTEST_SKIP() << "SKIPPED: the programs run under a checker, which takes the closed stream's number itself";
	const struct
	{
		const char* What;
		const char* Output;
		bool ErrorSaid;
	} Cases[] = {
		{"standard output closed", ">&-", true},
		{"both closed", ">&- 2>&-", false},
		{"all three closed", "<&- >&- 2>&-", false},
	};
	const std::string Demo = ReadText(Work / "cache/5D90DA3EDDDF0D4626DFB4A82D8A3FB9.uxx");
	ASSERT_FALSE(Demo.empty());
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		fs::remove_all(Work / "game");
		fs::create_directories(Work / "game");
		fs::remove(Work / "report.json");
		FShellRun Run = Shell("", ShellQuote(RestoreBinary()) + " --json report.json cache game", Case.Output);
		EXPECT_EQ(Run.ExitCode, 1) << Run.Stderr;
		if (Case.ErrorSaid)
			ExpectWriteError(Run, "vellimor-restore", "Bad file descriptor");
		const std::string Report = ReadText(Work / "report.json");
		EXPECT_EQ(Report.substr(0, 2), "{\n") << Report.substr(0, 200);
		EXPECT_EQ(Report.find("Restoring:"), std::string::npos);
		EXPECT_EQ(ReadText(Work / "game/System/DemoMod.u"), Demo) << "the copy holds the package alone";

		fs::remove_all(Work / "sorted");
		CacheFixtures::WriteDemoCache(Work / "sorted");
		fs::remove(Work / "run/Vellimor.log");
		Run = Shell("run", ShellQuote(ToolBinary()) + " ../sorted", Case.Output);
		EXPECT_EQ(Run.ExitCode, 1) << Run.Stderr;
		if (Case.ErrorSaid)
			ExpectWriteError(Run, "vellimor", "Bad file descriptor");
		const std::vector<std::string> Log = ReadLines(Work / "run/Vellimor.log");
		ASSERT_FALSE(Log.empty());
		EXPECT_EQ(Log.front().rfind("Log: Log file open, ", 0), 0u) << Log.front();
		EXPECT_NE(Log.back().find(": Log file closed, "), std::string::npos) << Log.back();
		for (const std::string& Line : Log)
			EXPECT_NE(Line.rfind("Vellimor tool v", 0), 0u) << "the console's banner in the log";
		EXPECT_TRUE(fs::exists(Work / "sorted/u")) << "the files were sorted";
	}
}
