// The report program on a cache made of the real packages of both folders
// together (skipped when they are absent): every map shows its title and
// its screenshot, every texture package with pixel data its pictures (a
// stripped one says so), every music package its module's kind and title;
// the counts are the sort's on the same cache, and the page stays small.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CacheFixtures.h"
#include "TestEnvironment.h"
#include "ToolRun.h"

namespace fs = std::filesystem;

namespace
{
	// An unset or empty variable falls back to the first data folder's path with "-client" added,
	// so /data/real gives /data/real-client.
	std::string ClientDataFolder()
	{
		const char* Path = std::getenv("VELLIMOR_REALDATA_CLIENT");
		return Path && *Path ? Path : RealDataFolder() + "-client";
	}

	// Reads in binary so that the length is the page's size in bytes on every system. A file that
	// can't be opened gives an empty string.
	std::string ReadText(const std::string& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		std::ostringstream Text;
		Text << File.rdbuf();
		return Text.str();
	}

	// Counts matches that don't overlap: "aa" occurs twice in "aaaa". Part must not be empty, or
	// the search would never move forward.
	size_t CountOf(const std::string& Text, const std::string& Part)
	{
		size_t Count = 0;
		for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + Part.size()))
			Count++;
		return Count;
	}

	// Guid is the cache file's name without ".uxx", and Extension has no dot. The test fills this
	// struct by position, so the order of the fields matters.
	struct FRealFile
	{
		std::string Guid;
		bool bClient = false;
		std::string Stem, Extension;
	};

	// Finds the table row that holds the cache name, then widens to the section around it. The
	// result stops before the closing tag and is empty when the page has no such row.
	std::string SectionOf(const std::string& Page, const std::string& Guid)
	{
		const size_t At = Page.find("<tr><th>Cache file</th><td>" + Guid + ".uxx</td></tr>");
		if (At == std::string::npos)
			return "";
		// Searching backwards from the row gives the nearest opening tag before it, which is this
		// file's own and not an earlier one's.
		const size_t Start = Page.rfind("<section class=\"file\"", At);
		return Page.substr(Start, Page.find("</section>", At) - Start);
	}
}

TEST(ReportRealCache, MapsTexturesAndMusicShowWhatTheyHold)
{
	if (ReportBinary().empty())
		GTEST_SKIP() << "VELLIMOR_BIN is not set";
	if (!fs::is_directory(RealDataFolder()) || !fs::is_directory(ClientDataFolder()))
		GTEST_SKIP() << RealDataSkipReason() << " (or " << ClientDataFolder() << ")";

	FTempFolder Work;
	fs::create_directory(Work / "cache");
	std::vector<FRealFile> Files;
	for (const bool bClient : {false, true})
		for (const char* Folder : {"Maps", "Textures", "Sounds", "Music", "System"})
		{
			const fs::path From = fs::path(bClient ? ClientDataFolder() : RealDataFolder()) / Folder;
			// Either data set may lack a folder; iterating over a missing one would throw.
			if (!fs::is_directory(From))
				continue;
			std::vector<fs::path> Paths;
			for (const auto& Entry : fs::directory_iterator(From))
				Paths.push_back(Entry.path());
			// Directory order is unspecified. Sorting ties each GUID to the same package on every
			// run over the same data.
			std::sort(Paths.begin(), Paths.end());
			for (const fs::path& Path : Paths)
			{
				char Guid[40];
				// 8 + 4 + 20 digits make the 32 of a GUID. The leading position keeps names
				// unique: the second file starts with 000000025EED and ends with 9E3779B1. The
				// product is unsigned, so it wraps without harm.
				std::snprintf(Guid, sizeof Guid, "%08X5EED%020X", (unsigned)Files.size() + 1, (unsigned)Files.size() * 2654435761u);
				// The extension loses its dot here, so each source file must have one: substr(1)
				// throws on an empty string.
				Files.push_back({Guid, bClient, Path.stem().string(), Path.extension().string().substr(1)});
				fs::copy_file(Path, fs::path(Work / "cache") / (std::string(Guid) + ".uxx"));
			}
		}

	const auto Before = CacheFixtures::FolderTree(Work / "cache");
	const FToolRun Run = RunProgram(ReportBinary(), Work.Path(), "cache");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
	EXPECT_EQ(CacheFixtures::FolderTree(Work / "cache"), Before);
	const std::string Page = ReadText(Work / "vellimor-report.html");
	EXPECT_LE(Page.size(), 5u * 1024 * 1024) << "the page of the real packages stays a few MB";

	// The sort moves files into folders by extension, so it runs on a copy and leaves the cache
	// that the report read as it was.
	fs::copy(Work / "cache", Work / "sorted", fs::copy_options::recursive);
	const FToolRun Sort = RunTool(Work.Path(), "sorted");
	ASSERT_EQ(Sort.ExitCode, 0) << Sort.Stdout;
	const size_t At = Sort.Stdout.find("Summary: ");
	ASSERT_NE(At, std::string::npos) << Sort.Stdout;
	// 9 is the length of "Summary: ". The counts end at the first CR or LF, whichever line ending
	// the tool writes.
	const std::string Counts = Sort.Stdout.substr(At + 9, Sort.Stdout.find_first_of("\r\n", At) - At - 9);
	EXPECT_NE(Page.find("<p id=\"counts\">" + Counts + "</p>"), std::string::npos) << Counts;

	int Maps = 0, PictureTextures = 0, Stripped = 0, Music = 0, Titles = 0;
	for (const FRealFile& File : Files)
	{
		const std::string Section = SectionOf(Page, File.Guid);
		// Stops the test at once, because the searches for unwanted text below would pass on an
		// empty section.
		ASSERT_FALSE(Section.empty()) << File.Stem;
		EXPECT_EQ(Section.find("data-kind=\"unreadable\""), std::string::npos) << File.Stem;
		EXPECT_EQ(Section.find("could not be read"), std::string::npos) << File.Stem << "\n" << Section;
		if (File.Extension == "unr")
		{
			Maps++;
			// The game's entry level is the one map without a title.
			if (File.Stem != "Entry")
			{
				EXPECT_EQ(Section.find("<tr><th>Title</th><td><span class=\"note\">none</span>"), std::string::npos) << File.Stem;
			}
			// A player's maps carry their screenshot's pixels; a server's
			// may have been stripped of them, which the page says.
			if (File.bClient)
			{
				EXPECT_NE(Section.find("<figure class=\"screenshot\"><img src=\"data:image/png;base64,"), std::string::npos) << File.Stem << "\n" << Section;
			}
			else
			{
				// The class name is left unclosed here, so a figure with further classes after
				// "screenshot" matches too.
				EXPECT_TRUE(Section.find("<figure class=\"screenshot") != std::string::npos || Section.find("No screenshot") != std::string::npos) << File.Stem;
			}
		}
		else if (File.Extension == "utx")
		{
			const bool bPictures = Section.find("<img src=\"data:image/png;base64,") != std::string::npos;
			const bool bStripped = Section.find("no pixel data") != std::string::npos;
			PictureTextures += bPictures;
			// A package that shows pictures and also mentions missing pixel data counts only under
			// pictures, so the two totals never overlap.
			Stripped += bStripped && !bPictures;
			if (File.bClient)
			{
				EXPECT_TRUE(bPictures) << File.Stem << "\n" << Section.substr(0, 2000);
			}
			EXPECT_TRUE(bPictures || bStripped) << File.Stem << "\n" << Section.substr(0, 2000);
			for (size_t Img = Section.find("<img "); Img != std::string::npos; Img = Section.find("<img ", Img + 1))
				EXPECT_NE(Section.find(" alt=\"", Img), std::string::npos);
		}
		else if (File.Extension == "umx")
		{
			Music++;
			const size_t Line = Section.find("<p class=\"music\">Music: ");
			ASSERT_NE(Line, std::string::npos) << File.Stem << "\n" << Section;
			// 24 is the length of the opening tag with "Music: ", which leaves just the format
			// text up to the end of the paragraph.
			const std::string Format = Section.substr(Line + 24, Section.find("</p>", Line) - Line - 24);
			EXPECT_TRUE(Format.rfind("s3m", 0) == 0 || Format.rfind("it", 0) == 0 || Format.rfind("xm", 0) == 0 || Format.rfind("mod", 0) == 0 ||
				Format.find("no music data") != std::string::npos || Format.find("not a module") != std::string::npos) << Format;
			// The entity is a left double quotation mark, taken as the sign of a quoted title. The
			// total is only printed, since a module may have none.
			Titles += Format.find("&#x201C;") != std::string::npos;
		}
	}
	// Without these three checks the loop would pass on data folders that hold no such packages.
	EXPECT_GT(Maps, 0);
	EXPECT_GT(PictureTextures, 0);
	EXPECT_GT(Music, 0);
	std::printf("%d maps, %d texture packages with pictures, %d stripped, %d music packages (%d with a title); page %zu bytes, %zu pictures\n",
		Maps, PictureTextures, Stripped, Music, Titles, Page.size(), CountOf(Page, "<img "));
}
