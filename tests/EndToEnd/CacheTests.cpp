// The tool end to end on cache folders built with the package writer: the
// scan's log lines and the folder tree it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "CacheFixtures.h"
#include "TestEnvironment.h"
#include "ToolRun.h"

using namespace PackageWriter;
using namespace CacheFixtures;

namespace
{
	typedef std::vector<std::string> FLines;

	// The log lines of the scan: after the banner, before the exit.
	FLines ScanLines(const std::string& LogPath)
	{
		// Without a banner line the result is empty; without an exit line it runs to the end of
		// the log.
		const FLines All = ReadLines(LogPath);
		FLines Scan;
		bool Inside = false;
		for (const std::string& Line : All)
		{
			if (Line == "Exit: Preparing to exit.")
				break;
			// The banner is tested after this push and the exit before it, so neither line gets
			// into the result.
			if (Inside)
				Scan.push_back(Line);
			if (Line == "Init: Vellimor tool v1.0")
				Inside = true;
		}
		return Scan;
	}

	// The path of a cache file in the log: the folder as given on the
	// command line, the system's separator, the cache name.
	std::string P(const std::string& Lead, const std::string& Sub = "")
	{
		// P("30", "Other") names the file of lead 30 in cache/Other. The leading "cache/" matches
		// the default argument of Run, so these paths fit only runs given that folder.
		return ToolPath("cache/" + (Sub.empty() ? "" : Sub + "/") + CacheName(Lead));
	}

	int CountStarting(const FLines& Lines, const std::string& Start)
	{
		// Searching backwards from position 0 can match only at the start of the line, so this is
		// a prefix test.
		return (int)std::count_if(Lines.begin(), Lines.end(), [&](const std::string& Line) { return Line.rfind(Start, 0) == 0; });
	}

	// The closing summary that the scan's lines and the moves call for:
	// the files found, the result lines of each kind, the files that could
	// not be read, the moves done and those that failed.
	FLines ExpectedSummary(const FLines& Scan, int Moved, const std::string& LogFile)
	{
		// A line that does not fit the pattern leaves Found as it is, so a scan without the count
		// line yields 0.
		int Found = 0;
		for (const std::string& Line : Scan)
			std::sscanf(Line.c_str(), "Log: Found %d cache files to process...", &Found);
		// The number right after "Log: " tells a rated line from an EXACT MATCH line, so no named
		// file is counted twice.
		static const std::regex Rated(R"(Log: \d+\.\d{6} rate of .*)");
		const int ByRate = (int)std::count_if(Scan.begin(), Scan.end(), [](const std::string& Line) { return std::regex_match(Line, Rated); });
		const int Certain = CountStarting(Scan, "Log: EXACT MATCH ");
		// Both conditions are needed: the prefix keeps warnings out, and the text with its "(ext:
		// " part tells these from other log lines.
		const int Unknown = (int)std::count_if(Scan.begin(), Scan.end(), [](const std::string& Line) {
			return Line.rfind("Log: ", 0) == 0 && Line.find(" is unknown (ext: ") != std::string::npos; });
		const int Failed = CountStarting(Scan, "Warning: Error moving file ");
		// Failed moves and unreadable files both count as left in place. In
		// CacheIniValuesDecideNameAndExtension 5 files are found and 4 moved, so 1 is left and the
		// same one is reported as not moved.
		const std::string Left = std::to_string(Found - Moved) + " left in place";
		// For SortsEveryKindAndNamesEachFile the first line comes to 7 found, 5 named (2 certain,
		// 3 by rate), 2 unknown, 0 unreadable. The part about failed moves appears only when there
		// is at least one.
		return {
			"Log: Summary: " + std::to_string(Found) + " cache files found, " + std::to_string(Certain + ByRate) + " named (" + std::to_string(Certain) +
				" certain, " + std::to_string(ByRate) + " by rate), " + std::to_string(Unknown) + " unknown, " +
				std::to_string(CountStarting(Scan, "Log: ERROR LOADING ")) + " unreadable",
			"Log: Summary: " + std::to_string(Moved) + " moved, " + Left +
				(Failed ? " (" + std::to_string(Failed) + " could not be moved: see Vellimor.log)" : ""),
			"Log: Summary: log written to " + ToolAbsolutePath(LogFile),
		};
	}

	// The paths of the cache files under Root.
	std::set<std::string> CacheFilePaths(const std::string& Root)
	{
		// The ending is compared with its case, and something must stand before it, so cache.ini
		// and the folders themselves are passed over.
		std::set<std::string> Paths;
		for (const auto& Entry : FolderTree(Root))
			if (Entry.first.size() > 4 && Entry.first.compare(Entry.first.size() - 4, 4, ".uxx") == 0)
				Paths.insert(Entry.first);
		return Paths;
	}

	// Gives each test a temporary folder with an empty "cache" in it. A test fills the cache with
	// Write, calls Run, and compares the returned log lines and the places of the files. The tool
	// is started in Work, which is why the relative path "cache" and the log Vellimor.log are both
	// found there.
	class CacheTest : public ::testing::Test
	{
	protected:
		FTempFolder Work;
		// Initialised from Work, so it has to stay declared after it.
		std::string Cache = Work / "cache";

		void SetUp() override
		{
			// A skip in SetUp also keeps the test body from running, so the tests need no check of
			// their own.
			if (ToolBinary().empty())
				GTEST_SKIP() << "VELLIMOR_BIN is not set";
			std::filesystem::create_directory(Cache);
		}
		void Write(const std::string& Lead, const FPackageDesc& Desc, const std::string& Sub = "")
		{
			const std::string Folder = Sub.empty() ? Cache : Cache + "/" + Sub;
			// Does nothing for a folder that is already there, so several packages can be written
			// to one subfolder.
			std::filesystem::create_directories(Folder);
			WritePackage(Folder + "/" + CacheName(Lead), Desc);
		}
		// Runs the tool on the folder "cache" and returns the scan's lines
		// without the closing summary, which must count what the lines say
		// and what moved; the set of file contents must come out as it went
		// in. The console shows the summary too, and no carriage return.
		FLines Run(const std::string& Arguments = "cache")
		{
			const std::vector<std::string> Before = FileContents(Cache);
			// Both snapshots must be taken before the tool starts, since the run moves files
			// within this same folder.
			const std::set<std::string> Paths = CacheFilePaths(Cache);
			const FToolRun Result = RunTool(Work.Path(), Arguments);
			EXPECT_EQ(Result.ExitCode, 0) << Result.Stdout << Result.Stderr;
			EXPECT_EQ(FileContents(Cache), Before) << "the run lost or changed a file";
			EXPECT_EQ(Result.Stdout.find('\r'), std::string::npos) << Result.Stdout;
			// ScanLines stops at the first exit line, so a second Run in one test sees its own
			// lines only because the tool starts its log afresh.
			FLines Lines = ScanLines(Work / "Vellimor.log");
			// No count line means that no files were found, as with an empty folder. There is no
			// summary to strip then, and the lines go back as they are.
			if (CountStarting(Lines, "Log: Found ") == 0)
			{
				EXPECT_EQ(CountStarting(Lines, "Log: Summary: "), 0) << "a run that sorts nothing has no summary";
				return Lines;
			}
			const std::set<std::string> After = CacheFilePaths(Cache);
			// A file counts as moved when its old path is gone. One that already lay in its output
			// folder keeps its path and is not counted.
			const int Moved = (int)std::count_if(Paths.begin(), Paths.end(), [&](const std::string& Path) { return !After.count(Path); });
			const FLines Summary = ExpectedSummary(Lines, Moved, Work / "Vellimor.log");
			EXPECT_GE(Lines.size(), Summary.size());
			// EXPECT_GE reports but does not stop, and an ASSERT cannot be used in a function that
			// returns a value. This return keeps the iterator arithmetic below from stepping
			// before the first line.
			if (Lines.size() < Summary.size())
				return Lines;
			EXPECT_EQ(FLines(Lines.end() - Summary.size(), Lines.end()), Summary);
			// The console shows the summary without the log's prefix: substr(5) drops the five
			// characters of "Log: ".
			for (const std::string& Line : Summary)
				EXPECT_NE(Result.Stdout.find(Line.substr(5) + "\n"), std::string::npos) << Result.Stdout;
			Lines.resize(Lines.size() - Summary.size());
			return Lines;
		}
		std::string At(const std::string& Relative) const { return Cache + "/" + Relative; }
		bool Exists(const std::string& Relative) const { return std::filesystem::exists(At(Relative)); }
	};

	const FLines Headings = {
		"Log: ===================== Reading cache files: ===========================",
		"Log: ===================== Checking for cross references: =======================",
		"Log: ===================== Dumping output: =======================",
	};

	// The lines of a run: the count, the reading lines, the headings and the
	// dumping lines.
	FLines Expected(int Files, const FLines& Reading, const FLines& Dumping)
	{
		// Tests compare the whole list for equality, so a missing, extra or reordered line fails
		// them.
		FLines Lines = {"Log: Found " + std::to_string(Files) + " cache files to process...", Headings[0]};
		Lines.insert(Lines.end(), Reading.begin(), Reading.end());
		// These two headings stand back to back: no line is expected from the cross-reference step
		// itself.
		Lines.push_back(Headings[1]);
		Lines.push_back(Headings[2]);
		Lines.insert(Lines.end(), Dumping.begin(), Dumping.end());
		return Lines;
	}
}

TEST_F(CacheTest, SortsEveryKindAndNamesEachFile)
{
	// The map's imports are what name the packages 20, 30 and 40. Nothing imports the map, so it
	// stays unknown itself and its title and author are shown instead.
	FPackageDesc Map = MakeLevelPackage(std::string("Arena"), std::string("Me"));
	ImportObject(Map, "ArenaTex", {"Walls"}, "Engine", "Texture", "Brick");
	ImportObject(Map, "ArenaTex", {"Walls"}, "Engine", "Texture", "Stone");
	ImportObject(Map, "ArenaTex", {}, "Engine", "Texture", "Floor");
	ImportObject(Map, "ArenaSnd", {}, "Engine", "Sound", "Boom");
	ImportObject(Map, "ArenaMus", {}, "Engine", "Music", "Theme");
	Write("10", Map);

	FPackageDesc Textures = NewPackage();
	const int32_t Walls = AddGroup(Textures, "Walls");
	AddObject(Textures, "Engine", "Texture", "Brick", Walls);
	// The palette is not imported by the map and must neither lower the rate nor appear among the
	// listed objects.
	AddObject(Textures, "Engine", "Palette", "BrickPal", Walls);
	// The map imports Stone as a Texture, yet this FireTexture must count as a hit: the rate of 20
	// needs all three objects.
	AddObject(Textures, "Engine", "FireTexture", "Stone", Walls);
	AddObject(Textures, "Engine", "Texture", "Floor");
	Write("20", Textures);

	Write("30", MakeObjectPackage("Engine", "Sound", {"Boom"}));
	Write("40", MakeObjectPackage("Engine", "Music", {"Theme"}));
	Write("50", MakeCodePackage("MyMod", {"MyWeapon", "MyAmmo"}));
	Write("60", MakeObjectPackage("Engine", "LodMesh", {"Ship"}));
	Write("70", MakeObjectPackage("Engine", "Font", {"Big"}));
	// No package imports Ship, so this entry is the only source of a name for 60.
	WriteCacheIni(Cache, {{CacheKey("60"), "ShipMesh.usm"}});

	// The expected rates fit (hits - 0.5) / (hits + misses): 2.5 / 3 for the three textures, 0.5 /
	// 1 for the one sound. The last digits of 83.333328 come from single-precision arithmetic.
	// Files named by rate or by cache.ini are listed first, then the others, among them the code
	// package named by itself; both groups follow the order of the leads.
	EXPECT_EQ(Run(), Expected(7, {"Log: Depends 2 = MyMod", "Log: Depends 2 = MyMod"}, {
		"Log: 83.333328 rate of " + P("20") + "=ArenaTex.utx ( Brick Stone Floor)",
		"Log: 50.000000 rate of " + P("30") + "=ArenaSnd.uax ( Boom)",
		"Log: 50.000000 rate of " + P("40") + "=ArenaMus.umx ( Theme)",
		"Log: EXACT MATCH " + P("60") + "=ShipMesh.usm <cache.ini> ( Ship)",
		"Log: " + P("10") + " is unknown (ext: unr extrainfo: title: Arena (by Me))",
		"Log: EXACT MATCH " + P("50") + "=MyMod.u <ScriptSelfRef> ( MyWeapon MyAmmo)",
		"Log: " + P("70") + " is unknown (ext: u extrainfo: Big)",
	}));

	std::map<std::string, std::string> Tree = FolderTree(Cache);
	std::vector<std::string> Paths;
	for (const auto& Entry : Tree)
		Paths.push_back(Entry.first);
	// The full list also shows that cache.ini stays at the top and that no folder is made for a
	// kind that is not there. A moved file keeps its cache name; the name found for it appears
	// only in the log.
	EXPECT_EQ(Paths, (std::vector<std::string>{"cache.ini", "u", "u/" + CacheName("50"), "u/" + CacheName("70"), "uax", "uax/" + CacheName("30"),
		"umx", "umx/" + CacheName("40"), "unr", "unr/" + CacheName("10"), "usm", "usm/" + CacheName("60"), "utx", "utx/" + CacheName("20")}));
}

TEST_F(CacheTest, CacheIniValuesDecideNameAndExtension)
{
	// All five values are tried on packages whose kind is known, so it shows which part decides:
	// "Plain" has no extension and gets utx from its content, while "Some.Pack.u" keeps the u
	// after its last dot although it holds a texture.
	Write("10", MakeObjectPackage("Engine", "Texture", {"A"}));
	Write("20", MakeObjectPackage("Engine", "Texture", {"B"}));
	Write("30", MakeObjectPackage("Engine", "Texture", {"C"}));
	Write("40", MakeObjectPackage("Engine", "Sound", {"D"}));
	// A cache name with several dots is keyed by the text before the first.
	WritePackage(Cache + "/" + CacheKey("50") + ".part.uxx", MakeObjectPackage("Engine", "Sound", {"E"}));
	WriteCacheIni(Cache, {
		{CacheKey("10"), "Plain"},
		{CacheKey("20"), "Some.Pack.u"},
		{CacheKey("30"), "Thing.xyz"},
		{CacheKey("40"), "\"Quoted.uax\""},
		{CacheKey("50"), "Dotted.uax"},
	});

	const std::string Dotted = ToolPath("cache/" + CacheKey("50") + ".part.uxx");
	// No xyz folder exists, so this move has to fail. Its warning is expected after all five match
	// lines, whereas in SubFoldersAndASecondRun the warning for an unknown file directly follows
	// that file's own line.
	const std::string Missing = ToolPath("cache/xyz/" + CacheName("30"));
	EXPECT_EQ(Run(), Expected(5, {}, {
		"Log: EXACT MATCH " + P("10") + "=Plain.utx <cache.ini> ( A)",
		"Log: EXACT MATCH " + P("20") + "=Some.Pack.u <cache.ini> ( B)",
		"Log: EXACT MATCH " + P("30") + "=Thing.xyz <cache.ini> ( C)",
		"Log: EXACT MATCH " + P("40") + "=Quoted.uax <cache.ini> ( D)",
		"Log: EXACT MATCH " + Dotted + "=Dotted.uax <cache.ini> ( E)",
		"Warning: Error moving file '" + P("30") + "' to '" + Missing + "' " + ToolErrorNumber(3, "No such file or directory"),
	}));

	EXPECT_TRUE(Exists("utx/" + CacheName("10")));
	EXPECT_TRUE(Exists("u/" + CacheName("20")));
	EXPECT_TRUE(Exists(CacheName("30"))) << "a file without a folder for its extension stays";
	EXPECT_TRUE(Exists("uax/" + CacheName("40")));
	EXPECT_TRUE(Exists("uax/" + CacheKey("50") + ".part.uxx"));
}

TEST_F(CacheTest, ExtensionsSpelledOtherwiseGoToTheMadeFolders)
{
	// The texture "U", read first, gives the name "u" its spelling "U"; the
	// cache.ini, with no music package read, gives "umx" the spelling "UMX".
	Write("10", MakeObjectPackage("Engine", "Texture", {"U"}));
	// Must be read after 10, because the spelling met first is the one that stays.
	Write("20", MakeCodePackage("MyMod", {"MyWeapon"}));
	Write("30", MakeObjectPackage("Engine", "Sound", {"Bang"}));
	WriteCacheIni(Cache, {{CacheKey("30"), "Loud.UMX"}});

	const FLines Lines = Run();
	EXPECT_NE(std::find(Lines.begin(), Lines.end(), "Log: EXACT MATCH " + P("20") + "=MyMod.U <ScriptSelfRef> ( MyWeapon)"), Lines.end());
	EXPECT_NE(std::find(Lines.begin(), Lines.end(), "Log: EXACT MATCH " + P("30") + "=Loud.UMX <cache.ini> ( Bang)"), Lines.end());
	// On a case-sensitive file system a move to U/ or UMX/ would fail, as only the lower-case
	// folders are made. The odd spelling may show in the log but not in the target path.
	for (const std::string& Line : Lines)
		EXPECT_EQ(Line.find("Error moving"), std::string::npos) << Line;
	EXPECT_TRUE(Exists("utx/" + CacheName("10")));
	EXPECT_TRUE(Exists("u/" + CacheName("20")));
	EXPECT_TRUE(Exists("umx/" + CacheName("30")));
}

TEST_F(CacheTest, CrossReferencesRateCandidates)
{
	// 4 of 5 members found qualifies, 3 of 4 does not.
	Write("10", MakeImporter("F1", "FiveTex", {"Ta", "Tb", "Tc", "Td", "Te"}));
	// Four hits and one miss give 3.5 / 5, the 70.000000 below.
	Write("11", MakeObjectPackage("Engine", "Texture", {"Ta", "Tb", "Tc", "Td"}));
	Write("20", MakeImporter("F2", "FourTex", {"Ua", "Ub", "Uc", "Ud"}));
	Write("21", MakeObjectPackage("Engine", "Texture", {"Ua", "Ub", "Uc"}));
	// Two importers of one package: the candidate keeps the larger hits and
	// the larger misses, 10 and 1.
	Write("30", MakeImporter("F3", "Shared", {"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9"}));
	// This importer alone has five hits, S0 to S4, and one miss, X9. Merged with the ten hits of
	// F3 that makes 9.5 / 11, or 86.363640. Adding the hits up instead would give another rate.
	Write("31", MakeImporter("F4", "Shared", {"S0", "S1", "S2", "S3", "S4", "X9"}));
	Write("32", MakeObjectPackage("Engine", "Texture", {"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9"}));
	// A class matches only an import whose class is Class; an object in
	// another group is no hit and no miss.
	FPackageDesc Guns = MakeImporter("F5", "Guns", {"Ammo"});
	// Gun is the one hit. The package also has an Ammo, but as a class, while F5 does not import
	// it as one; two hits would have given 75 instead of 50.
	Guns.Import("Core", "Class", Guns.ImportPackage("Guns"), "Gun");
	Write("40", Guns);
	Write("41", MakeCodePackage("", {"Gun", "Ammo"}));
	FPackageDesc Grouped = MakeImporter("F6", "Grouped", {"Wall"}, {"A"});
	ImportObject(Grouped, "Grouped", {}, "Engine", "Texture", "Door");
	Write("50", Grouped);
	FPackageDesc Doors = NewPackage();
	// Wall is imported from group A but lies in B here, so only Door counts: 0.5 / 1 is 50.
	AddObject(Doors, "Engine", "Texture", "Wall", AddGroup(Doors, "B"));
	AddObject(Doors, "Engine", "Texture", "Door");
	Write("51", Doors);

	// The importers are themselves code packages that nothing names, so all six end up unknown
	// with the extension u. The two Depends lines come from package 41, which was built with an
	// empty name.
	EXPECT_EQ(Run(), Expected(11, {"Log: Depends 0 = NONE", "Log: Depends 0 = NONE"}, {
		"Log: 70.000000 rate of " + P("11") + "=FiveTex.utx ( Ta Tb Tc Td)",
		"Log: 86.363640 rate of " + P("32") + "=Shared.utx ( S0 S1 S2 S3 S4 S5 S6 S7 S8 S9)",
		"Log: 50.000000 rate of " + P("41") + "=Guns.u ( Gun Ammo)",
		"Log: 50.000000 rate of " + P("51") + "=Grouped.utx ( Wall Door)",
		"Log: " + P("10") + " is unknown (ext: u extrainfo: F1)",
		"Log: " + P("20") + " is unknown (ext: u extrainfo: F2)",
		"Log: " + P("21") + " is unknown (ext: utx extrainfo: Ua Ub Uc)",
		"Log: " + P("30") + " is unknown (ext: u extrainfo: F3)",
		"Log: " + P("31") + " is unknown (ext: u extrainfo: F4)",
		"Log: " + P("40") + " is unknown (ext: u extrainfo: F5)",
		"Log: " + P("50") + " is unknown (ext: u extrainfo: F6)",
	}));
}

TEST_F(CacheTest, EqualScoresReportTheCandidateAddedFirst)
{
	// Both importers give package 20 one hit and no miss, so First and Second tie at 50. The file
	// of lead 10 is read first, and a later candidate with an equal score must not replace its
	// name.
	Write("10", MakeImporter("F1", "First", {"Same"}));
	Write("11", MakeImporter("F2", "Second", {"Same"}));
	Write("20", MakeObjectPackage("Engine", "Texture", {"Same"}));

	const FLines Lines = Run();
	EXPECT_NE(std::find(Lines.begin(), Lines.end(), "Log: 50.000000 rate of " + P("20") + "=First.utx ( Same)"), Lines.end());
}

TEST_F(CacheTest, DamagedFilesAreReportedAndLeftInPlace)
{
	// Each damaged package breaks one thing in an otherwise good one, so each error message can be
	// traced to a single cause.
	const FBytes Good = Build(MakeObjectPackage("Engine", "Texture", {"Fine"}));
	FPackageDesc WrongTag = MakeObjectPackage("Engine", "Texture", {"A"});
	// The message prints tags as signed decimals: 0x12345678 is 305419896, and the expected tag
	// 0x9E2A83C1 comes out as -1641380927.
	WrongTag.Override.Tag = 0x12345678;
	FPackageDesc TooMany = MakeObjectPackage("Engine", "Texture", {"A"});
	TooMany.Override.ExportCount = 100001;
	FPackageDesc BadName = MakeObjectPackage("Engine", "Texture", {"A"});
	// 99 lies past the end of the name table and the -1 below lies before its start, so both
	// bounds are checked, once through an export and once through an import.
	BadName.Exports[0].ObjectName = 99;
	FPackageDesc BadImport = MakeObjectPackage("Engine", "Texture", {"A"});
	BadImport.Imports[0].ObjectName = -1;
	WriteFile(At(CacheName("10")), WrongTag.Override.Tag ? Build(WrongTag) : Good);
	WriteFile(At(CacheName("20")), Build(TooMany));
	// The message reads position + wanted bytes / file size. With 20 bytes left, the next 4-byte
	// read starts at 20 and fails as 20+4/20; the empty file fails at once with 0+4/0.
	WriteFile(At(CacheName("30")), Truncate(Good, 20));
	WriteFile(At(CacheName("40")), Build(BadName));
	WriteFile(At(CacheName("50")), Build(BadImport));
	WriteFile(At(CacheName("60")), FBytes());
	WriteFile(At(CacheName("70")), Good);

	const int32_t Names = (int32_t)BadName.Names.size();
	const int32_t ImportNames = (int32_t)BadImport.Names.size();
	// Damaged files still count among the 7 found. They are reported while reading, by bare file
	// name instead of path, and do not appear in the dumping part.
	EXPECT_EQ(Run(), Expected(7, {
		"Log: ERROR LOADING " + CacheName("10") + ": Package tag mismatch 305419896/-1641380927",
		"Log: ERROR LOADING " + CacheName("20") + ": Package summary error 2/100001/" + std::to_string(TooMany.Names.size()),
		"Log: ERROR LOADING " + CacheName("30") + ": ReadFile beyond EOF 20+4/20",
		"Log: ERROR LOADING " + CacheName("40") + ": Bad name index 99/" + std::to_string(Names),
		"Log: ERROR LOADING " + CacheName("50") + ": Bad name index -1/" + std::to_string(ImportNames),
		"Log: ERROR LOADING " + CacheName("60") + ": ReadFile beyond EOF 0+4/0",
	}, {
		"Log: " + P("70") + " is unknown (ext: utx extrainfo: Fine)",
	}));
	for (const char* Lead : {"10", "20", "30", "40", "50", "60"})
		EXPECT_TRUE(Exists(CacheName(Lead))) << Lead;
	EXPECT_TRUE(Exists("utx/" + CacheName("70")));
}

TEST_F(CacheTest, SubFoldersAndASecondRun)
{
	Write("10", MakeObjectPackage("Engine", "Texture", {"Top"}));
	Write("20", MakeObjectPackage("Engine", "Sound", {"Inner"}), "Sub");
	// Kind folders are made only at the top of the cache. Sub gets its uax folder here, so its
	// file can be moved; Other gets none, so its file stays and the move is reported.
	std::filesystem::create_directories(Cache + "/Sub/uax");
	Write("30", MakeObjectPackage("Engine", "Music", {"Lonely"}), "Other");

	EXPECT_EQ(Run(), Expected(3, {}, {
		"Log: " + P("10") + " is unknown (ext: utx extrainfo: Top)",
		"Log: " + P("30", "Other") + " is unknown (ext: umx extrainfo: Lonely)",
		"Warning: Error moving file '" + P("30", "Other") + "' to '" + P("30", "Other/umx") + "' " + ToolErrorNumber(3, "No such file or directory"),
		"Log: " + P("20", "Sub") + " is unknown (ext: uax extrainfo: Inner)",
	}));
	EXPECT_TRUE(Exists("utx/" + CacheName("10")));
	EXPECT_TRUE(Exists("Sub/uax/" + CacheName("20")));
	EXPECT_TRUE(Exists("Other/" + CacheName("30")));

	// The second run finds the sorted files in the output folders and
	// leaves them where they are.
	const std::map<std::string, std::string> Sorted = FolderTree(Cache);
	// The count is 2, not 3: Sub/uax lies two folders down, and the scan reaches only the cache
	// and the folders directly in it. The file in utx is found again, but it is already where it
	// belongs, so no move is reported.
	EXPECT_EQ(Run(), Expected(2, {}, {
		"Log: " + P("30", "Other") + " is unknown (ext: umx extrainfo: Lonely)",
		"Warning: Error moving file '" + P("30", "Other") + "' to '" + P("30", "Other/umx") + "' " + ToolErrorNumber(3, "No such file or directory"),
		"Log: " + P("10", "utx") + " is unknown (ext: utx extrainfo: Top)",
	}));
	EXPECT_EQ(FolderTree(Cache), Sorted);
}

// An empty folder is no failure; a folder that is not there is.
TEST_F(CacheTest, EmptyOrMissingFolderMakesNothing)
{
	// Run also insists on exit code 0 here, although the line says ERROR.
	EXPECT_EQ(Run(), FLines({"Log: ERROR: None Cache files found in path: " + ToolPath("cache/*")}));
	EXPECT_TRUE(FolderTree(Cache).empty());
	// Run cannot be used for this case, as it expects exit code 0.
	const FToolRun Missing = RunTool(Work.Path(), "missing");
	EXPECT_EQ(Missing.ExitCode, 1) << Missing.Stdout << Missing.Stderr;
	EXPECT_EQ(ScanLines(Work / "Vellimor.log"), FLines({"Log: ERROR: The folder missing does not exist: nothing was sorted"}));
	// The missing folder must not be created by the attempt to sort it.
	EXPECT_FALSE(std::filesystem::exists(Work / "missing"));
}

TEST_F(CacheTest, DemoCache)
{
	WriteDemoCache(Cache);
	int CacheFiles = 0;
	for (const auto& Entry : std::filesystem::directory_iterator(Cache))
		if (Entry.path().extension() == ".uxx")
		{
			// Names are 32 upper-case hexadecimal digits, which the other tests take for granted
			// from CacheName.
			CacheFiles++;
			EXPECT_TRUE(std::regex_match(Entry.path().stem().string(), std::regex("[0-9A-F]{32}"))) << Entry.path();
		}
	EXPECT_EQ(CacheFiles, 8);
	// Seven files reach the dumping part and the eighth, cut off after 40 bytes, fails while
	// reading. DemoSounds lists two objects but rates 50, the value of a single hit: listed
	// objects need not be hits.
	EXPECT_EQ(Run(), Expected(8, {
		"Log: Depends 2 = DemoMod",
		"Log: Depends 2 = DemoMod",
		"Log: ERROR LOADING " + CacheName("8C") + ": ReadFile beyond EOF 40+4/40",
	}, {
		"Log: 83.333328 rate of " + P("2A") + "=DemoWalls.utx ( Plate Grate Sky)",
		"Log: 50.000000 rate of " + P("3E") + "=DemoSounds.uax ( Hum Click)",
		"Log: 50.000000 rate of " + P("4B") + "=DemoMusic.umx ( Theme)",
		"Log: EXACT MATCH " + P("6F") + "=DemoShip.usm <cache.ini> ( Ship)",
		"Log: " + P("1C") + " is unknown (ext: unr extrainfo: title: Deck Sixteen (by Demo Author))",
		"Log: EXACT MATCH " + P("5D") + "=DemoMod.u <ScriptSelfRef> ( DemoWeapon DemoAmmo)",
		"Log: " + P("7A") + " is unknown (ext: u extrainfo: BigFont)",
	}));
	EXPECT_TRUE(Exists(CacheName("8C"))) << "a damaged file stays where it was";
}
