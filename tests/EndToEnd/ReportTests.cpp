// vellimor-report end to end on cache folders built with the package
// writer: the page it writes (its sections, counts, the game's state of
// each package, the needs of a map), the cache and the game left untouched,
// where the page may go and what it may replace, and the usage errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CacheFixtures.h"
#include "TestEnvironment.h"
#include "ToolRun.h"

using namespace PackageWriter;
using namespace CacheFixtures;
namespace fs = std::filesystem;

namespace
{
	std::string ReadText(const std::string& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		std::ostringstream Text;
		Text << File.rdbuf();
		return Text.str();
	}

	void WriteText(const std::string& Path, const std::string& Text)
	{
		std::ofstream(Path, std::ios::binary) << Text;
	}

	size_t CountOf(const std::string& Text, const std::string& Part)
	{
		size_t Count = 0;
		for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + Part.size()))
			Count++;
		return Count;
	}

	// The text of the element that starts with Opening, up to its end tag.
	std::string Element(const std::string& Page, const std::string& Opening, const std::string& End)
	{
		const size_t Start = Page.find(Opening);
		if (Start == std::string::npos)
			return "";
		const size_t Stop = Page.find(End, Start);
		return Page.substr(Start + Opening.size(), Stop == std::string::npos ? std::string::npos : Stop - Start - Opening.size());
	}

	// The section of the file whose cache name starts with Lead.
	std::string SectionOf(const std::string& Page, const std::string& Lead)
	{
		const size_t At = Page.find("<tr><th>Cache file</th><td>" + CacheKey(Lead));
		if (At == std::string::npos)
			return "";
		const size_t Start = Page.rfind("<section class=\"file\"", At);
		return Page.substr(Start, Page.find("</section>", At) - Start);
	}

	class ReportTest : public ::testing::Test
	{
	protected:
		FTempFolder Work;

		void SetUp() override
		{
			if (ReportBinary().empty())
				GTEST_SKIP() << "VELLIMOR_BIN is not set";
		}

		FToolRun Report(const std::string& Arguments)
		{
			return RunProgram(ReportBinary(), Work.Path(), Arguments);
		}

		// A page refused at Output: exit 2, the reason Says, and the work
		// folder as it was.
		void ExpectRefused(const std::string& Output, const std::string& Says)
		{
			const auto Before = FolderTree(Work.Path());
			const FToolRun Run = Report("-o " + ShellQuote(Output) + " cache");
			EXPECT_EQ(Run.ExitCode, 2) << Output;
			EXPECT_NE(Run.Stderr.find(Says), std::string::npos) << Run.Stderr;
			EXPECT_EQ(FolderTree(Work.Path()), Before) << Output;
		}
	};
}

// The demo cache: one section per file in the scan's order, the counts the
// sort gives for the same cache, a map's needs found in the cache, code's
// classes, the unreadable file's reason; and nothing in the cache changed.
TEST_F(ReportTest, ThePageShowsEveryFileWithTheSortsCounts)
{
	WriteDemoCache(Work / "cache");
	const auto Before = FolderTree(Work / "cache");
	const FToolRun Run = Report("cache");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
	EXPECT_EQ(FolderTree(Work / "cache"), Before) << "the cache is only read";
	const std::string Page = ReadText(Work / "vellimor-report.html");
	ASSERT_EQ(Page.rfind("<!DOCTYPE html>\n", 0), 0u);
	EXPECT_EQ(CountOf(Page, "<section class=\"file\""), 8u);
	EXPECT_NE(Run.Stdout.find("Wrote vellimor-report.html: 8 cache files found"), std::string::npos) << Run.Stdout;

	fs::copy(Work / "cache", Work / "sorted", fs::copy_options::recursive);
	const FToolRun Sort = RunProgram(ToolBinary(), Work.Path(), "sorted");
	ASSERT_EQ(Sort.ExitCode, 0) << Sort.Stdout;
	const size_t At = Sort.Stdout.find("Summary: ");
	ASSERT_NE(At, std::string::npos) << Sort.Stdout;
	const std::string SortCounts = Sort.Stdout.substr(At + 9, Sort.Stdout.find_first_of("\r\n", At) - At - 9);
	EXPECT_EQ(Element(Page, "<p id=\"counts\">", "</p>"), SortCounts);

	const std::string Map = SectionOf(Page, "1C");
	EXPECT_NE(Map.find("data-kind=\"map\""), std::string::npos) << Map;
	EXPECT_NE(Map.find("<li>DemoWalls: <span class=\"incache\">in the cache</span> (" + CacheName("2A") + ")</li>"), std::string::npos) << Map;
	EXPECT_NE(Map.find("<li>Engine: <span class=\"stock\">stock</span></li>"), std::string::npos) << Map;
	const std::string Code = SectionOf(Page, "5D");
	EXPECT_NE(Code.find("<p>Classes: DemoWeapon, DemoAmmo</p>"), std::string::npos) << Code;
	EXPECT_NE(Code.find("DemoMod <span class=\"how\">(self reference)</span>"), std::string::npos) << Code;
	EXPECT_NE(SectionOf(Page, "6F").find("DemoShip <span class=\"how\">(cache.ini)</span>"), std::string::npos);
	const std::string Lost = SectionOf(Page, "8C");
	EXPECT_NE(Lost.find("data-kind=\"unreadable\""), std::string::npos) << Lost;
	EXPECT_NE(Lost.find("<tr><th>Unreadable</th><td><span class=\"reason\">"), std::string::npos) << Lost;
	EXPECT_NE(Page.find("<p id=\"missing-needs\">Maps with missing needs: 0</p>"), std::string::npos);
}

// The page is whole by itself: no address to load anything from, only its
// own script and style by their hashes, pictures only as data.
TEST_F(ReportTest, ThePageLoadsNothingFromElsewhere)
{
	WriteDemoCache(Work / "cache");
	ASSERT_EQ(Report("cache").ExitCode, 0);
	const std::string Page = ReadText(Work / "vellimor-report.html");
	EXPECT_NE(Page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; style-src 'sha256-"), std::string::npos);
	for (const char* Outside : {"http:", "https:", "//", "src=\"http", "<link", "@import", "url("})
		EXPECT_EQ(Page.find(std::string(Outside) == "//" ? "=\"//" : Outside), std::string::npos) << Outside;
	EXPECT_EQ(CountOf(Page, "<script"), 1u);
	for (unsigned char C : Page)
		ASSERT_TRUE(C == '\n' || C == '\t' || (C >= 0x20 && C < 0x7F)) << "the page is ASCII: " << (int)C;
}

// Names from packages and cache.ini are text on the page, never markup.
TEST_F(ReportTest, OutsideTextIsEscaped)
{
	fs::create_directories(Work / "cache");
	WritePackage(Work / ("cache/" + CacheName("1A")), MakeObjectPackage("Engine", "Texture", {"<img src=x>"}, 69, 1));
	WriteCacheIni(Work / "cache", {{CacheKey("1A"), "<script>alert(1)</script>\".utx"}});
	const FToolRun Run = Report("cache");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
	const std::string Page = ReadText(Work / "vellimor-report.html");
	EXPECT_EQ(Page.find("<script>alert"), std::string::npos);
	EXPECT_NE(Page.find("&lt;script&gt;alert(1)&lt;/script&gt;&quot;"), std::string::npos);
	EXPECT_EQ(CountOf(Page, "<script"), 1u);
}

// With -o -, the page is standard output and the lines go to standard
// error; no file is written.
TEST_F(ReportTest, ThePageCanGoToStandardOutput)
{
	WriteDemoCache(Work / "cache");
	const FToolRun Run = Report("-o - cache");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
	EXPECT_EQ(Run.Stdout.rfind("<!DOCTYPE html>\n", 0), 0u);
	EXPECT_NE(Run.Stdout.find("</html>\n"), std::string::npos);
	EXPECT_NE(Run.Stderr.find("Found 8 cache files"), std::string::npos) << Run.Stderr;
	EXPECT_FALSE(fs::exists(Work / "vellimor-report.html"));
	EXPECT_FALSE(fs::exists(Work / "-"));
}

// Where the page may not go, and what it may replace: an earlier page is
// replaced; any other file, a folder and a place in the cache are refused
// (exit 2) and stay as they were.
TEST_F(ReportTest, ThePageReplacesOnlyAnEarlierPage)
{
	WriteDemoCache(Work / "cache");
	ASSERT_EQ(Report("-o page.html cache").ExitCode, 0);
	const std::string First = ReadText(Work / "page.html");
	WriteText(Work / "page.html", First + "<!-- seen -->");
	const FToolRun Again = Report("-o page.html cache");
	EXPECT_EQ(Again.ExitCode, 0) << Again.Stderr;
	EXPECT_EQ(ReadText(Work / "page.html"), First) << "an earlier page is replaced";

	WriteText(Work / "notes.html", "<!DOCTYPE html>\n<p>my notes</p>\n");
	fs::create_directories(Work / "folder.html");
	ExpectRefused("notes.html", "ERROR: the report notes.html would replace a file that is no report of vellimor-report, which is left as it is");
	ExpectRefused("folder.html", "ERROR: the report folder.html is a folder");
	ExpectRefused("cache/page.html", "ERROR: the report cache/page.html would lie in the cache folder cache, which is only read");
}

// A link to an earlier page is refused, and the page it leads to stays.
TEST_F(ReportTest, APageThatIsALinkIsRefused)
{
	if (std::getenv("VELLIMOR_WINE"))
		GTEST_SKIP() << "Wine shows the host's links as the files they lead to";
	WriteDemoCache(Work / "cache");
	ASSERT_EQ(Report("-o page.html cache").ExitCode, 0);
	fs::create_symlink(Work / "page.html", Work / "link.html");
	ExpectRefused("link.html", "ERROR: the report link.html is a link, which is left as it is: name the file itself");
}

// Wrong usage: the cause and where to read more, on one line; exit 2.
TEST_F(ReportTest, UsageErrorsAreShort)
{
	struct FCase
	{
		std::string Arguments;
		std::string Cause;
	} Cases[] = {
		{"--frobnicate cache", "unknown option \"--frobnicate\""},
		{"", "CACHE or GAME is needed"},
		{"a b c", "one CACHE and one GAME, not 3 folders"},
		{"cache -o", "-o wants a value"},
		{"-o '' cache", "-o wants a file name"},
		{"--known= cache", "--known wants a folder"},
	};
	for (const FCase& Case : Cases)
	{
		const FToolRun Run = Report(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, 2) << Case.Arguments;
		// LF on every system, as the other programs end theirs.
		EXPECT_EQ(Run.Stderr, "vellimor-report: " + Case.Cause + "; see vellimor-report --help\n") << Case.Arguments;
	}
	const FToolRun Help = Report("--help");
	EXPECT_EQ(Help.ExitCode, 0);
	EXPECT_EQ(Help.Stdout.rfind("Usage: vellimor-report ", 0), 0u) << Help.Stdout;
}

// With GAME: a package of the same GUID where the game searches is
// installed, one of another GUID under the name a conflict; a map's needs
// are in the cache, installed, stock or missing, and the summary counts the
// map. GAME alone finds the cache through its ini. Nothing in the game
// changes.
TEST_F(ReportTest, TheGameSaysWhatIsInstalledAndWhatAMapNeeds)
{
	const std::string Game = Work / "game";
	fs::create_directories(Game + "/System");
	fs::create_directories(Game + "/Textures");
	fs::create_directories(Game + "/Sounds");
	WriteText(Game + "/System/Game.ini", "[Core.System]\r\nCachePath=../Cache\r\nPaths=../System/*.u\r\nPaths=../Maps/*.unr\r\nPaths=../Textures/*.utx\r\nPaths=../Sounds/*.uax\r\n");
	const std::string Cache = Game + "/Cache";
	fs::create_directories(Cache);
	FPackageDesc Map = MakeLevelPackage(std::string("Deck"), std::string("Someone"), 69, 1);
	ImportObject(Map, "Walls", {}, "Engine", "Texture", "Plate");
	ImportObject(Map, "Hums", {}, "Engine", "Sound", "Hum");
	ImportObject(Map, "Gone", {}, "Engine", "Texture", "Lost");
	WritePackage(Cache + "/" + CacheName("1A"), Map);
	const FPackageDesc Walls = MakeObjectPackage("Engine", "Texture", {"Plate"}, 69, 2);
	WritePackage(Cache + "/" + CacheName("2B"), Walls);
	WritePackage(Game + "/Textures/Walls.utx", Walls);
	WritePackage(Cache + "/" + CacheName("3C"), MakeObjectPackage("Engine", "Sound", {"Hum"}, 69, 3));
	WritePackage(Game + "/Sounds/Hums.uax", MakeObjectPackage("Engine", "Sound", {"Hum"}, 69, 4));
	WriteCacheIni(Cache, {{CacheKey("1A"), "DM-Deck.unr"}, {CacheKey("2B"), "Walls.utx"}, {CacheKey("3C"), "Hums.uax"}});

	for (const std::string Arguments : {"game/Cache game", "game"})
	{
		const auto Before = FolderTree(Game);
		const FToolRun Run = Report(Arguments);
		ASSERT_EQ(Run.ExitCode, 0) << Arguments << "\n" << Run.Stderr;
		EXPECT_EQ(FolderTree(Game), Before) << Arguments;
		const std::string Page = ReadText(Work / "vellimor-report.html");
		const std::string Textures = SectionOf(Page, "2B");
		EXPECT_NE(Textures.find("<span class=\"installed\">installed</span> as " + ToolPath("Textures/Walls.utx")), std::string::npos) << Textures;
		const std::string Sounds = SectionOf(Page, "3C");
		EXPECT_NE(Sounds.find("<span class=\"conflict\">conflict</span>: another version at " + ToolPath("Sounds/Hums.uax")), std::string::npos) << Sounds;
		const std::string Deck = SectionOf(Page, "1A");
		EXPECT_NE(Deck.find("<li>Walls: <span class=\"incache\">in the cache</span>"), std::string::npos) << Deck;
		EXPECT_NE(Deck.find("<li>Gone: <span class=\"missing\">missing</span></li>"), std::string::npos) << Deck;
		EXPECT_NE(Deck.find("<tr><th>In the game</th><td><span class=\"notinstalled\">not installed</span></td></tr>"), std::string::npos) << Deck;
		EXPECT_NE(Page.find("<p id=\"missing-needs\">Maps with missing needs: 1</p>"), std::string::npos);
	}
}

// A need that only the game has is marked installed, with where.
TEST_F(ReportTest, ANeedTheGameHasIsInstalled)
{
	const std::string Game = Work / "game";
	fs::create_directories(Game + "/Textures");
	fs::create_directories(Work / "cache");
	FPackageDesc Map = MakeLevelPackage(std::string("Deck"), std::string("Someone"), 69, 1);
	ImportObject(Map, "Walls", {}, "Engine", "Texture", "Plate");
	WritePackage(Work / ("cache/" + CacheName("1A")), Map);
	WritePackage(Game + "/Textures/Walls.utx", MakeObjectPackage("Engine", "Texture", {"Plate"}, 69, 2));
	const FToolRun Run = Report("cache game");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
	const std::string Page = ReadText(Work / "vellimor-report.html");
	EXPECT_NE(Page.find("<li>Walls: <span class=\"installed\">installed</span> (" + ToolPath("Textures/Walls.utx") + ")</li>"), std::string::npos) << Page;
	EXPECT_NE(Page.find("<p id=\"missing-needs\">Maps with missing needs: 0</p>"), std::string::npos);
}

// A cache that is not there, or a game whose ini names no cache.
TEST_F(ReportTest, MissingFoldersAreFailures)
{
	const FToolRun Missing = Report("nowhere");
	EXPECT_EQ(Missing.ExitCode, 1);
	EXPECT_NE(Missing.Stderr.find("ERROR: the cache folder nowhere does not exist"), std::string::npos) << Missing.Stderr;
	fs::create_directories(Work / "game/System");
	WriteText(Work / "game/System/Game.ini", "[Core.System]\r\nPaths=../Maps/*.unr\r\n");
	const FToolRun NoCache = Report("game");
	EXPECT_EQ(NoCache.ExitCode, 2);
	EXPECT_NE(NoCache.Stderr.find("names no CachePath= in [Core.System]; give CACHE before GAME"), std::string::npos) << NoCache.Stderr;
	EXPECT_FALSE(fs::exists(Work / "vellimor-report.html"));
}

// A package of the same GUID in a --known folder names a file the cache
// does not name for certain; cache.ini still wins.
TEST_F(ReportTest, KnownPackagesLendTheirNames)
{
	fs::create_directories(Work / "cache");
	fs::create_directories(Work / "known");
	const FPackageDesc Walls = MakeObjectPackage("Engine", "Texture", {"Plate"}, 69, 2);
	const FPackageDesc Hums = MakeObjectPackage("Engine", "Sound", {"Hum"}, 69, 3);
	WritePackage(Work / ("cache/" + CacheName("1A")), Walls);
	WritePackage(Work / ("cache/" + CacheName("2B")), Hums);
	WritePackage(Work / "known/RealWalls.utx", Walls);
	WritePackage(Work / "known/RealHums.uax", Hums);
	WriteCacheIni(Work / "cache", {{CacheKey("2B"), "IniHums.uax"}});
	const FToolRun Run = Report("--known known cache");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
	const std::string Page = ReadText(Work / "vellimor-report.html");
	EXPECT_NE(SectionOf(Page, "1A").find("<tr><th>Name</th><td>RealWalls <span class=\"how\">(known package)</span></td></tr>"), std::string::npos) << Page;
	EXPECT_NE(SectionOf(Page, "2B").find("<tr><th>Name</th><td>IniHums <span class=\"how\">(cache.ini)</span></td></tr>"), std::string::npos) << Page;
	EXPECT_NE(Page.find("2 cache files found, 2 named (2 certain, 0 by rate), 0 unknown, 0 unreadable"), std::string::npos);
}

// What the scan passes over is said, as restore says it; the rest is on
// the page.
TEST_F(ReportTest, ALinkedCacheFileIsPassedOverWithAWarning)
{
	if (std::getenv("VELLIMOR_WINE"))
		GTEST_SKIP() << "Wine shows the host's links as the files they lead to";
	WriteDemoCache(Work / "cache");
	fs::create_symlink(Work / ("cache/" + CacheName("2A")), Work / ("cache/" + CacheName("9F")));
	const FToolRun Run = Report("cache");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
	EXPECT_NE(Run.Stderr.find("Skipping linked file '" + ToolPath("cache/" + CacheName("9F")) + "'"), std::string::npos) << Run.Stderr;
	EXPECT_EQ(CountOf(ReadText(Work / "vellimor-report.html"), "<section class=\"file\""), 8u);
}
