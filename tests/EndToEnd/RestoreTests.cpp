// vellimor-restore end to end on cache folders built with the package
// writer and on the real packages: the lines of each outcome, the game tree
// it leaves, the cache left untouched, the dry run, the JSON report and the
// exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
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
	// Outcome row -> column (extension, "-", "total") -> count.
	typedef std::map<std::string, std::map<std::string, int>> FSummary;

	struct FRestoreRun
	{
		int ExitCode = -1;
		std::string Stdout;
		std::string Stderr;
		// The lines of standard output, without blank ones.
		std::vector<std::string> Lines;
		FSummary Summary;
	};

	std::string Lower(std::string Text)
	{
		for (char& C : Text)
			C = (char)std::tolower((unsigned char)C);
		return Text;
	}

	std::string TrimRight(std::string Text)
	{
		while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\r'))
			Text.pop_back();
		return Text;
	}

	std::vector<std::string> ConsoleLines(const std::string& Text)
	{
		std::vector<std::string> Lines;
		std::istringstream In(Text);
		std::string Line;
		while (std::getline(In, Line))
		{
			Line = TrimRight(Line);
			if (!Line.empty())
				Lines.push_back(Line);
		}
		return Lines;
	}

	// The table after "Summary...": a header row of columns, then a row per
	// outcome whose label may hold blanks ("already there") and ends where
	// its numbers begin, up to the row "total".
	FSummary ParseSummary(const std::vector<std::string>& Lines)
	{
		FSummary Summary;
		size_t i = 0;
		while (i < Lines.size() && Lines[i].rfind("Summary", 0) != 0)
			i++;
		if (i + 1 >= Lines.size())
			return Summary;
		std::vector<std::string> Columns;
		std::istringstream Header(Lines[i + 1]);
		std::string Column;
		Header >> Column; // "outcome"
		while (Header >> Column)
			Columns.push_back(Column);
		for (i += 2; i < Lines.size(); i++)
		{
			const size_t Digit = Lines[i].find_first_of("0123456789");
			if (Digit == std::string::npos)
				break;
			const std::string Label = TrimRight(Lines[i].substr(0, Digit));
			std::istringstream Row(Lines[i].substr(Digit));
			for (const std::string& Name : Columns)
				Row >> Summary[Label][Name];
			// What follows the table is no row of it.
			if (Label == "total")
				break;
		}
		return Summary;
	}

	class RestoreTest : public ::testing::Test
	{
	protected:
		FTempFolder Work;
		std::string Cache = Work / "cache";
		std::string Game = Work / "game";

		void SetUp() override
		{
			if (RestoreBinary().empty())
				GTEST_SKIP() << "VELLIMOR_BIN is not set";
			fs::create_directory(Cache);
			fs::create_directory(Game);
		}
		void Write(const std::string& Lead, const FPackageDesc& Desc)
		{
			WritePackage(Cache + "/" + CacheName(Lead), Desc);
		}
		void WriteGameFile(const std::string& Relative, const std::string& Text)
		{
			fs::create_directories(fs::path(Game + "/" + Relative).parent_path());
			std::ofstream(Game + "/" + Relative, std::ios::binary) << Text;
		}
		std::string CacheFile(const std::string& Lead) const
		{
			std::ifstream In(Cache + "/" + CacheName(Lead), std::ios::binary);
			std::ostringstream Text;
			Text << In.rdbuf();
			return Text.str();
		}
		// Runs the restore program in the work folder on "cache" and "game";
		// the cache must come out exactly as it went in.
		FRestoreRun Restore(const std::string& Options = "", const std::string& Folders = "cache game")
		{
			const FTree Before = FolderTree(Cache);
			const FToolRun Run = RunProgram(RestoreBinary(), Work.Path(), Options + (Options.empty() ? "" : " ") + Folders);
			EXPECT_EQ(FolderTree(Cache), Before) << "the run changed the cache folder";
			EXPECT_FALSE(fs::exists(Work / "Vellimor.log")) << "the restore program keeps no log file";
			// Standard output and standard error are no terminal here: no
			// progress, so no carriage return.
			EXPECT_EQ(Run.Stdout.find('\r'), std::string::npos) << Run.Stdout;
			EXPECT_EQ(Run.Stderr.find('\r'), std::string::npos) << Run.Stderr;
			FRestoreRun Result;
			Result.ExitCode = Run.ExitCode;
			Result.Stdout = Run.Stdout;
			Result.Stderr = Run.Stderr;
			Result.Lines = ConsoleLines(Run.Stdout);
			Result.Summary = ParseSummary(Result.Lines);
			return Result;
		}
		// The lines that tell about one cache file: "outcome: path...".
		static std::vector<std::string> FileLines(const FRestoreRun& Run)
		{
			std::vector<std::string> Lines;
			for (const std::string& Line : Run.Lines)
				if (Line.find(".uxx") != std::string::npos)
					Lines.push_back(Line);
			return Lines;
		}
	};

	// A cache with one file of every outcome, and a game folder that already
	// holds what makes some of them "already there" or a conflict.
	class RestoreOutcomeTest : public RestoreTest
	{
	protected:
		void SetUp() override
		{
			RestoreTest::SetUp();
			if (IsSkipped())
				return;
			// 10: a map that imports three textures of 20 and one sound of 30.
			FPackageDesc Map = MakeLevelPackage(std::string("Arena"), std::string("Me"));
			ImportObject(Map, "ArenaTex", {"Walls"}, "Engine", "Texture", "Brick");
			ImportObject(Map, "ArenaTex", {"Walls"}, "Engine", "Texture", "Stone");
			ImportObject(Map, "ArenaTex", {}, "Engine", "Texture", "Floor");
			ImportObject(Map, "ArenaSnd", {}, "Engine", "Sound", "Boom");
			Write("10", Map);
			FPackageDesc Textures = NewPackage(69, 2);
			const int32_t Walls = AddGroup(Textures, "Walls");
			AddObject(Textures, "Engine", "Texture", "Brick", Walls);
			AddObject(Textures, "Engine", "Texture", "Stone", Walls);
			AddObject(Textures, "Engine", "Texture", "Floor");
			Write("20", Textures);
			Write("30", MakeObjectPackage("Engine", "Sound", {"Boom"}, 69, 3));
			Write("40", MakeCodePackage("MyMod", {"MyWeapon"}, 69, 4));
			Write("50", MakeObjectPackage("Engine", "Music", {"Theme"}, 69, 5));
			Write("51", MakeObjectPackage("Engine", "Music", {"Other"}, 69, 6));
			Write("52", MakeObjectPackage("Engine", "LodMesh", {"Ship"}, 69, 7));
			Write("53", MakeObjectPackage("Engine", "LodMesh", {"Boat"}, 69, 8));
			Write("60", MakeObjectPackage("Engine", "Texture", {"A"}, 69, 9));
			Write("61", MakeObjectPackage("Engine", "Texture", {"B"}, 69, 10));
			Write("62", MakeObjectPackage("Engine", "Texture", {"C"}, 69, 11));
			Write("63", MakeObjectPackage("Engine", "Texture", {"D"}, 69, 12));
			Write("64", MakeObjectPackage("Engine", "Texture", {"E"}, 69, 13));
			WriteFile(Cache + "/" + CacheName("70"), Truncate(Build(MakeObjectPackage("Engine", "Texture", {"Lost"}, 69, 14)), 40));
			Write("80", MakeObjectPackage("Engine", "Font", {"Big"}, 69, 15));
			WriteCacheIni(Cache, {
				{CacheKey("50"), "Theme.umx"},
				{CacheKey("51"), "Tune.umx"},
				{CacheKey("52"), "Ship.usm"},
				{CacheKey("53"), "Boat.usm"},
				{CacheKey("60"), "..\\..\\x.utx"},
				{CacheKey("61"), "CON.utx"},
				{CacheKey("62"), "a:b.utx"},
				{CacheKey("63"), "Dot..utx"},
				{CacheKey("64"), "Plain.utx"},
			});
			// Theme.umx is there with the same bytes, Tune.umx with others;
			// SHIP.USM with the same bytes, boat.usm with others.
			WriteGameFile("Music/Theme.umx", CacheFile("50"));
			WriteGameFile("Music/Tune.umx", "an older tune");
			WriteGameFile("Meshes/SHIP.USM", CacheFile("52"));
			WriteGameFile("Meshes/boat.usm", "an older boat");
		}
	};
}

TEST_F(RestoreOutcomeTest, EachFileGetsItsOutcome)
{
	const FTree GameBefore = FolderTree(Game);
	const FRestoreRun Run = Restore();
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout;
	const auto T = ToolPath;
	EXPECT_EQ(FileLines(Run), (std::vector<std::string>{
		"unnamed: " + CacheName("10") + " (ext: unr extrainfo: title: Arena (by Me))",
		"copied: " + CacheName("20") + " -> " + T("Textures/ArenaTex.utx") + " [cross reference, rate 83.3]",
		"below rate: " + CacheName("30") + " might be ArenaSnd.uax [cross reference, rate 50.0, below 75]",
		"copied: " + CacheName("40") + " -> " + T("System/MyMod.u") + " [self reference]",
		"already there: " + CacheName("50") + " -> " + T("Music/Theme.umx") + " [cache.ini]",
		"conflict: " + CacheName("51") + " -> " + T("Music/Tune.umx") + " [cache.ini] (" + T("Music/Tune.umx") + " holds other content)",
		"already there: " + CacheName("52") + " -> " + T("Meshes/Ship.usm") + " [cache.ini] (as " + T("Meshes/SHIP.USM") + ")",
		"conflict: " + CacheName("53") + " -> " + T("Meshes/Boat.usm") + " [cache.ini] (" + T("Meshes/boat.usm") + " holds other content)",
		"refused name: " + CacheName("60") + " (\"..\\..\\x.utx\": the name holds a path separator)",
		"refused name: " + CacheName("61") + " (\"CON.utx\": the name is a reserved device name)",
		"refused name: " + CacheName("62") + " (\"a:b.utx\": the name holds a character that Windows forbids in file names)",
		"refused name: " + CacheName("63") + " (\"Dot..utx\": the name ends with a dot or a blank)",
		"copied: " + CacheName("64") + " -> " + T("Textures/Plain.utx") + " [cache.ini]",
		"unreadable: " + CacheName("70") + " (ReadFile beyond EOF 40+4/40)",
		"unnamed: " + CacheName("80") + " (ext: u extrainfo: Big)",
	})) << Run.Stdout;

	// The copies hold the cache files' bytes; what was there is kept byte
	// for byte; nothing else came.
	FTree Expected = GameBefore;
	Expected["Textures"] = "<dir>";
	Expected["Textures/ArenaTex.utx"] = CacheFile("20");
	Expected["Textures/Plain.utx"] = CacheFile("64");
	Expected["System"] = "<dir>";
	Expected["System/MyMod.u"] = CacheFile("40");
	EXPECT_EQ(FolderTree(Game), Expected);

	const FSummary Summary = Run.Summary;
	EXPECT_EQ(Summary.at("copied").at("total"), 3);
	EXPECT_EQ(Summary.at("copied").at("utx"), 2);
	EXPECT_EQ(Summary.at("copied").at("u"), 1);
	EXPECT_EQ(Summary.at("already there").at("total"), 2);
	EXPECT_EQ(Summary.at("conflict").at("total"), 2);
	EXPECT_EQ(Summary.at("below rate").at("uax"), 1);
	EXPECT_EQ(Summary.at("unnamed").at("total"), 2);
	EXPECT_EQ(Summary.at("unreadable").at("-"), 1);
	EXPECT_EQ(Summary.at("refused name").at("utx"), 4);
	EXPECT_EQ(Summary.at("total").at("total"), 15);
	EXPECT_EQ(Summary.count("copy failed"), 0u);

	// A second run finds everything it copied already there and changes
	// nothing.
	const FTree After = FolderTree(Game);
	const FRestoreRun Again = Restore();
	EXPECT_EQ(Again.ExitCode, 0);
	EXPECT_EQ(Again.Summary.at("copied").at("total"), 0);
	EXPECT_EQ(Again.Summary.at("already there").at("total"), 5);
	EXPECT_EQ(FolderTree(Game), After);
}

TEST_F(RestoreOutcomeTest, DryRunPlansTheSameAndWritesNothing)
{
	const FTree GameBefore = FolderTree(Game);
	const FRestoreRun Dry = Restore("--dry-run --json dry.json");
	EXPECT_EQ(Dry.ExitCode, 0) << Dry.Stdout;
	EXPECT_EQ(FolderTree(Game), GameBefore) << "the dry run wrote into the game folder";
	// The report was asked for, so it is written, and says "would copy".
	std::ifstream In(Work / "dry.json", std::ios::binary);
	const nlohmann::json Report = nlohmann::json::parse(In);
	EXPECT_EQ(Report["dryRun"], true);
	EXPECT_EQ(Report["totals"]["would copy"], Dry.Summary.at("would copy").at("total"));
	EXPECT_EQ(Report["totals"].count("copied"), 0u);
	EXPECT_EQ(Report["files"][1]["outcome"], "would copy");

	const FRestoreRun Real = Restore();
	std::vector<std::string> Planned = FileLines(Dry);
	for (std::string& Line : Planned)
		if (Line.rfind("would copy: ", 0) == 0)
			Line = "copied: " + Line.substr(12);
	EXPECT_EQ(Planned, FileLines(Real));
	FSummary Summary = Dry.Summary;
	Summary["copied"] = Summary.at("would copy");
	Summary.erase("would copy");
	EXPECT_EQ(Summary, Real.Summary);
}

TEST_F(RestoreOutcomeTest, MinRateAndFoldersChangeWhatIsCopiedWhere)
{
	const FRestoreRun Run = Restore("--min-rate 50 --folder utx=Art/Textures --folder UAX=Audio");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout;
	EXPECT_EQ(CacheFile("30"), FolderTree(Game)["Audio/ArenaSnd.uax"]);
	EXPECT_EQ(CacheFile("20"), FolderTree(Game)["Art/Textures/ArenaTex.utx"]);
	EXPECT_FALSE(fs::exists(Game + "/Textures"));
	EXPECT_EQ(Run.Summary.at("below rate").at("total"), 0);
}

TEST_F(RestoreOutcomeTest, JsonReportMatchesTheConsole)
{
	const FRestoreRun Run = Restore("--json report.json");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Stdout;
	std::ifstream In(Work / "report.json", std::ios::binary);
	const nlohmann::json Report = nlohmann::json::parse(In);
	EXPECT_EQ(Report["dryRun"], false);
	EXPECT_EQ(Report["minRate"], 75.0);
	ASSERT_EQ(Report["files"].size(), 15u);

	// The totals are the console's summary, row by row and column by column.
	for (const auto& Row : Run.Summary)
	{
		if (Row.first == "total")
			continue;
		EXPECT_EQ(Report["totals"][Row.first], Row.second.at("total")) << Row.first;
		for (const auto& Cell : Row.second)
			if (Cell.first != "total")
			{
				EXPECT_EQ(Report["totalsByExtension"][Cell.first][Row.first], Cell.second) << Row.first << " " << Cell.first;
			}
	}
	EXPECT_EQ(Report["totals"]["total"], 15);

	// And each entry says what its console line says.
	std::map<std::string, nlohmann::json> ByPath;
	for (const nlohmann::json& File : Report["files"])
		ByPath[File["path"].get<std::string>()] = File;
	const nlohmann::json& Textures = ByPath[CacheName("20")];
	EXPECT_EQ(Textures["kind"], "textures");
	EXPECT_EQ(Textures["extension"], "utx");
	EXPECT_EQ(Textures["name"], "ArenaTex");
	EXPECT_EQ(Textures["nameSource"], "cross reference");
	EXPECT_EQ(Textures["rate"], 83.333328);
	EXPECT_EQ(Textures["extraInfo"], " Brick Stone Floor");
	EXPECT_EQ(Textures["destination"], ToolPath("Textures/ArenaTex.utx"));
	EXPECT_EQ(Textures["outcome"], "copied");
	const nlohmann::json& Code = ByPath[CacheName("40")];
	EXPECT_EQ(Code["nameSource"], "self reference");
	EXPECT_TRUE(Code["rate"].is_null());
	EXPECT_EQ(ByPath[CacheName("50")]["nameSource"], "cache.ini");
	EXPECT_EQ(ByPath[CacheName("51")]["outcome"], "conflict");
	EXPECT_EQ(ByPath[CacheName("60")]["outcome"], "refused name");
	EXPECT_EQ(ByPath[CacheName("60")]["detail"], "\"..\\..\\x.utx\": the name holds a path separator");
	EXPECT_TRUE(ByPath[CacheName("60")]["destination"].is_null());
	const nlohmann::json& Damaged = ByPath[CacheName("70")];
	EXPECT_EQ(Damaged["outcome"], "unreadable");
	EXPECT_TRUE(Damaged["kind"].is_null());
	EXPECT_EQ(Damaged["detail"], "ReadFile beyond EOF 40+4/40");
	const nlohmann::json& Unknown = ByPath[CacheName("80")];
	EXPECT_EQ(Unknown["outcome"], "unnamed");
	EXPECT_EQ(Unknown["nameSource"], "none");
	EXPECT_TRUE(Unknown["name"].is_null());
	EXPECT_EQ(ByPath[CacheName("30")]["outcome"], "below rate");
	EXPECT_EQ(ByPath[CacheName("30")]["name"], "ArenaSnd");
	EXPECT_EQ(ByPath[CacheName("30")]["rate"], 50.0);
}

// A map that restore copies says which of the packages it imports the game
// will not have: none of its folders holds it, it is no stock package, and
// no file of the run restores it, before the map or after; the summary
// counts such packages and the report lists their needs.
TEST_F(RestoreTest, APackageSaysWhatItNeedsThatTheGameDoesNotHave)
{
	FPackageDesc Map = MakeLevelPackage(std::string("Arena"), std::string("Me"));
	ImportObject(Map, "CacheTex", {}, "Engine", "Texture", "Brick");  // copied before the map
	ImportObject(Map, "InstTex", {}, "Engine", "Texture", "Stone");   // installed in the game
	ImportObject(Map, "LowSnd", {}, "Engine", "Sound", "Boom");       // in the cache, below the rate
	ImportObject(Map, "FooTex", {}, "Engine", "Texture", "Lost");     // nowhere
	ImportObject(Map, "LaterTex", {}, "Engine", "Texture", "Floor");  // copied after the map
	ImportObject(Map, "UnrealShare", {}, "Engine", "Sound", "Stock"); // the game's own
	Write("10", MakeObjectPackage("Engine", "Texture", {"Brick"}, 69, 10));
	Write("20", Map);
	Write("30", MakeObjectPackage("Engine", "Sound", {"Boom"}, 69, 30));
	Write("40", MakeObjectPackage("Engine", "Texture", {"Floor"}, 69, 40));
	WriteCacheIni(Cache, {{CacheKey("10"), "CacheTex.utx"}, {CacheKey("20"), "Arena.unr"}, {CacheKey("40"), "LaterTex.utx"}});
	WriteGameFile("Textures/InstTex.utx", "a package of the game");
	const auto T = ToolPath;
	const std::string MapLine = CacheName("20") + " -> " + T("Maps/Arena.unr") + " [cache.ini]";
	const std::string Counted = "Packages that need one the game does not have (in none of its folders, no stock package, not restored in this run; see \"needs\" above): 1";
	for (const char* Options : {"--dry-run --json report.json", "--json report.json", "--json report.json"})
	{
		const bool bDry = std::string(Options).find("--dry-run") != std::string::npos;
		const bool bAgain = !bDry && fs::exists(Game + "/Maps/Arena.unr");
		const FRestoreRun Run = Restore(Options);
		EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout;
		const std::string Outcome = bDry ? "would copy: " : bAgain ? "already there: " : "copied: ";
		EXPECT_EQ(FileLines(Run)[1], Outcome + MapLine + " (needs LowSnd, FooTex: not in the game)") << Options;
		// The textures need nothing; the summary counts the map alone.
		EXPECT_EQ(FileLines(Run)[0].find("needs"), std::string::npos) << Run.Stdout;
		EXPECT_EQ(std::count(Run.Lines.begin(), Run.Lines.end(), Counted), 1) << Run.Stdout;
		std::ifstream In(Work / "report.json", std::ios::binary);
		const nlohmann::json Report = nlohmann::json::parse(In);
		EXPECT_EQ(Report["filesNeedingNotInGame"], 1);
		EXPECT_EQ(Report["files"][1]["needsNotInGame"], nlohmann::json::array({"LowSnd", "FooTex"}));
		EXPECT_EQ(Report["files"][1]["detail"], nullptr) << "the needs are no detail of the outcome";
		EXPECT_EQ(Report["files"][0]["needsNotInGame"], nlohmann::json::array());
	}
	EXPECT_EQ(FolderTree(Game)["Maps/Arena.unr"], CacheFile("20"));

	// Once the game has them, nothing is said.
	WriteGameFile("Sounds/LowSnd.uax", "a package of the game");
	WriteGameFile("Textures/footex.UTX", "in another letter case");
	const FRestoreRun Met = Restore();
	EXPECT_EQ(FileLines(Met)[1], "already there: " + MapLine) << Met.Stdout;
	EXPECT_EQ(std::count(Met.Lines.begin(), Met.Lines.end(), Counted), 0) << Met.Stdout;
}

TEST_F(RestoreTest, SortedCacheAndSubFoldersRestoreAlike)
{
	// The sort program moved the files into kind folders before: the scan
	// finds them there and names them as before.
	fs::create_directory(Cache + "/utx");
	WritePackage(Cache + "/utx/" + CacheName("20"), MakeObjectPackage("Engine", "Texture", {"A"}));
	WriteCacheIni(Cache, {{CacheKey("20"), "Tex.utx"}});
	const FRestoreRun Run = Restore();
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout;
	EXPECT_EQ(FileLines(Run), (std::vector<std::string>{"copied: " + ToolPath("utx/" + CacheName("20")) + " -> " + ToolPath("Textures/Tex.utx") + " [cache.ini]"}));
}

TEST_F(RestoreTest, AnExistingFolderIsUsedInItsOwnLetterCase)
{
	fs::create_directory(Game + "/textures");
	Write("20", MakeObjectPackage("Engine", "Texture", {"A"}));
	WriteCacheIni(Cache, {{CacheKey("20"), "Tex.utx"}});
	const FRestoreRun Run = Restore();
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout;
	EXPECT_TRUE(fs::exists(Game + "/textures/Tex.utx"));
	EXPECT_FALSE(fs::exists(Game + "/Textures/Tex.utx") && !fs::equivalent(Game + "/Textures", Game + "/textures"));
}

TEST_F(RestoreTest, TwoCacheFilesUnderOneNameCopyTheFirst)
{
	// Two versions of a package: the first is copied, the second is a
	// conflict, in a dry run as in a real one.
	Write("20", MakeObjectPackage("Engine", "Texture", {"A"}, 69, 1));
	Write("21", MakeObjectPackage("Engine", "Texture", {"B"}, 69, 2));
	Write("22", MakeObjectPackage("Engine", "Texture", {"A"}, 69, 1));
	WriteCacheIni(Cache, {{CacheKey("20"), "Tex.utx"}, {CacheKey("21"), "TEX.utx"}, {CacheKey("22"), "Tex.utx"}});
	for (const char* Options : {"--dry-run", ""})
	{
		const FRestoreRun Run = Restore(Options);
		EXPECT_EQ(Run.Summary.at(*Options ? "would copy" : "copied").at("total"), 1) << Options;
		EXPECT_EQ(Run.Summary.at("conflict").at("total"), 1) << Options;
		EXPECT_EQ(Run.Summary.at("already there").at("total"), 1) << Options;
	}
	EXPECT_EQ(FolderTree(Game)["Textures/Tex.utx"], CacheFile("20"));
	EXPECT_EQ(FolderTree(Game).size(), 2u);
}

TEST_F(RestoreTest, AFailedCopyIsReportedAndTheRunGoesOn)
{
	// No folder can be made where a file has its name: the textures cannot
	// be copied, the code package still is, and the run ends with 1.
	WriteGameFile("Textures", "not a folder");
	Write("20", MakeObjectPackage("Engine", "Texture", {"A"}, 69, 20));
	Write("40", MakeCodePackage("MyMod", {"MyWeapon"}, 69, 40));
	WriteCacheIni(Cache, {{CacheKey("20"), "Tex.utx"}});
	const FRestoreRun Run = Restore();
	EXPECT_EQ(Run.ExitCode, 1) << Run.Stdout;
	// The system's own text ends the reason (Wine words it its own way).
	const std::string Text = ToolReason("Path not found.", "Not a directory");
	EXPECT_EQ(FileLines(Run), (std::vector<std::string>{
		"copy failed: " + CacheName("20") + " -> " + ToolPath("Textures/Tex.utx") + " [cache.ini] (" + ToolPath("game/Textures") + " could not be written: " + Text + ")",
		"copied: " + CacheName("40") + " -> " + ToolPath("System/MyMod.u") + " [self reference]",
	})) << Run.Stdout;
	EXPECT_EQ(Run.Summary.at("copy failed").at("total"), 1);
	EXPECT_EQ(FolderTree(Game)["Textures"], "not a folder");
	EXPECT_EQ(FolderTree(Game).size(), 3u);
}

TEST_F(RestoreTest, ALeftOverTemporaryFileIsListedAndLeftAlone)
{
	// An interrupted run left its temporary copy; it is neither used nor
	// touched, and the summary and the report name it. Files that only
	// look alike are no such copies.
	WriteGameFile("Textures/.vr0123abCD.tmp", "half a file");
	WriteGameFile("Textures/.vr0123abc.tmp", "not one");
	WriteGameFile("Textures/Tex.utx.restoring-0.tmp", "an older form");
	WriteGameFile("Elsewhere/.vr00000000.tmp", "in no folder of the copies");
	Write("20", MakeObjectPackage("Engine", "Texture", {"A"}));
	WriteCacheIni(Cache, {{CacheKey("20"), "Tex.utx"}});
	const FTree Before = FolderTree(Game);
	const FRestoreRun Run = Restore("--json report.json");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout;
	FTree Expected = Before;
	Expected["Textures/Tex.utx"] = CacheFile("20");
	EXPECT_EQ(FolderTree(Game), Expected);
	const std::vector<std::string> Tail(Run.Lines.end() - 2, Run.Lines.end());
	EXPECT_EQ(Tail, (std::vector<std::string>{
		"Temporary files of a copy in the game folders, left by an interrupted run or one still going (left as they are): 1",
		"  " + ToolPath("Textures/.vr0123abCD.tmp"),
	})) << Run.Stdout;
	std::ifstream In(Work / "report.json", std::ios::binary);
	EXPECT_EQ(nlohmann::json::parse(In)["temporaryFiles"], nlohmann::json::array({ToolPath("Textures/.vr0123abCD.tmp")}));
}

TEST_F(RestoreTest, EmptyCacheIsDoneWithNothingToCopy)
{
	const FRestoreRun Run = Restore();
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout;
	EXPECT_EQ(Run.Summary.at("total").at("total"), 0);
	EXPECT_TRUE(FolderTree(Game).empty());
}

TEST_F(RestoreTest, KnownExtensionsAreSpeltAsTheGameLooksForThem)
{
	// The texture "U", read first, gives the name "u" its spelling "U"; the
	// copy still ends in ".u", and a cache.ini ".UMX" in ".umx".
	Write("10", MakeObjectPackage("Engine", "Texture", {"U"}, 69, 10));
	Write("20", MakeCodePackage("MyMod", {"MyWeapon"}, 69, 20));
	Write("30", MakeObjectPackage("Engine", "Sound", {"Bang"}, 69, 30));
	WriteCacheIni(Cache, {{CacheKey("30"), "Loud.UMX"}});
	const FRestoreRun Run = Restore();
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout;
	const FTree Tree = FolderTree(Game);
	EXPECT_EQ(Tree.count("System/MyMod.u"), 1u) << Run.Stdout;
	EXPECT_EQ(Tree.count("Music/Loud.umx"), 1u) << Run.Stdout;
	EXPECT_EQ(Tree.size(), 4u) << Run.Stdout; // the two files and their folders
}

// A cache folder that may not be listed is a failure, not an empty cache.
TEST_F(RestoreTest, AnUnreadableCacheStopsTheRun)
{
	if (std::getenv("VELLIMOR_WINE"))
		GTEST_SKIP() << "SKIPPED: a folder the user may not list needs the Linux program";
	std::string Launcher;
	if (std::system("test \"$(id -u)\" -eq 0") == 0)
	{
		if (std::system("command -v setpriv >/dev/null 2>&1") != 0)
			GTEST_SKIP() << "SKIPPED: runs as root and setpriv is missing to run the program as an unprivileged user";
		Launcher = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
		if (std::system((Launcher + "test -x " + ShellQuote(RestoreBinary())).c_str()) != 0)
			GTEST_SKIP() << "SKIPPED: the user nobody cannot run " << RestoreBinary();
		ASSERT_EQ(std::system(("chown -R nobody " + ShellQuote(Work.Path()) + " && chmod 755 " + ShellQuote(Work.Path())).c_str()), 0);
	}
	Write("20", MakeObjectPackage("Engine", "Texture", {"A"}));
	WriteCacheIni(Cache, {{CacheKey("20"), "Tex.utx"}});
	fs::permissions(Cache, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
	if (std::system((Launcher + "ls " + ShellQuote(Cache) + " >/dev/null 2>&1").c_str()) == 0)
	{
		fs::permissions(Cache, fs::perms::owner_all);
		GTEST_SKIP() << "SKIPPED: the folder stays readable for the user running the program";
	}
	const FToolRun Run = Launcher.empty()
		? RunProgram(RestoreBinary(), Work.Path(), "cache game")
		: RunProgram("setpriv", Work.Path(), "--reuid=nobody --regid=nogroup --clear-groups " + ShellQuote(RestoreBinary()) + " cache game");
	fs::permissions(Cache, fs::perms::owner_all);
	EXPECT_EQ(Run.ExitCode, 1) << Run.Stderr;
	EXPECT_NE(Run.Stderr.find("ERROR: the cache folder cache cannot be read"), std::string::npos) << Run.Stderr;
	EXPECT_TRUE(FolderTree(Game).empty());
}

TEST_F(RestoreTest, ExitCodesAndUsage)
{
	Write("20", MakeObjectPackage("Engine", "Texture", {"A"}));
	WriteCacheIni(Cache, {{CacheKey("20"), "Tex.utx"}});
	fs::create_directory(Cache + "/inner");
	const struct
	{
		std::string Arguments;
		int ExitCode;
		std::string Says;
	} Cases[] = {
		{"--help", 0, "Usage: vellimor-restore [--dry-run] [--min-rate R] [--json FILE] [--folder EXT=DIR]...\n"
			"                        [--ini FILE] [--known DIR]... [CACHE] GAME\n"},
		{"-h", 0, "Usage: vellimor-restore"},
		{"cache game --version", 0, "vellimor-restore, Vellimor " VELLIMOR_VERSION " ("},
		{"", 2, "vellimor-restore: GAME is needed (and CACHE unless the game's ini names it); see vellimor-restore --help\n"},
		{"game", 2, "ERROR: no CACHE was given, and the game's ini cannot name it: no ini in " + ToolPath("game/System") + " has Paths= in [Core.System]; give CACHE before GAME"},
		{"--bogus cache game", 2, "unknown option \"--bogus\""},
		{"--min-rate x cache game", 2, "--min-rate wants a number from 0 to 100"},
		{"missing game", 1, "ERROR: the cache folder missing does not exist"},
		{"cache missing", 1, "ERROR: the game folder missing does not exist"},
		{"--json nofolder/report.json cache game", 1, "ERROR: the report nofolder/report.json cannot be written"},
		{"cache cache", 2, "lies in the cache folder cache, which is only read"},
		{"--json cache/report.json cache game", 2, "ERROR: the report cache/report.json would lie in the cache folder cache, which is only read"},
		{"--folder utx=Tex cache cache/..", 0, ""},
		{"cache cache/inner", 2, "lies in the cache folder cache, which is only read"},
	};
	for (const auto& Case : Cases)
	{
		const FTree GameBefore = FolderTree(Game);
		const FToolRun Run = RunProgram(RestoreBinary(), Work.Path(), Case.Arguments);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Case.Arguments << "\n" << Run.Stdout << Run.Stderr;
		// Help and version go to standard output; errors to standard
		// error, and nowhere else.
		const std::string& Where = Case.ExitCode == 0 ? Run.Stdout : Run.Stderr;
		EXPECT_NE(Where.find(Case.Says), std::string::npos) << Case.Arguments << "\n" << Run.Stdout << Run.Stderr;
		if (Case.ExitCode != 0)
		{
			EXPECT_EQ(Run.Stdout.find(Case.Says), std::string::npos) << Case.Arguments << "\n" << Run.Stdout;
			EXPECT_EQ(Run.Stdout.find("Usage:"), std::string::npos) << Case.Arguments << "\n" << Run.Stdout;
			EXPECT_EQ(Run.Stderr.find("Usage:"), std::string::npos) << Case.Arguments << "\n" << Run.Stderr;
			EXPECT_EQ(FolderTree(Game), GameBefore) << Case.Arguments << " changed the game folder";
		}
	}
	// "--folder utx=Tex cache cache/.." put the texture beside the cache.
	EXPECT_TRUE(fs::exists(Work / "Tex/Tex.utx"));
	EXPECT_FALSE(fs::exists(Work / "Vellimor.log"));
}

TEST(RestoreRealCache, RealPackagesGoBackUnderTheirNames)
{
	if (RestoreBinary().empty())
		GTEST_SKIP() << "VELLIMOR_BIN is not set";
	if (!fs::is_directory(RealDataFolder()))
		GTEST_SKIP() << RealDataSkipReason();
	// The real packages under GUID names; every other one named in
	// cache.ini, the code packages left to their scripts.
	FTempFolder Work;
	const std::string Cache = Work / "cache", Game = Work / "game";
	fs::create_directories(Cache);
	fs::create_directories(Game);
	std::vector<std::pair<std::string, std::string>> Ini;
	// "folder/name.ext" in lower case (a name found by cross reference has
	// the letter case of the importing file) -> bytes.
	std::map<std::string, std::string> Originals;
	int Index = 0;
	for (const char* Folder : {"Maps", "Textures", "Sounds", "Music", "System"})
	{
		std::vector<fs::path> Paths;
		for (const auto& Entry : fs::directory_iterator(fs::path(RealDataFolder()) / Folder))
			Paths.push_back(Entry.path());
		std::sort(Paths.begin(), Paths.end());
		for (const fs::path& Path : Paths)
		{
			char Guid[33];
			std::snprintf(Guid, sizeof Guid, "%08X%08X%08X%08X", 0xA11CE000u + Index, 0x2468ACEu * (Index + 1), 0x13579BDu ^ Index, 0xFACE0000u + Index);
			fs::copy_file(Path, fs::path(Cache) / (std::string(Guid) + ".uxx"));
			std::ifstream In(Path, std::ios::binary);
			std::ostringstream Bytes;
			Bytes << In.rdbuf();
			Originals[Lower(std::string(Folder) + "/" + Path.filename().string())] = Bytes.str();
			if (Index % 2 == 0 && std::string(Folder) != "System")
				Ini.push_back({Guid, Path.filename().string()});
			Index++;
		}
	}
	WriteCacheIni(Cache, Ini);
	const FTree CacheBefore = FolderTree(Cache);

	const FToolRun Run = RunProgram(RestoreBinary(), Work.Path(), "--json report.json cache game");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout;
	EXPECT_EQ(FolderTree(Cache), CacheBefore);
	// Every copy is a real package under its own name in its own folder,
	// byte for byte; every code package and every file named in cache.ini
	// is there.
	const FTree GameTree = FolderTree(Game);
	std::set<std::string> Copied;
	int Copies = 0;
	for (const auto& Entry : GameTree)
	{
		if (Entry.second == "<dir>")
			continue;
		Copies++;
		ASSERT_TRUE(Originals.count(Lower(Entry.first))) << Entry.first << " is no real package's name and place";
		EXPECT_EQ(Entry.second, Originals[Lower(Entry.first)]) << Entry.first;
		Copied.insert(Lower(Entry.first));
	}
	for (const auto& Original : Originals)
		if (Original.first.rfind("system/", 0) == 0)
		{
			EXPECT_TRUE(Copied.count(Original.first)) << Original.first << " (named by its script) was not copied";
		}
	for (const auto& Entry : Ini)
	{
		bool Found = false;
		for (const std::string& Copy : Copied)
			Found |= Copy.size() > Entry.second.size() && Copy.compare(Copy.size() - Entry.second.size(), Entry.second.size(), Lower(Entry.second)) == 0;
		EXPECT_TRUE(Found) << Entry.second << " (named in cache.ini) was not copied";
	}

	std::ifstream In(Work / "report.json", std::ios::binary);
	const nlohmann::json Report = nlohmann::json::parse(In);
	EXPECT_EQ(Report["files"].size(), Originals.size());
	EXPECT_EQ(Report["totals"]["copied"], Copies);
	EXPECT_EQ(Report["totals"]["unreadable"], 0);

	// Run again: all already there, nothing written.
	const FToolRun Again = RunProgram(RestoreBinary(), Work.Path(), "--json again.json cache game");
	EXPECT_EQ(Again.ExitCode, 0);
	EXPECT_EQ(FolderTree(Game), GameTree);
	std::ifstream InAgain(Work / "again.json", std::ios::binary);
	const nlohmann::json Second = nlohmann::json::parse(InAgain);
	EXPECT_EQ(Second["totals"]["already there"], Copies);
	EXPECT_EQ(Second["totals"]["copied"], 0);
}
