// The command lines of both programs: wrong usage in one line, folders
// whose names start with '-', the log file of --log, and the terminal's
// title given back.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include "CacheFixtures.h"
#include "PackageBuilders.h"
#include "TestEnvironment.h"
#include "ToolRun.h"

namespace fs = std::filesystem;
using namespace CacheFixtures;

namespace
{
// Counts matches that do not overlap, as each search starts behind the last match: "aa" is found
// twice in "aaaa". Part must not be empty, or the search would never move on.
size_t Occurrences(const std::string& Text, const std::string& Part)
{
	size_t Count = 0;
	for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + Part.size()))
		Count++;
	return Count;
}

bool UnderWine()
{
	// The variable only has to be set; its value does not matter, and even an empty one counts.
	return std::getenv("VELLIMOR_WINE") != nullptr;
}

// Gives each test its own working folder. MakeCache puts one texture package into a folder, and
// Sorted tells by its place under utx whether a run has moved it, which is how the tests tell a
// run that sorted from one that refused.
class CommandLineTest : public ::testing::Test
{
protected:
	FTempFolder Work;

	void SetUp() override
	{
		if (ToolBinary().empty())
			GTEST_SKIP() << "VELLIMOR_BIN is not set";
	}
	// A folder with one texture package in it.
	void MakeCache(const std::string& Folder)
	{
		fs::create_directories(Work / Folder);
		// Can be called again after a run: the package is then written anew at the top, beside the
		// sorted one in utx.
		WritePackage(Work / Folder + "/" + CacheName("20"), PackageWriter::MakeObjectPackage("Engine", "Texture", {"Wall"}));
	}
	bool Sorted(const std::string& Folder) const { return fs::exists(Work / Folder + "/utx/" + CacheName("20")); }
};
} // namespace

TEST_F(CommandLineTest, WrongUsageIsOneLineOnStandardErrorWithExitTwo)
{
	// Only game is made, no cache folder. Wrong options must therefore be reported before the
	// folder is looked for, as a missing folder would end with exit code 1 instead of 2.
	fs::create_directory(Work / "game");
	const struct
	{
		bool Restore;
		std::string Arguments;
		std::string Line;
	} Cases[] = {
		{false, "--quiet", "vellimor: unknown option \"--quiet\"; see vellimor --help\n"},
		{false, "-x cache", "vellimor: unknown option \"-x\"; see vellimor --help\n"},
		{false, "--log", "vellimor: --log wants a file name; see vellimor --help\n"},
		{false, "--log= cache", "vellimor: --log wants a file name; see vellimor --help\n"},
		{false, "--log x.log --S", "vellimor: unknown option \"--S\"; see vellimor --help\n"},
		{false, ShellQuote("--a\nb"), "vellimor: unknown option \"--a\\x0Ab\"; see vellimor --help\n"},
		{true, "--frobnicate cache game", "vellimor-restore: unknown option \"--frobnicate\"; see vellimor-restore --help\n"},
		{true, "--min-rate x cache game", "vellimor-restore: --min-rate wants a number from 0 to 100, not \"x\"; see vellimor-restore --help\n"},
		{true, "", "vellimor-restore: GAME is needed (and CACHE unless the game's ini names it); see vellimor-restore --help\n"},
	};
	// The line break within an argument is expected as \x0A, so that the message stays on one line
	// whatever was typed.
	for (const auto& Case : Cases)
	{
		const FToolRun Run = RunProgram(Case.Restore ? RestoreBinary() : ToolBinary(), Work.Path(), Case.Arguments);
		EXPECT_EQ(Run.ExitCode, 2) << Case.Arguments;
		EXPECT_EQ(Run.Stderr, Case.Line) << Case.Arguments;
		EXPECT_EQ(Run.Stdout, "") << Case.Arguments;
		EXPECT_FALSE(fs::exists(Work / "Vellimor.log")) << Case.Arguments;
		// In the row with x.log a valid --log comes before the wrong option. The log may be opened
		// only once the whole command line has been accepted.
		EXPECT_FALSE(fs::exists(Work / "x.log")) << Case.Arguments;
	}
}

TEST_F(CommandLineTest, AFolderWhoseNameStartsWithADashIsReached)
{
	// As the first word it is taken for the folder only because it is there.
	for (const std::string Arguments : {"-- -odd", "./-odd", "-odd", "-- '-odd two'"})
	{
		const std::string Folder = Arguments.find("two") == std::string::npos ? "-odd" : "-odd two";
		MakeCache(Folder);
		const FToolRun Run = RunTool(Work.Path(), Arguments);
		EXPECT_EQ(Run.ExitCode, 0) << Arguments << "\n" << Run.Stdout << Run.Stderr;
		EXPECT_TRUE(Sorted(Folder)) << Arguments << "\n" << Run.Stdout;
		// Without this the next spelling of the same folder would find the sorted file of the last
		// run, and Sorted would hold even if nothing had been done.
		fs::remove_all(Work / Folder);
	}
}

TEST_F(CommandLineTest, TheLogSaysTheWholeCommandLine)
{
	MakeCache("a b");
	// The name is given without quotes. A missing folder would end with 1, so exit code 0 shows
	// that the two words were taken together as one folder.
	const FToolRun Run = RunTool(Work.Path(), "a b");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	const std::vector<std::string> Lines = ReadLines(Work / "Vellimor.log");
	EXPECT_NE(std::find(Lines.begin(), Lines.end(), "Init: Command line: a b"), Lines.end());
}

TEST_F(CommandLineTest, TheLogGoesWhereLogSaysAndTheSummaryNamesIt)
{
	MakeCache("cache");
	fs::create_directory(Work / "logs");
	const FToolRun Run = RunTool(Work.Path(), "--log logs/sort.log cache");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	EXPECT_FALSE(fs::exists(Work / "Vellimor.log"));
	const std::vector<std::string> Lines = ReadLines(Work / "logs/sort.log");
	// Stops the test here, because the next line reads the first element.
	ASSERT_FALSE(Lines.empty());
	EXPECT_EQ(Lines[0].rfind("Log: Log file open, ", 0), 0u) << Lines[0];
	EXPECT_NE(std::find(Lines.begin(), Lines.end(), "Init: Command line: --log logs/sort.log cache"), Lines.end());
	// The current folder and the path as it was given.
	const std::string Named = "Summary: log written to " + ToolAbsolutePath(Work.Path()) + ToolSeparator() + "logs/sort.log";
	EXPECT_NE(Run.Stdout.find(Named + "\n"), std::string::npos) << Run.Stdout;
	// The same sentence goes to both places, with the prefix "Log: " only in the file.
	EXPECT_NE(std::find(Lines.begin(), Lines.end(), "Log: " + Named), Lines.end());
	EXPECT_TRUE(Sorted("cache"));

	// A second run replaces its own earlier log, given as --log=FILE.
	MakeCache("cache");
	// An absolute path is reported as it stands, without the current folder put before it.
	const FToolRun Again = RunTool(Work.Path(), "--log=" + ShellQuote(Work / "logs/sort.log") + " cache");
	EXPECT_EQ(Again.ExitCode, 0) << Again.Stdout << Again.Stderr;
	EXPECT_NE(Again.Stdout.find("Summary: log written to " + Work / "logs/sort.log" + "\n"), std::string::npos) << Again.Stdout;
}

TEST_F(CommandLineTest, TheLogOfLogIsRefusedAsVellimorLogIs)
{
	// Made once for all the cases: every one of them must refuse, so the package is still unsorted
	// when the next begins.
	MakeCache("cache");
	WriteBytes(Work / "notes.txt", "someone's notes");
	const struct
	{
		// The text for the missing folder ends at the colon, since the system's own reason follows
		// it.
		std::string Log;
		std::string Says;
	} Cases[] = {
		{"notes.txt", "ERROR: The log file notes.txt is not a log of this program, which is left as it is: nothing was sorted\n"},
		{"missing/sort.log", "ERROR: The log file missing/sort.log cannot be written: "},
		{"link.log", "ERROR: The log file link.log is a link, which is not followed: nothing was sorted\n"},
	};
	// The link leads to notes.txt, so a run that followed it would write over the notes, which the
	// content check below would show.
	if (!UnderWine())
		fs::create_symlink(Work / "notes.txt", Work / "link.log");
	for (const auto& Case : Cases)
	{
		if (UnderWine() && Case.Log == "link.log")
			continue; // Wine shows the host's links as the files they lead to
		const FToolRun Run = RunTool(Work.Path(), "--log " + Case.Log + " cache");
		EXPECT_EQ(Run.ExitCode, 1) << Case.Log << "\n" << Run.Stdout << Run.Stderr;
		EXPECT_NE(Run.Stdout.find(Case.Says), std::string::npos) << Run.Stdout;
		EXPECT_EQ(ReadBytes(Work / "notes.txt"), "someone's notes");
		EXPECT_FALSE(Sorted("cache")) << Case.Log;
		// A refused log must not make the tool fall back to its usual one.
		EXPECT_FALSE(fs::exists(Work / "Vellimor.log"));
	}
}

// A log in the folder being sorted would be read as a cache file, or take
// the name of a kind folder: refused before anything changes, whatever path
// reaches the folder.
TEST_F(CommandLineTest, ALogInTheFolderBeingSortedIsRefused)
{
	MakeCache("cache");
	fs::create_directory(Work / "cache/sub");
	const std::string Says = ", which is not done: nothing was sorted\n";
	// The rows cover a name like a cache file, the name of a kind folder, a folder inside the
	// cache, and two paths that lead into the cache by way of "..". Comparing the beginnings of
	// the paths as text would miss the last one.
	const std::string Logs[] = {
		"cache/AAAABBBBCCCCDDDDAAAABBBBCCCCDDDD.uxx",
		"cache/utx",
		"cache/sub/sort.log",
		"cache/sub/../other.log",
		"./cache/../cache/x.log",
	};
	for (const std::string& Log : Logs)
	{
		// The whole working folder is compared, so neither a moved file nor a new log,
		// Vellimor.log included, can go unnoticed.
		const auto Before = FolderTree(Work.Path());
		const FToolRun Run = RunTool(Work.Path(), "--log " + Log + " cache");
		EXPECT_EQ(Run.ExitCode, 1) << Log << "\n" << Run.Stdout << Run.Stderr;
		EXPECT_NE(Run.Stdout.find("ERROR: The log file " + Log + " lies in the folder being sorted or in one of its folders" + Says), std::string::npos) << Run.Stdout;
		EXPECT_EQ(FolderTree(Work.Path()), Before) << Log;
	}
	// Beside the cache and below a folder of it, the log is written.
	fs::create_directories(Work / "cache/sub/deeper");
	// Two folders down is beyond what the scan reads, so a log there cannot be taken for a cache
	// file. In the second round the package is already sorted, and the run must still succeed.
	for (const std::string Log : {"beside.log", "cache/sub/deeper/sort.log"})
	{
		const FToolRun Run = RunTool(Work.Path(), "--log " + std::string(Log) + " cache");
		EXPECT_EQ(Run.ExitCode, 0) << Log << "\n" << Run.Stdout << Run.Stderr;
		EXPECT_TRUE(fs::exists(Work / Log)) << Log;
	}
}

TEST_F(CommandLineTest, ALogInAFolderThatCannotBeWrittenStopsTheRun)
{
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: a user without the rights needs the Linux tool";
	MakeCache("cache");
	fs::create_directory(Work / "locked");
	std::string Launcher;
	// Root may write regardless of permission bits, so under root the tool has to be started as
	// another user. Otherwise Launcher stays empty and the current user runs it.
	if (std::system("test \"$(id -u)\" -eq 0") == 0)
	{
		if (std::system("command -v setpriv >/dev/null 2>&1") != 0)
			GTEST_SKIP() << "SKIPPED: runs as root and setpriv is missing to run the tool as an unprivileged user";
		Launcher = "setpriv --reuid=nobody --regid=nogroup --clear-groups";
		// The tree must belong to nobody, or the tool could write nowhere in it and would fail for
		// another reason. The second command checks that this user can reach and run the tool at
		// all.
		if (std::system(("chown -R nobody " + ShellQuote(Work.Path()) + " && chmod 755 " + ShellQuote(Work.Path())).c_str()) != 0 ||
			std::system((Launcher + " test -x " + ShellQuote(ToolBinary())).c_str()) != 0)
			GTEST_SKIP() << "SKIPPED: the tree cannot be handed to the user nobody";
	}
	// Without the write bit the folder can still be entered and listed, but no file can be created
	// in it.
	fs::permissions(Work / "locked", fs::perms::owner_read | fs::perms::owner_exec);
	// Asked through the same launcher as the tool, so the answer holds for the user who will run
	// it.
	const bool Writable = std::system((Launcher + " test -w " + ShellQuote(Work / "locked")).c_str()) == 0;
	if (Writable)
	{
		fs::permissions(Work / "locked", fs::perms::owner_all);
		GTEST_SKIP() << "SKIPPED: the folder stays writable for the user running the tool";
	}
	const FToolRun Run = RunTool(Work.Path(), "--log locked/sort.log cache", "", true, Launcher);
	// The rights come back before the checks, so that a failed one does not leave the folder
	// locked.
	fs::permissions(Work / "locked", fs::perms::owner_all);
	EXPECT_EQ(Run.ExitCode, 1) << Run.Stdout << Run.Stderr;
	// The expected number is 5 although EACCES is 13 on Linux, so printing the plain errno would
	// fail here.
	EXPECT_NE(Run.Stdout.find("ERROR: The log file locked/sort.log cannot be written: Permission denied (5): nothing was sorted\n"), std::string::npos) << Run.Stdout;
	EXPECT_FALSE(Sorted("cache"));
	EXPECT_FALSE(fs::exists(Work / "locked/sort.log"));
}

// On a terminal the run pushes the terminal's title before it sets its own
// and pops it at its end: one pair, around every title it sets.
TEST_F(CommandLineTest, OnATerminalTheTitleIsGivenBack)
{
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: the Windows console keeps its title itself";
	if (std::system("command -v script >/dev/null 2>&1") != 0)
		GTEST_SKIP() << "SKIPPED: script is missing to run the tool on a terminal";
	MakeCache("cache");
	const auto OnTerminal = [&](const std::string& Command) { return RunOnTerminal(Work.Path(), Command); };
	// The xterm sequences to save the title, restore it and set it; the last one ends with the BEL
	// character.
	const std::string Push = "\033[22;0t", Pop = "\033[23;0t", Title = "\033]0;Vellimor tool\007";
	// The run on the missing folder ends with an error and must give the title back all the same.
	for (const std::string Arguments : {"cache", "missing", "--log sort.log cache"})
	{
		const std::string Screen = OnTerminal(ShellQuote(ToolBinary()) + " " + Arguments);
		EXPECT_EQ(Occurrences(Screen, Push), 1u) << Arguments;
		EXPECT_EQ(Occurrences(Screen, Pop), 1u) << Arguments;
		// This sequence opens any title command, so a second title of other text would be caught
		// as well.
		EXPECT_EQ(Occurrences(Screen, "\033]"), 1u) << Arguments;
		EXPECT_LT(Screen.find(Push), Screen.find(Title)) << Arguments;
		EXPECT_GT(Screen.find(Pop), Screen.rfind(Title)) << Arguments;
		// Nothing follows but the end of the screen's last line.
		EXPECT_EQ(Screen.size() - Screen.rfind(Pop), Pop.size()) << Arguments;
	}
	// A run that sets no title leaves the terminal's alone, as restore does.
	const std::string Usage = OnTerminal(ShellQuote(ToolBinary()) + " --nope");
	// A usage error must end before any control sequence is sent, so not even a saved title is
	// allowed.
	EXPECT_EQ(Usage.find("\033["), std::string::npos);
	fs::create_directory(Work / "game");
	const std::string Restore = OnTerminal(ShellQuote(RestoreBinary()) + " cache game");
	// For restore only title commands are ruled out here; other sequences may appear.
	EXPECT_EQ(Restore.find("\033]"), std::string::npos);
	EXPECT_EQ(Restore.find(Pop), std::string::npos);
}
