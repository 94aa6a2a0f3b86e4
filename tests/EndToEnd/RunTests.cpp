// The whole run of the tool on an empty cache folder: the start-up and
// shut-down lines of the log file in their order, the exit code, the
// switches and the console control events.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <gtest/gtest.h>
#include "CacheFixtures.h"
#include "PackageBuilders.h"
#include "TestEnvironment.h"
#include "ToolRun.h"

namespace
{
const char* const DateTime = R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d)";

std::string Escaped(const std::string& Text)
{
	static const std::regex Special(R"([.^$|()\[\]{}*+?\\])");
	return std::regex_replace(Text, Special, R"(\$&)");
}

// The head of the log up to the banner, with the machine's values masked.
std::vector<std::string> StartupPatterns(const std::string& CommandLine, bool Overridden)
{
	std::vector<std::string> Patterns = {
		std::string("Log: Log file open, ") + DateTime,
		"Init: Name subsystem initialized",
		"Init: Command line: " + Escaped(CommandLine),
		"Init: Base directory: ",
		"Init: Character set: Unicode",
		"Init: Computer: [A-Za-z0-9]*",
		"Init: User: [A-Za-z0-9]*",
		R"(Init: CPU Page size=\d+, Processors=\d+)",
		"Init: CPU Detected: .*",
		R"(Init: CPU Speed=\d+\.\d{6} MHz)",
	};
	if (Overridden)
		Patterns.push_back(R"(Init: CPU Speed Overridden=1000\.000000 MHz)");
	Patterns.push_back(R"(Init: Memory total: Phys=\d+K Pagef=\d+K Virt=\d+K)");
	Patterns.push_back("Init: Vellimor tool v1\\.0");
	return Patterns;
}

const std::vector<std::string> ShutdownPatterns = {
	"Exit: Preparing to exit\\.",
	"Exit: Exiting\\.",
	"Uninitialized: Name subsystem shut down",
	std::string("Uninitialized: Log file closed, ") + DateTime,
};

// Lines from First on match Patterns one to one.
void ExpectLinesMatch(const std::vector<std::string>& Lines, size_t First, const std::vector<std::string>& Patterns)
{
	ASSERT_GE(Lines.size(), First + Patterns.size());
	for (size_t i = 0; i < Patterns.size(); i++)
		EXPECT_TRUE(std::regex_match(Lines[First + i], std::regex(Patterns[i])))
			<< "line " << First + i + 1 << ": \"" << Lines[First + i] << "\" should match \"" << Patterns[i] << "\"";
}

// The start-up lines open the log, the shut-down lines close it; the scan
// may log anything in between.
void ExpectLogShape(const std::vector<std::string>& Lines, const std::string& CommandLine, bool Overridden = false)
{
	const std::vector<std::string> Head = StartupPatterns(CommandLine, Overridden);
	ASSERT_GE(Lines.size(), Head.size() + ShutdownPatterns.size());
	ExpectLinesMatch(Lines, 0, Head);
	ExpectLinesMatch(Lines, Lines.size() - ShutdownPatterns.size(), ShutdownPatterns);
}

class RunTest : public ::testing::Test
{
protected:
	FTempFolder Work;
	std::string Cache;
	std::string LogPath;

	void SetUp() override
	{
		ASSERT_FALSE(ToolBinary().empty()) << "VELLIMOR_BIN is not set";
		Cache = Work / "Cache";
		std::filesystem::create_directory(Cache);
		LogPath = Work / "Vellimor.log";
	}

	std::vector<std::string> LogLines()
	{
		bool LineEnds = false;
		std::vector<std::string> Lines = ReadLines(LogPath, &LineEnds);
		EXPECT_TRUE(LineEnds) << "every log line ends in the system's line end";
		return Lines;
	}
};
} // namespace

TEST_F(RunTest, EmptyCacheRunWritesTheStartupAndShutdownLines)
{
	const FToolRun Run = RunTool(Work.Path(), ShellQuote(Cache));
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	EXPECT_EQ(Run.Stdout.rfind("Vellimor tool v1.0\n", 0), 0u) << Run.Stdout;
	EXPECT_EQ(Run.Stderr, "");
	ExpectLogShape(LogLines(), Cache);
}

TEST_F(RunTest, CpuSpeedSwitchOverridesTheMeasuredSpeed)
{
	// The switch is also part of the folder path: that folder is there.
	std::filesystem::create_directory(Cache + " -CPUSPEED=1000");
	const FToolRun Run = RunTool(Work.Path(), ShellQuote(Cache) + " -CPUSPEED=1000");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	ExpectLogShape(LogLines(), Cache + " -CPUSPEED=1000", true);
}

TEST_F(RunTest, SilentSwitchWritesNothing)
{
	std::filesystem::create_directory(Cache + " --S");
	const FToolRun Run = RunTool(Work.Path(), ShellQuote(Cache) + " --S");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stderr;
	EXPECT_EQ(Run.Stdout, "");
	EXPECT_EQ(Run.Stderr, "");
	EXPECT_FALSE(std::filesystem::exists(LogPath));
}

TEST_F(RunTest, LongCommandLineIsRefusedAsAFolderPath)
{
	// The argument buffer holds 4097 characters. The start-up still sees
	// what fits (the path, a blank, the start of the second word), but the
	// run sorts nothing and fails.
	const std::string Word(5000, 'x');
	const FToolRun Run = RunTool(Work.Path(), ShellQuote(Cache) + " " + Word);
	EXPECT_EQ(Run.ExitCode, 1) << Run.Stderr;
	const std::string Error = "ERROR: The folder path is too long (" + std::to_string(Cache.size() + 1 + Word.size()) +
		" characters, at most " + std::to_string(ToolMaxPath()) + "): nothing was sorted";
	EXPECT_EQ(Run.Stdout, "Vellimor tool v1.0\n" + Error + "\n");
	const std::vector<std::string> Lines = LogLines();
	ExpectLogShape(Lines, (Cache + " " + Word).substr(0, 4097));
	EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "Log: " + Error), 1);
}

TEST_F(RunTest, CtrlCIsLoggedAndTheRunGoesOn)
{
	const FToolRun Run = RunTool(Work.Path(), ShellQuote(Cache), "INT");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stderr;
	std::vector<std::string> Lines = LogLines();
	EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "Log: appRequestExit(0)"), 1);
	// Without the handler's line the log has its usual shape.
	Lines.erase(std::remove(Lines.begin(), Lines.end(), "Log: appRequestExit(0)"), Lines.end());
	ExpectLogShape(Lines, Cache);
}

TEST_F(RunTest, TerminationIsLoggedAndEndsTheRun)
{
	if (std::getenv("VELLIMOR_WINE"))
		GTEST_SKIP() << "Wine ends the process at once on SIGTERM; Windows has no such signal";
	const FToolRun Run = RunTool(Work.Path(), ShellQuote(Cache), "TERM");
	EXPECT_EQ(Run.ExitCode, 128 + 15) << Run.Stderr;
	const std::vector<std::string> Lines = LogLines();
	ASSERT_FALSE(Lines.empty());
	EXPECT_EQ(Lines.back(), "Log: appRequestExit(0)");
	EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "Exit: Exiting."), 0);
}

TEST_F(RunTest, TerminationEndsASilentRun)
{
	const FToolRun Run = RunTool(Work.Path(), ShellQuote(Cache) + " --S", "TERM", false);
	EXPECT_EQ(Run.ExitCode, 128 + 15) << Run.Stderr;
	EXPECT_EQ(Run.Stdout, "");
	EXPECT_FALSE(std::filesystem::exists(LogPath));
}

namespace
{
// Runs the tool on Cache with its standard output into a pipe whose reader
// is gone long before the banner (the start-up takes over half a second).
int RunIntoClosedPipe(const std::string& WorkFolder, const std::string& Cache)
{
	FTempFolder Scratch;
	const std::string Code = Scratch / "code";
	const std::string Script = "cd " + ShellQuote(WorkFolder) + " || exit 99\n" + ShellQuote(ToolBinary()) + " " +
		ShellQuote(Cache) + " 2>/dev/null | true\necho ${PIPESTATUS[0]} >" + ShellQuote(Code) + "\n";
	std::ofstream(Scratch / "run.sh", std::ios::binary) << Script;
	if (std::system(("bash " + ShellQuote(Scratch / "run.sh")).c_str()) != 0)
		return -1;
	std::ifstream In(Code);
	int ExitCode = -1;
	In >> ExitCode;
	return ExitCode;
}
} // namespace

// The run goes to its end, and fails for the lines it could not show.
TEST_F(RunTest, ClosedConsoleOutputDoesNotStopTheRunButFailsIt)
{
	if (std::getenv("VELLIMOR_WINE"))
		GTEST_SKIP() << "SKIPPED: under Wine the program's output goes to files of the wrapper, which passes it on itself";
	EXPECT_EQ(RunIntoClosedPipe(Work.Path(), Cache), 1);
	ExpectLogShape(LogLines(), Cache);
}

// The log replaces its file at each run; through a link it would empty
// whatever the link leads to, so a link is refused before anything is done.
TEST_F(RunTest, ALogFileThatIsALinkIsRefused)
{
	if (std::getenv("VELLIMOR_WINE"))
		GTEST_SKIP() << "Wine shows the host's links as the files they lead to";
	const std::string Victim = Work / "Engine.u";
	{
		std::ofstream Out(Victim, std::ios::binary);
		Out << "a game package";
	}
	std::filesystem::create_symlink(Victim, LogPath);
	const FToolRun Run = RunTool(Work.Path(), ShellQuote(Cache));
	EXPECT_EQ(Run.ExitCode, 1) << Run.Stderr;
	EXPECT_NE(Run.Stdout.find("ERROR: The log file Vellimor.log in the current folder is a link, which is not followed: nothing was sorted\n"), std::string::npos) << Run.Stdout;
	std::ifstream In(Victim, std::ios::binary);
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()), "a game package");
	EXPECT_TRUE(std::filesystem::is_symlink(LogPath));
}

TEST_F(RunTest, HelpAndVersionAloneAreAnsweredWithoutARun)
{
	const struct
	{
		std::string Arguments;
		std::string Starts;
	} Cases[] = {
		{"--help", "Usage: vellimor ["},
		{"-h", "Usage: vellimor ["},
		{"'/?'", "Usage: vellimor ["},
		{"--version", "Vellimor " VELLIMOR_VERSION " ("},
	};
	for (const auto& Case : Cases)
	{
		const FToolRun Run = RunTool(Work.Path(), Case.Arguments);
		EXPECT_EQ(Run.ExitCode, 0) << Case.Arguments;
		EXPECT_EQ(Run.Stdout.rfind(Case.Starts, 0), 0u) << Case.Arguments << ": " << Run.Stdout;
		EXPECT_EQ(Run.Stderr, "") << Case.Arguments;
		EXPECT_FALSE(std::filesystem::exists(LogPath)) << Case.Arguments << " wrote a log file";
	}
	const FToolRun Help = RunTool(Work.Path(), "--help");
	EXPECT_NE(Help.Stdout.find("--version"), std::string::npos) << Help.Stdout;
}

TEST_F(RunTest, HelpAmongTheOptionsIsAnsweredWithoutARun)
{
	// The first word asks for the help; the switch after it is not looked at.
	const FToolRun Run = RunTool(Work.Path(), "--help -CPUSPEED=1000");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stderr;
	EXPECT_EQ(Run.Stdout.rfind("Usage: vellimor [", 0), 0u) << Run.Stdout;
	EXPECT_FALSE(std::filesystem::exists(LogPath));
}

TEST_F(RunTest, OnePairOfQuotesAroundTheFolderIsDropped)
{
	// A folder with blanks, quoted as Windows shells quote a completed
	// path. Under Wine the program gets the quotes from Wine itself, which
	// puts an argument with blanks in quotes on the Windows command line.
	const std::string Folder = "My Cache";
	std::filesystem::create_directory(Work / Folder);
	CacheFixtures::WritePackage(Work / Folder + "/0123456789ABCDEF0123456789ABCDEF.uxx", PackageWriter::MakeObjectPackage("Engine", "Texture", {"Wall"}));
	const std::string Argument = std::getenv("VELLIMOR_WINE") ? ShellQuote(Folder) : ShellQuote("\"" + Folder + "\"");
	const FToolRun Run = RunTool(Work.Path(), Argument);
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stderr;
	EXPECT_NE(Run.Stdout.find("Found 1 cache files to process..."), std::string::npos) << Run.Stdout;
	EXPECT_TRUE(std::filesystem::exists(Work / Folder + "/utx/0123456789ABCDEF0123456789ABCDEF.uxx"));
}

TEST_F(RunTest, QuotesInsideTheTailStay)
{
	// Two quoted words are no single quoted folder: the tail stays as it is.
	if (std::getenv("VELLIMOR_WINE"))
		GTEST_SKIP() << "Wine escapes the quotes of an argument on the Windows command line";
	const FToolRun Run = RunTool(Work.Path(), ShellQuote("\"a\" \"b\""));
	EXPECT_EQ(Run.ExitCode, 1) << Run.Stderr;
	EXPECT_NE(Run.Stdout.find("ERROR: The folder \"a\" \"b\" does not exist: nothing was sorted\n"), std::string::npos) << Run.Stdout;
}
