// vellimor-restore in a game folder with its own ini, made with the package
// writer: the folders the ini's search paths name, packages already
// installed anywhere the game searches (found by GUID), other versions,
// names from --known folders, CACHE from the ini, the purge setting, and
// inis that give no usable paths. Every run compares the whole work tree
// before and after: nothing is ever written outside GAME.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <nlohmann/json.hpp>

#include "CacheFixtures.h"
#include "TestEnvironment.h"
#include "ToolRun.h"

using namespace PackageWriter;
using namespace CacheFixtures;
namespace fs = std::filesystem;

namespace
{
	typedef std::map<std::string, std::string> FTree;

	bool UnderWine()
	{
		return std::getenv("VELLIMOR_WINE") != nullptr;
	}

	// A path as the program prints it, with the system's separator.
	std::string Shown(const std::string& Path)
	{
		return ToolPath(Path);
	}

	// What After holds that Before does not, and what changed or went.
	std::string TreeChanges(const FTree& Before, const FTree& After)
	{
		std::string Changes;
		for (const auto& Entry : Before)
		{
			const auto Found = After.find(Entry.first);
			if (Found == After.end())
				Changes += "gone: " + Entry.first + "\n";
			else if (Found->second != Entry.second)
				Changes += "changed: " + Entry.first + "\n";
		}
		for (const auto& Entry : After)
			if (!Before.count(Entry.first))
				Changes += "added: " + Entry.first + "\n";
		return Changes;
	}

	// The console lines as a person sees them: a progress line is
	// overwritten by what follows its carriage return.
	std::vector<std::string> ConsoleLines(const std::string& Text)
	{
		std::vector<std::string> Lines;
		std::istringstream In(Text);
		std::string Line;
		while (std::getline(In, Line))
		{
			const size_t Return = Line.rfind('\r');
			if (Return != std::string::npos && Return + 1 < Line.size())
				Line = Line.substr(Return + 1);
			while (!Line.empty() && (Line.back() == ' ' || Line.back() == '\r'))
				Line.pop_back();
			if (!Line.empty())
				Lines.push_back(Line);
		}
		return Lines;
	}

	struct FGameRun
	{
		int ExitCode = -1;
		std::string Output;
		// Standard output's lines; with Notices, standard error's (errors,
		// warnings) as well.
		std::vector<std::string> Lines;
		std::vector<std::string> Notices;
		// The lines about one cache file, in order.
		std::vector<std::string> FileLines;
		// What the run changed in the work folder.
		std::string Changes;

		bool Says(const std::string& Line) const
		{
			return std::find(Lines.begin(), Lines.end(), Line) != Lines.end() || std::find(Notices.begin(), Notices.end(), Line) != Notices.end();
		}
	};

	// The game's main ini: a custom folder first for maps and textures, a
	// folder outside GAME first for sounds, and the usual ones after them.
	const char* const GMainIni =
		"[Engine.Engine]\r\n"
		"GameRenderDevice=SoftDrv.SoftwareRenderDevice\r\n"
		"[Core.System]\r\n"
		"PurgeCacheDays=30\r\n"
		"SavePath=../Save\r\n"
		"CachePath=../Cache\r\n"
		"CacheExt=.uxx\r\n"
		"Paths=../System/*.u\r\n"
		"Paths=../Custom/Maps/*.unr\r\n"
		"Paths=../Maps/*.unr\r\n"
		"Paths=../Downloaded/*.utx\r\n"
		"Paths=../Textures/*.utx\r\n"
		"Paths=../../Shared/*.uax\r\n"
		"Paths=../Sounds/*.uax\r\n"
		"Paths=../Music/*.umx\r\n";

	// The template beside it, which the game never reads as such.
	const char* const GDefaultIni =
		"[Core.System]\r\n"
		"CachePath=../TemplateCache\r\n"
		"Paths=../Template/*.unr\r\n"
		"Paths=../Template/*.utx\r\n";

	class RestoreGameTest : public ::testing::Test
	{
	protected:
		FTempFolder Work;
		std::string Game = Work / "game";
		std::string Cache = Work / "game/Cache";

		void SetUp() override
		{
			if (RestoreBinary().empty())
				GTEST_SKIP() << "VELLIMOR_BIN is not set";
			fs::create_directories(Game + "/System");
			fs::create_directories(Cache);
			fs::create_directories(Work / "Shared");
			WriteText("game/System/Game.ini", GMainIni);
			WriteText("game/System/Default.ini", GDefaultIni);
		}
		void WriteText(const std::string& Relative, const std::string& Text)
		{
			fs::create_directories(fs::path(Work / Relative).parent_path());
			std::ofstream(Work / Relative, std::ios::binary) << Text;
		}
		void Put(const std::string& Relative, const FPackageDesc& Desc)
		{
			fs::create_directories(fs::path(Work / Relative).parent_path());
			WritePackage(Work / Relative, Desc);
		}
		void PutCache(const std::string& Lead, const FPackageDesc& Desc)
		{
			Put("game/Cache/" + CacheName(Lead), Desc);
		}
		std::string Read(const std::string& Relative) const
		{
			std::ifstream In(Work / Relative, std::ios::binary);
			std::ostringstream Text;
			Text << In.rdbuf();
			return Text.str();
		}
		// Runs restore in the folder From below the work folder.
		FGameRun Restore(const std::string& Arguments, const std::string& From = "")
		{
			FTree Before = FolderTree(Work.Path());
			const FToolRun Run = RunProgram(RestoreBinary(), From.empty() ? Work.Path() : std::string(Work / From), Arguments);
			FGameRun Result;
			Result.ExitCode = Run.ExitCode;
			Result.Output = Run.Stdout + Run.Stderr;
			Result.Lines = ConsoleLines(Run.Stdout);
			Result.Notices = ConsoleLines(Run.Stderr);
			for (const std::string& Line : Result.Lines)
				if (Line.find(".uxx") != std::string::npos || Line.find(".uxy") != std::string::npos)
					Result.FileLines.push_back(Line);
			FTree After = FolderTree(Work.Path());
			// A report asked for is the one file the run may write outside GAME.
			for (const char* Report : {"report.json", "dry.json"})
			{
				Before.erase(Report);
				After.erase(Report);
			}
			Result.Changes = TreeChanges(Before, After);
			for (const auto& Entry : After)
				if (!Before.count(Entry.first) || Before.at(Entry.first) != Entry.second)
				{
					EXPECT_EQ(Entry.first.rfind("game/", 0), 0u) << Arguments << ": written outside GAME: " << Entry.first;
					EXPECT_NE(Entry.first.rfind("game/Cache", 0), 0u) << Arguments << ": written in the cache: " << Entry.first;
				}
			return Result;
		}
		nlohmann::json ReadJson(const std::string& Relative) const
		{
			return nlohmann::json::parse(Read(Relative), nullptr, false);
		}
	};

	FPackageDesc Map(uint32_t Seed)
	{
		return MakeLevelPackage(std::string("Deck"), std::string("Me"), 69, Seed);
	}
	FPackageDesc Textures(const std::string& Object, uint32_t Seed)
	{
		return MakeObjectPackage("Engine", "Texture", {Object}, 69, Seed);
	}
	FPackageDesc Sounds(const std::string& Object, uint32_t Seed)
	{
		return MakeObjectPackage("Engine", "Sound", {Object}, 69, Seed);
	}
	// The same package saved otherwise: other bytes, the same GUID.
	FPackageDesc Resaved(FPackageDesc Desc)
	{
		Desc.Trailer = {1, 2, 3, 4};
		return Desc;
	}
}

TEST_F(RestoreGameTest, FilesGoWhereTheIniSays)
{
	PutCache("10", Map(10));
	PutCache("20", Textures("Walls", 20));
	PutCache("30", Sounds("Boom", 30));
	PutCache("40", MakeObjectPackage("Engine", "Music", {"Tune"}, 69, 40));
	PutCache("50", MakeCodePackage("MyMod", {"MyWeapon"}, 69, 50));
	WriteCacheIni(Cache, {{CacheKey("10"), "DM-Deck.unr"}, {CacheKey("20"), "Walls.utx"}, {CacheKey("30"), "Boom.uax"}, {CacheKey("40"), "Tune.umx"}});
	const FGameRun Run = Restore("game/Cache game");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_TRUE(Run.Says("Search paths: " + Shown("game/System/Game.ini") + "; written into: u System, unr " + Shown("Custom/Maps")
		+ ", utx Downloaded, uax Sounds, umx Music, usm Meshes, other System")) << Run.Output;
	EXPECT_TRUE(Run.Says("Searched only, never written: ../../Shared/*.uax (outside the game folder)")) << Run.Output;
	EXPECT_EQ(Run.FileLines, (std::vector<std::string>{
		"copied: " + CacheName("10") + " -> " + Shown("Custom/Maps/DM-Deck.unr") + " [cache.ini]",
		"copied: " + CacheName("20") + " -> " + Shown("Downloaded/Walls.utx") + " [cache.ini]",
		"copied: " + CacheName("30") + " -> " + Shown("Sounds/Boom.uax") + " [cache.ini]",
		"copied: " + CacheName("40") + " -> " + Shown("Music/Tune.umx") + " [cache.ini]",
		"copied: " + CacheName("50") + " -> " + Shown("System/MyMod.u") + " [self reference]",
	})) << Run.Output;
	EXPECT_EQ(Run.Changes,
		"added: game/Custom\nadded: game/Custom/Maps\nadded: game/Custom/Maps/DM-Deck.unr\n"
		"added: game/Downloaded\nadded: game/Downloaded/Walls.utx\n"
		"added: game/Music\nadded: game/Music/Tune.umx\n"
		"added: game/Sounds\nadded: game/Sounds/Boom.uax\n"
		"added: game/System/MyMod.u\n");
	EXPECT_EQ(Read("game/Custom/Maps/DM-Deck.unr"), Read("game/Cache/" + CacheName("10")));
	// The purge setting ends the run.
	EXPECT_EQ(Run.Lines.back(), "The game deletes cache files unused for 30 days (PurgeCacheDays=30 in [Core.System] of " + Shown("game/System/Game.ini")
		+ "); PurgeCacheDays=0 there keeps them") << Run.Output;

	// Again: all there, nothing written.
	const FGameRun Again = Restore("game/Cache game");
	EXPECT_EQ(Again.Changes, "");
	for (const std::string& Line : Again.FileLines)
		EXPECT_EQ(Line.rfind("already there: ", 0), 0u) << Line;
}

// A package the game has anywhere it searches is installed, whatever it is
// called there and whether or not the cache names it; nothing is copied.
TEST_F(RestoreGameTest, InstalledCopiesAreFoundByGuid)
{
	PutCache("10", Map(10));
	Put("game/Maps/DM-Deck.unr", Resaved(Map(10)));
	PutCache("20", Textures("Walls", 20));
	Put("game/Textures/OldWalls.utx", Resaved(Textures("Walls", 20)));
	PutCache("30", Sounds("Boom", 30));
	Put("Shared/Boom.uax", Sounds("Boom", 30));
	PutCache("40", Textures("Sky", 40));
	Put("game/Downloaded/Original.utx", Textures("Sky", 40));
	WriteCacheIni(Cache, {{CacheKey("10"), "DM-Deck.unr"}, {CacheKey("30"), "Boom.uax"}, {CacheKey("40"), "Renamed.utx"}});
	const std::vector<std::string> Expected = {
		"already installed: " + CacheName("10") + " -> " + Shown("Custom/Maps/DM-Deck.unr") + " [cache.ini] (as " + Shown("Maps/DM-Deck.unr") + ")",
		"already installed: " + CacheName("20") + " (as " + Shown("Textures/OldWalls.utx") + ")",
		"already installed: " + CacheName("30") + " -> " + Shown("Sounds/Boom.uax") + " [cache.ini] (as " + Shown("../Shared/Boom.uax") + ")",
		"already installed: " + CacheName("40") + " -> " + Shown("Downloaded/Renamed.utx") + " [cache.ini] (as " + Shown("Downloaded/Original.utx") + ")",
	};
	for (const char* Options : {"--dry-run --json dry.json", "--json report.json"})
	{
		const FGameRun Run = Restore(std::string(Options) + " game/Cache game");
		ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
		EXPECT_EQ(Run.FileLines, Expected) << Options << "\n" << Run.Output;
		EXPECT_EQ(Run.Changes, "") << Options;
	}
	// With GAME given absolutely, a folder outside it is shown absolutely.
	if (!std::getenv("VELLIMOR_WINE"))
	{
		const FGameRun Run = Restore("--dry-run " + ShellQuote(Cache) + " " + ShellQuote(Game));
		ASSERT_EQ(Run.FileLines.size(), 4u) << Run.Output;
		EXPECT_EQ(Run.FileLines[2], "already installed: " + CacheName("30") + " -> Sounds/Boom.uax [cache.ini] (as " + Work / "Shared/Boom.uax" + ")");
		EXPECT_EQ(Run.FileLines[0], Expected[0]);
	}

	// The report says the same, with the GUIDs, the search paths and the
	// purge setting; the dry run's too.
	for (const char* File : {"dry.json", "report.json"})
	{
		const nlohmann::json Report = ReadJson(File);
		ASSERT_TRUE(Report.is_object()) << File;
		EXPECT_EQ(Report["totals"]["already installed"], 4) << File;
		EXPECT_EQ(Report["files"][1]["outcome"], "already installed");
		EXPECT_EQ(Report["files"][1]["installedAs"], Shown("Textures/OldWalls.utx"));
		EXPECT_EQ(Report["files"][1]["guid"], "000010140000208C000031040000426C");
		EXPECT_EQ(Report["ini"], Shown("game/System/Game.ini"));
		EXPECT_EQ(Report["purgeCacheDays"], 30);
		EXPECT_EQ(Report["writeFolders"]["unr"]["folder"], Shown("Custom/Maps"));
		EXPECT_EQ(Report["writeFolders"]["unr"]["from"], "ini");
		EXPECT_EQ(Report["writeFolders"]["usm"]["from"], "usual");
		ASSERT_EQ(Report["searchPaths"].size(), 8u);
		EXPECT_EQ(Report["searchPaths"][5]["entry"], "../../Shared/*.uax");
		EXPECT_EQ(Report["searchPaths"][5]["insideGame"], false);
		EXPECT_EQ(Report["searchPaths"][5]["note"], "outside the game folder");
		// From GAME, as every other path of the game's.
		EXPECT_EQ(Report["searchPaths"][5]["folder"], Shown("../Shared"));
		EXPECT_EQ(Report["searchPaths"][1]["folder"], Shown("Custom/Maps"));
		EXPECT_EQ(Report["searchPaths"][1]["insideGame"], true);
	}
}

// A named file whose name another package holds where the game searches is
// a conflict; a file there that is no package takes no part, and stays.
TEST_F(RestoreGameTest, AnotherVersionIsAConflictAndNoPackageIsPassedOver)
{
	PutCache("10", Map(10));
	Put("game/Maps/DM-Deck.unr", Map(11));
	PutCache("30", Sounds("Boom", 30));
	Put("Shared/Boom.uax", Sounds("Boom", 31));
	PutCache("20", Textures("Walls", 20));
	WriteText("game/Textures/Walls.utx", "not a package");
	WriteCacheIni(Cache, {{CacheKey("10"), "DM-Deck.unr"}, {CacheKey("20"), "Walls.utx"}, {CacheKey("30"), "Boom.uax"}});
	const FGameRun Run = Restore("game/Cache game");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_EQ(Run.FileLines, (std::vector<std::string>{
		"conflict: " + CacheName("10") + " -> " + Shown("Custom/Maps/DM-Deck.unr") + " [cache.ini] (another version at " + Shown("Maps/DM-Deck.unr") + ")",
		"copied: " + CacheName("20") + " -> " + Shown("Downloaded/Walls.utx") + " [cache.ini]",
		"conflict: " + CacheName("30") + " -> " + Shown("Sounds/Boom.uax") + " [cache.ini] (another version at " + Shown("../Shared/Boom.uax") + ")",
	})) << Run.Output;
	EXPECT_EQ(Run.Changes, "added: game/Downloaded\nadded: game/Downloaded/Walls.utx\n");
	EXPECT_TRUE(Run.Says("Passed over, as they cannot be read as packages (left as they are): 1 files in the game's folders, 0 in the known folders")) << Run.Output;
}

// --known: a folder of real packages names the cache file of the same GUID.
TEST_F(RestoreGameTest, AKnownPackageNamesAnUnnamedFile)
{
	PutCache("20", Textures("Walls", 20));
	PutCache("30", Sounds("Boom", 30));
	Put("backup/Lost.utx", Resaved(Textures("Walls", 20)));
	Put("server/Maps/Other.unr", Map(99));
	WriteText("backup/Junk.utx", "no package");
	const FGameRun Run = Restore("--known backup --known server/Maps --json report.json game/Cache game");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_EQ(Run.FileLines, (std::vector<std::string>{
		"copied: " + CacheName("20") + " -> " + Shown("Downloaded/Lost.utx") + " [known package]",
		"unnamed: " + CacheName("30") + " (ext: uax extrainfo: Boom)",
	})) << Run.Output;
	EXPECT_EQ(Run.Changes, "added: game/Downloaded\nadded: game/Downloaded/Lost.utx\n");
	EXPECT_EQ(Read("game/Downloaded/Lost.utx"), Read("game/Cache/" + CacheName("20")));
	EXPECT_TRUE(Run.Says("Passed over, as they cannot be read as packages (left as they are): 0 files in the game's folders, 1 in the known folders")) << Run.Output;
	const nlohmann::json Report = ReadJson("report.json");
	EXPECT_EQ(Report["files"][0]["nameSource"], "known package");
	EXPECT_EQ(Report["knownFolders"], nlohmann::json::array({"backup", "server/Maps"}));

	const FGameRun Missing = Restore("--known nowhere game/Cache game");
	EXPECT_EQ(Missing.ExitCode, 1);
	EXPECT_TRUE(Missing.Says("ERROR: the known folder nowhere does not exist")) << Missing.Output;
	EXPECT_EQ(Missing.Changes, "");
}

// GAME alone: the cache is the ini's CachePath, relative to GAME/System,
// of its CacheExt.
TEST_F(RestoreGameTest, TheGameAloneFindsItsCache)
{
	PutCache("20", Textures("Walls", 20));
	WriteCacheIni(Cache, {{CacheKey("20"), "Walls.utx"}});
	const FGameRun Run = Restore("--json report.json game");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_TRUE(Run.Says("Restoring: " + Shown("game/System/") + "../Cache into game")) << Run.Output;
	EXPECT_EQ(Run.FileLines, (std::vector<std::string>{"copied: " + CacheName("20") + " -> " + Shown("Downloaded/Walls.utx") + " [cache.ini]"})) << Run.Output;
	EXPECT_EQ(ReadJson("report.json")["cache"], Shown("game/System/") + "../Cache");

	// Another extension for the cache files, and another folder.
	std::string Ini = GMainIni;
	Ini.replace(Ini.find("CachePath=../Cache"), 18, "CachePath=../Saved");
	Ini.replace(Ini.find("CacheExt=.uxx"), 13, "CacheExt=.uxy");
	WriteText("game/System/Game.ini", Ini);
	Put("game/Saved/" + CacheKey("30") + ".uxy", Sounds("Boom", 30));
	Put("game/Saved/" + CacheKey("31") + ".uxx", Sounds("Bang", 31));
	WriteCacheIni(Game + "/Saved", {{CacheKey("30"), "Boom.uax"}, {CacheKey("31"), "Bang.uax"}});
	const FGameRun Other = Restore("game");
	ASSERT_EQ(Other.ExitCode, 0) << Other.Output;
	EXPECT_EQ(Other.FileLines, (std::vector<std::string>{"copied: " + CacheKey("30") + ".uxy -> " + Shown("Sounds/Boom.uax") + " [cache.ini]"})) << Other.Output;
}

// Inis that name no usable folder give the usual folders, or the run stops
// with a clear message; never is anything written outside GAME.
TEST_F(RestoreGameTest, InisWithoutUsablePathsGiveTheUsualFoldersOrAClearMessage)
{
	PutCache("20", Textures("Walls", 20));
	WriteCacheIni(Cache, {{CacheKey("20"), "Walls.utx"}});
	const std::string Usual = "; written into: u System, unr Maps, utx Textures, uax Sounds, umx Music, usm Meshes, other System";
	const std::string NoIni = "Search paths: the usual folders (no ini in " + Shown("game/System") + " has Paths= in [Core.System])" + Usual;
	std::u16string Wide = u"\xFEFF[Core.System]\r\nPaths=../Downloaded/*.utx\r\nPaths=../\u00C4rger/*.uax\r\n";
	std::string WideBytes;
	for (char16_t C : Wide)
	{
		WideBytes += (char)(C & 0xFF);
		WideBytes += (char)(C >> 8);
	}
	const struct
	{
		const char* What;
		std::string Ini;
		std::string Arguments;
		int ExitCode;
		std::string Says;
		std::string Copy; // where the texture goes; empty: nowhere
	} Cases[] = {
		{"no [Core.System]", "[Engine.Engine]\r\nPaths=../Downloaded/*.utx\r\n", "game/Cache game", 0, NoIni, "game/Textures/Walls.utx"},
		{"no Paths=", "[Core.System]\r\nCachePath=../Cache\r\nPurgeCacheDays=0\r\n", "game/Cache game", 0, NoIni, "game/Textures/Walls.utx"},
		{"paths that climb out of GAME", "[Core.System]\r\nPaths=../../Outside/*.utx\r\nPaths=../System/../../Up/*.utx\r\nPaths=..\\..\\..\\Far\\*.utx\r\n", "game/Cache game", 0,
			"Searched only, never written: ../../Outside/*.utx (outside the game folder), ../System/../../Up/*.utx (outside the game folder), ..\\..\\..\\Far\\*.utx (outside the game folder)",
			"game/Textures/Walls.utx"},
		{"a path that climbs out and back in", "[Core.System]\r\nPaths=../../game/Art/*.utx\r\n", "game/Cache game", 0,
			"Search paths: " + Shown("game/System/Game.ini") + "; written into: u System, unr Maps, utx Art, uax Sounds, umx Music, usm Meshes, other System", "game/Art/Walls.utx"},
		{"an entry of no *.EXT form", "[Core.System]\r\nPaths=../Maps/DM-*.unr\r\nPaths=../Downloaded/*.utx\r\n", "game/Cache game", 0,
			"Not used: ../Maps/DM-*.unr (not of the form FOLDER/*.EXT)", "game/Downloaded/Walls.utx"},
		{"a path into the cache", "[Core.System]\r\nPaths=../Cache/*.utx\r\nPaths=../Downloaded/*.utx\r\n", "game/Cache game", 0,
			"Searched only, never written: ../Cache/*.utx (in the cache folder)", "game/Downloaded/Walls.utx"},
		{"UTF-16", WideBytes, "game/Cache game", 0,
			"Search paths: " + Shown("game/System/Game.ini") + "; written into: u System, unr Maps, utx Downloaded, uax \xC3\x84rger, umx Music, usm Meshes, other System", "game/Downloaded/Walls.utx"},
		{"--ini elsewhere", "", "--ini home/User.ini game/Cache game", 0,
			"Search paths: home/User.ini; written into: u System, unr Maps, utx Mine, uax Sounds, umx Music, usm Meshes, other System", "game/Mine/Walls.utx"},
		{"--ini missing", "", "--ini missing.ini game/Cache game", 1, "ERROR: the ini missing.ini cannot be read: ", ""},
		{"GAME alone without CachePath", "[Core.System]\r\nPaths=../Downloaded/*.utx\r\n", "game", 2,
			"ERROR: no CACHE was given, and " + Shown("game/System/Game.ini") + " names no CachePath= in [Core.System]; give CACHE before GAME", ""},
		{"GAME alone without an ini", "[Engine.Engine]\r\n", "game", 2,
			"ERROR: no CACHE was given, and the game's ini cannot name it: no ini in " + Shown("game/System") + " has Paths= in [Core.System]; give CACHE before GAME", ""},
	};
	WriteText("home/User.ini", "[Core.System]\r\nPaths=../Mine/*.utx\r\n");
	for (const auto& Case : Cases)
	{
		fs::remove_all(Game + "/Textures");
		fs::remove_all(Game + "/Downloaded");
		fs::remove_all(Game + "/Art");
		fs::remove_all(Game + "/Mine");
		WriteText("game/System/Game.ini", Case.Ini.empty() ? std::string(GMainIni) : Case.Ini);
		const FGameRun Run = Restore(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Case.What << "\n" << Run.Output;
		bool Found = false;
		for (const std::vector<std::string>* Lines : { &Run.Lines, &Run.Notices })
			for (const std::string& Line : *Lines)
				Found |= Line.rfind(Case.Says, 0) == 0;
		EXPECT_TRUE(Found) << Case.What << ": no line starts with\n" << Case.Says << "\n" << Run.Output;
		if (Case.Copy.empty())
			EXPECT_EQ(Run.Changes, "") << Case.What;
		else
			EXPECT_EQ(Read(Case.Copy), Read("game/Cache/" + CacheName("20"))) << Case.What << "\n" << Run.Output;
		EXPECT_EQ(Run.Lines.back().find("PurgeCacheDays"), std::string::npos) << Case.What;
	}
	EXPECT_FALSE(fs::exists(Work / "Outside"));
	EXPECT_FALSE(fs::exists(Work / "Up"));
	EXPECT_FALSE(fs::exists(fs::path(Work.Path()).parent_path() / "Far"));
}

// An entry that climbs out of GAME is outside it however GAME is spelt,
// also as "." or ".." from inside it.
TEST_F(RestoreGameTest, AnEntryThatClimbsOutIsOutsideHoweverTheGameIsSpelt)
{
	PutCache("20", Textures("Walls", 20));
	WriteCacheIni(Cache, {{CacheKey("20"), "Walls.utx"}});
	WriteText("game/System/Game.ini", "[Core.System]\r\nPaths=../../Outside/*.utx\r\nPaths=../Downloaded/*.utx\r\n");
	const struct
	{
		const char* From;
		const char* Arguments;
	} Cases[] = {
		{"", "game/Cache game"},
		{"game", "Cache ."},
		{"game/System", "../Cache .."},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Arguments);
		fs::remove_all(Game + "/Downloaded");
		const FGameRun Run = Restore(Case.Arguments, Case.From);
		EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
		EXPECT_TRUE(Run.Says("Searched only, never written: ../../Outside/*.utx (outside the game folder)")) << Run.Output;
		EXPECT_EQ(Read("game/Downloaded/Walls.utx"), Read("game/Cache/" + CacheName("20"))) << Run.Output;
	}
	EXPECT_FALSE(fs::exists(Work / "Outside"));
}

// A System folder that is a link to elsewhere: "../Maps" in the ini then
// leads out of GAME where the system resolves "..", and is not written.
TEST_F(RestoreGameTest, AnIniPathThatALinkLeadsOutOfTheGameIsNotWritten)
{
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: Windows takes \"..\" as text, and Wine follows the host's links";
	fs::rename(Game + "/System", Work / "RealSystem");
	fs::create_directories(Work / "Maps");
	fs::create_directory_symlink("../RealSystem", Game + "/System");
	PutCache("10", Map(10));
	WriteCacheIni(Cache, {{CacheKey("10"), "DM-Deck.unr"}});
	WriteText("RealSystem/Game.ini", "[Core.System]\r\nPaths=../Maps/*.unr\r\n");
	const FGameRun Run = Restore("game/Cache game");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_TRUE(Run.Says("Searched only, never written: ../Maps/*.unr (it leads elsewhere than " + Shown("game/Maps") + ")")) << Run.Output;
	EXPECT_EQ(Run.Changes, "added: game/Maps\nadded: game/Maps/DM-Deck.unr\n");
}

// "../Maps" in the ini beside a real "maps": the folder the entry names is
// that one, as the game finds it, so the entry is written into it and no
// line says it leads elsewhere.
TEST_F(RestoreGameTest, AnIniPathInOtherLetterCaseLeadsToTheFolderThere)
{
	fs::create_directories(Game + "/maps");
	PutCache("10", Map(10));
	WriteCacheIni(Cache, {{CacheKey("10"), "DM-Deck.unr"}});
	WriteText("game/System/Game.ini", "[Core.System]\r\nPaths=../Maps/*.unr\r\n");
	const FGameRun Run = Restore("game/Cache game");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_EQ(Run.Output.find("leads elsewhere"), std::string::npos) << Run.Output;
	EXPECT_EQ(Run.Output.find("Searched only"), std::string::npos) << Run.Output;
	EXPECT_TRUE(Run.Says("Search paths: " + Shown("game/System/Game.ini") + "; written into: u System, unr maps, utx Textures, uax Sounds, umx Music, usm Meshes, other System")) << Run.Output;
	EXPECT_TRUE(Run.Says("copied: " + CacheName("10") + " -> " + Shown("maps/DM-Deck.unr") + " [cache.ini]")) << Run.Output;
	EXPECT_EQ(Run.Changes, "added: game/maps/DM-Deck.unr\n");
}

// Restore measures no processor clock: a dry run on one file is quick.
TEST_F(RestoreGameTest, ADryRunOnOneFileIsQuick)
{
	if (UnderWine() || std::getenv("VELLIMOR_RESTORE_BIN"))
		GTEST_SKIP() << "SKIPPED: the program runs under an emulator or a checker here";
	PutCache("20", Textures("Walls", 20));
	WriteCacheIni(Cache, {{CacheKey("20"), "Walls.utx"}});
	const std::string Command = ShellQuote(RestoreBinary()) + " --dry-run game >/dev/null 2>&1";
	double Best = 1e9;
	for (int i = 0; i < 5; i++)
	{
		const auto Start = std::chrono::steady_clock::now();
		ASSERT_EQ(std::system(("cd " + ShellQuote(Work.Path()) + " && " + Command).c_str()), 0);
		Best = std::min(Best, std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
	}
	EXPECT_LT(Best, 0.1);
}
