// Both programs at long paths, up to the system's limit: the demo cache and
// a generated cache with a sub-folder give the same lines, the same tree and
// the same names as at a short path; just past the limit the run stops with
// a clear error, exit 1, nothing changed. And the inis they read: too large
// to be read whole, or with a NUL byte in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "CacheFixtures.h"
#include "RandomCaches.h"
#include "TestEnvironment.h"
#include "ToolRun.h"

using namespace CacheFixtures;
namespace fs = std::filesystem;

namespace
{
	typedef std::vector<std::string> FLines;
	typedef std::map<std::string, std::string> FTree;

	bool UnderWine()
	{
		return std::getenv("VELLIMOR_WINE") != nullptr;
	}

	const char* const WindowsLimits = "SKIPPED: the Windows tool keeps its limits (a folder path of 1023 characters; Wine takes no current folder this deep)";

	// Makes a folder below Root whose path is Length characters long, made
	// of folders of at most 255 characters (the most a name may have).
	std::string DeepFolder(const std::string& Root, size_t Length)
	{
		std::string Path = Root;
		char Letter = 'a';
		while (Path.size() < Length)
		{
			const size_t Left = Length - Path.size() - 1;
			const size_t Part = Left <= 255 ? Left : Left - 255 < 2 ? 200 : 255;
			Path += "/" + std::string(Part, Letter++);
		}
		fs::create_directories(Path);
		return Path;
	}

	std::string FileText(const std::string& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		std::ostringstream Text;
		Text << File.rdbuf();
		return Text.str();
	}

	std::string Replaced(std::string Text, const std::string& From, const std::string& To)
	{
		for (size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size()))
			Text.replace(At, From.size(), To);
		return Text;
	}

	FLines SplitLines(const std::string& Text)
	{
		FLines Lines;
		std::istringstream In(Text);
		for (std::string Line; std::getline(In, Line);)
			Lines.push_back(Line);
		return Lines;
	}

	// The log's lines from the banner to the exit.
	FLines RunLines(const std::string& LogPath)
	{
		FLines Lines;
		bool Inside = false;
		for (const std::string& Line : ReadLines(LogPath))
		{
			Inside = Inside || Line == "Init: Vellimor tool v1.0";
			if (Line == "Exit: Preparing to exit.")
				break;
			if (Inside)
				Lines.push_back(Line);
		}
		return Lines;
	}

	// The demo cache, and a generated cache in its sub-folder Extra, where
	// some kind folders exist.
	void WriteLongCache(const std::string& Cache)
	{
		WriteDemoCache(Cache);
		WriteRandomCache(Cache + "/Extra", 11);
		for (const char* Kind : { "u", "utx", "uax" })
			fs::create_directories(Cache + "/Extra/" + Kind);
	}

	void WriteGame(const std::string& Game)
	{
		fs::create_directories(Game + "/System");
		std::ofstream(Game + "/System/Game.ini", std::ios::binary) << "[Core.System]\r\nPaths=../Downloads/*.utx\r\nPaths=../System/*.u\r\n";
	}

	// What one run of both programs in Base did, with Base in every text
	// given as BASE: the sort's console and log, the restore's console and
	// report, the trees they left.
	struct FLongRun
	{
		int SortExit = -1, RestoreExit = -1;
		FLines SortConsole, Log, RestoreConsole;
		std::string Report;
		FTree Cache, Game;
	};

	// Base is the current folder of both runs, which are given absolute
	// paths: its log file and report are as deep as its cache and game.
	FLongRun RunBoth(const std::string& Base)
	{
		WriteLongCache(Base + "/cache");
		WriteGame(Base + "/game");
		const std::string Cache = ShellQuote(Base + "/cache"), Game = ShellQuote(Base + "/game");
		FLongRun Result;
		const FToolRun Restore = RunProgram(RestoreBinary(), Base, Cache + " " + Game + " --json " + ShellQuote(Base + "/report.json"));
		Result.RestoreExit = Restore.ExitCode;
		Result.RestoreConsole = SplitLines(Replaced(Restore.Stdout + Restore.Stderr, Base, "BASE"));
		Result.Report = Replaced(FileText(Base + "/report.json"), Base, "BASE");
		const FToolRun Sort = RunTool(Base, Cache);
		Result.SortExit = Sort.ExitCode;
		Result.SortConsole = SplitLines(Replaced(Sort.Stdout + Sort.Stderr, Base, "BASE"));
		for (std::string& Line : Result.Log = RunLines(Base + "/Vellimor.log"))
			Line = Replaced(Line, Base, "BASE");
		Result.Cache = FolderTree(Base + "/cache");
		Result.Game = FolderTree(Base + "/game");
		return Result;
	}

	class LengthTest : public ::testing::Test
	{
	protected:
		FTempFolder Work;

		void SetUp() override
		{
			if (ToolBinary().empty() || RestoreBinary().empty())
				GTEST_SKIP() << "VELLIMOR_BIN or VELLIMOR_RESTORE_BIN is not set";
		}
	};
}

// The deepest file a run makes lies 60 characters below the base folder
// (cache/Extra/utx/<GUID>.uxx, game/Textures/<name>.utx and its temporary
// file), so the longest base still leaves each path within 4095 characters.
TEST_F(LengthTest, LongPathsGiveWhatShortOnesGive)
{
	if (UnderWine())
		GTEST_SKIP() << WindowsLimits;
	const std::string Short = Work / "s";
	fs::create_directory(Short);
	const FLongRun Expected = RunBoth(Short);
	ASSERT_EQ(Expected.SortExit, 0) << ::testing::PrintToString(Expected.SortConsole);
	ASSERT_EQ(Expected.RestoreExit, 0) << ::testing::PrintToString(Expected.RestoreConsole);
	ASSERT_NE(std::find(Expected.Log.begin(), Expected.Log.end(),
				  "Log: EXACT MATCH BASE/cache" + ToolSeparator() + CacheName("6F") + "=DemoShip.usm <cache.ini> ( Ship)"),
		Expected.Log.end());
	ASSERT_TRUE(Expected.Game.count("Meshes/DemoShip.usm"));

	for (size_t Length : { 300, 1000, 4000 })
	{
		SCOPED_TRACE(Length);
		const std::string Base = DeepFolder(Work / "l", Length - 6); // BASE/cache is Length long
		const FLongRun Long = RunBoth(Base);
		EXPECT_EQ(Long.SortExit, 0);
		EXPECT_EQ(Long.RestoreExit, 0);
		EXPECT_EQ(Long.Log, Expected.Log);
		EXPECT_EQ(Long.SortConsole, Expected.SortConsole);
		EXPECT_EQ(Long.RestoreConsole, Expected.RestoreConsole);
		EXPECT_EQ(Long.Report, Expected.Report);
		EXPECT_EQ(Long.Cache, Expected.Cache);
		EXPECT_EQ(Long.Game, Expected.Game);
	}
}

// A path just past the system's limit: the sort refuses it, restore says
// the system's reason for the folder (not that it is missing); exit 1,
// nothing changed. A file the
// run would make past the limit is a failed move or copy, said with the
// system's reason, and the file stays where it was.
TEST_F(LengthTest, JustPastTheLimitIsAClearFailure)
{
	if (UnderWine())
		GTEST_SKIP() << WindowsLimits;
	const std::string Base = DeepFolder(Work / "l", 4000);
	WriteLongCache(Base + "/cache");
	fs::create_directory(Base + "/game");
	const FTree Before = FolderTree(Work.Path());
	// Folders below it whose paths are 4096 characters long: the system
	// refuses them before it looks for them.
	const auto TooLong = [&](const std::string& Name) { return Base + "/" + std::string(4096 - Base.size() - 2 - Name.size(), 'z') + "/" + Name; };
	ASSERT_EQ(TooLong("cache").size(), 4096u);

	const FToolRun Sort = RunTool(Work.Path(), ShellQuote(TooLong("cache")));
	EXPECT_EQ(Sort.ExitCode, 1) << Sort.Stdout;
	EXPECT_NE(Sort.Stdout.find("ERROR: The folder path is too long (4096 characters, at most 4095): nothing was sorted\n"), std::string::npos)
		<< Sort.Stdout;
	fs::remove(Work / "Vellimor.log");
	const struct
	{
		std::string Cache, Game, Said;
	} Restores[] = {
		{ TooLong("cache"), Base + "/game", "ERROR: the cache folder " + TooLong("cache") + " cannot be looked at: " },
		{ Base + "/cache", TooLong("game"), "ERROR: the game folder " + TooLong("game") + " cannot be looked at: " },
	};
	for (const auto& Case : Restores)
	{
		const FToolRun Restore = RunProgram(RestoreBinary(), Work.Path(), ShellQuote(Case.Cache) + " " + ShellQuote(Case.Game));
		EXPECT_EQ(Restore.ExitCode, 1) << Restore.Stdout << Restore.Stderr;
		EXPECT_NE((Restore.Stdout + Restore.Stderr).find(Case.Said), std::string::npos) << Restore.Stdout << Restore.Stderr;
	}
	EXPECT_EQ(FolderTree(Work.Path()), Before);

	// The cache and its files fit, the files moved into its kind folders
	// do not.
	const std::string Tight = DeepFolder(Work / "t", 4052) + "/cache";
	WriteDemoCache(Tight);
	const std::vector<std::string> Contents = FileContents(Tight);
	const FToolRun Near = RunTool(Work.Path(), ShellQuote(Tight));
	EXPECT_EQ(Near.ExitCode, 0) << Near.Stdout;
	EXPECT_EQ(FileContents(Tight), Contents);
	const std::string Log = FileText(Work / "Vellimor.log");
	EXPECT_NE(Log.find("\nLog: Summary: 0 moved, 8 left in place (7 could not be moved: see Vellimor.log)\n"), std::string::npos) << Log;
	EXPECT_NE(Log.find("\nWarning: Error moving file '" + Tight + "/" + CacheName("2A") + "' to '" + Tight + "/utx/" + CacheName("2A") + "' " + ToolErrorNumber(206, "File name too long")),
		std::string::npos)
		<< Log;
}

namespace
{
	// Both programs on a cache whose cache.ini is Ini (its text, or a sparse
	// file of Size bytes when Size is given).
	class IniTest : public LengthTest
	{
	protected:
		std::string Cache = Work / "cache";
		std::string Game = Work / "game";

		void SetUp() override
		{
			LengthTest::SetUp();
			WriteDemoCache(Cache);
			fs::create_directory(Game);
		}
	};
}

// A cache.ini or a game's ini larger than the 512 MiB that are read whole
// stops the run with its size and the limit (a sparse file: nothing is
// read before the size is known); nothing is sorted or copied.
TEST_F(IniTest, AnIniTooLargeToReadStopsTheRun)
{
	const std::string Reason = "it is too large to be read whole (536870913 bytes, at most 536870912)";
	fs::resize_file(Cache + "/cache.ini", 536870913);
	const FTree Before = FolderTree(Game);
	const std::vector<std::string> Contents = FileContents(Cache);

	const FToolRun Sort = RunTool(Work.Path(), "cache");
	EXPECT_EQ(Sort.ExitCode, 1);
	EXPECT_NE(Sort.Stdout.find("ERROR: " + ToolPath("cache/cache.ini") + " cannot be read: " + Reason + ": nothing was sorted\n"), std::string::npos)
		<< Sort.Stdout;
	const FToolRun Restore = RunProgram(RestoreBinary(), Work.Path(), "cache game");
	EXPECT_EQ(Restore.ExitCode, 1);
	EXPECT_NE((Restore.Stdout + Restore.Stderr).find("ERROR: " + ToolPath("cache/cache.ini") + " cannot be read, so nothing was copied: " + Reason + "\n"),
		std::string::npos)
		<< Restore.Stderr;
	EXPECT_EQ(FileContents(Cache), Contents);
	EXPECT_EQ(FolderTree(Game), Before);

	// The game's ini, named or found in its System folder; one of 3 GiB
	// too, which the file manager cannot even open for reading.
	fs::remove(Cache + "/cache.ini");
	fs::create_directory(Game + "/System");
	const std::string Ini = Game + "/System/Game.ini";
	for (long long Size : { 536870913ll, 3ll << 30 })
	{
		std::ofstream(Ini, std::ios::binary) << "[Core.System]\r\nPaths=../Textures/*.utx\r\n";
		fs::resize_file(Ini, Size);
		const std::string Reason = " cannot be read: it is too large to be read whole (" + std::to_string(Size) + " bytes, at most 536870912)\n";
		for (const std::string& Options : { std::string("--ini game/System/Game.ini "), std::string() })
		{
			// A named ini is shown as given, one found as the program joins it.
			const std::string Said = "ERROR: the ini " + (Options.empty() ? ToolPath("game/System/Game.ini") : "game/System/Game.ini") + Reason;
			const FToolRun Run = RunProgram(RestoreBinary(), Work.Path(), Options + "cache game");
			EXPECT_EQ(Run.ExitCode, 1) << Options << Size;
			EXPECT_NE((Run.Stdout + Run.Stderr).find(Said), std::string::npos) << Options << Size << "\n" << Run.Stderr;
			EXPECT_FALSE(fs::exists(Game + "/Textures")) << Options << Size;
		}
	}
}

// A NUL byte in cache.ini or the game's ini hides nothing after it: the
// entry after it still names its file, in both programs.
TEST_F(IniTest, ANulByteInAnIniHidesNothing)
{
	const std::string Nul(1, '\0');
	std::ofstream(Cache + "/cache.ini", std::ios::binary) << "[Cache]\r\n" << Nul << "\r\n" << CacheKey("6F") << "=Demo" << Nul << "Ship.usm\r\n";
	fs::create_directory(Game + "/System");
	std::ofstream(Game + "/System/Game.ini", std::ios::binary) << "[Core.System]\r\nPaths=../Maps/*.unr" << Nul << "\r\nPaths=../Ships/*.usm\r\n";

	const FToolRun Restore = RunProgram(RestoreBinary(), Work.Path(), "cache game");
	EXPECT_EQ(Restore.ExitCode, 0) << Restore.Stderr;
	EXPECT_NE(Restore.Stdout.find("copied: " + CacheName("6F") + " -> " + ToolPath("Ships/DemoShip.usm") + " [cache.ini]\n"), std::string::npos)
		<< Restore.Stdout;
	EXPECT_TRUE(fs::exists(Game + "/Ships/DemoShip.usm"));

	const FToolRun Sort = RunTool(Work.Path(), "cache");
	EXPECT_EQ(Sort.ExitCode, 0);
	const FLines Log = ReadLines(Work / "Vellimor.log");
	EXPECT_NE(std::find(Log.begin(), Log.end(), "Log: EXACT MATCH " + ToolPath("cache/" + CacheName("6F")) + "=DemoShip.usm <cache.ini> ( Ship)"),
		Log.end())
		<< ::testing::PrintToString(Log);
	EXPECT_TRUE(fs::exists(Cache + "/usm/" + CacheName("6F")));
}
