// The sort's dry run: the same result lines as the real run that follows,
// one line per move it would make, and nothing on disk changed.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include "CacheFixtures.h"
#include "PackageBuilders.h"
#include "TestEnvironment.h"
#include "ToolRun.h"

namespace fs = std::filesystem;
using namespace CacheFixtures;
using namespace PackageWriter;

namespace
{
typedef std::vector<std::string> FLines;

bool IsResultLine(const std::string& Line)
{
	static const std::regex Result(R"((EXACT MATCH |\d+\.\d{6} rate of |.* is unknown \(ext: ).*)");
	return std::regex_match(Line, Result);
}

// The lines of Text (LF or CR LF ends) that start with Prefix, without it.
FLines LinesStarting(const std::string& Text, const std::string& Prefix)
{
	FLines Lines;
	std::istringstream In(Text);
	for (std::string Line; std::getline(In, Line);)
	{
		if (!Line.empty() && Line.back() == '\r')
			Line.pop_back();
		if (Line.rfind(Prefix, 0) == 0)
			Lines.push_back(Line.substr(Prefix.size()));
	}
	return Lines;
}

FLines ResultLines(const FLines& Lines)
{
	FLines Results;
	std::copy_if(Lines.begin(), Lines.end(), std::back_inserter(Results), IsResultLine);
	return Results;
}

// "would move: A -> B" as the pair (A, B), paths as the tool prints them.
std::vector<std::pair<std::string, std::string>> Moves(const FLines& Lines, const std::string& Prefix)
{
	std::vector<std::pair<std::string, std::string>> Result;
	for (const std::string& Line : Lines)
	{
		if (Line.rfind(Prefix, 0) != 0)
			continue;
		const std::string Rest = Line.substr(Prefix.size());
		const size_t Arrow = Rest.find(" -> ");
		const size_t End = Rest.find(" (", Arrow);
		Result.push_back({Rest.substr(0, Arrow), Rest.substr(Arrow + 4, End == std::string::npos ? std::string::npos : End - Arrow - 4)});
	}
	return Result;
}

// A path the tool printed ('\' under Wine) as a '/' path below Work.
std::string OnDisk(const std::string& Work, std::string Printed)
{
	std::replace(Printed.begin(), Printed.end(), '\\', '/');
	return Work + "/" + Printed;
}

class DryRunTest : public ::testing::Test
{
protected:
	FTempFolder Work;
	std::string Cache = Work / "cache";

	void SetUp() override
	{
		if (ToolBinary().empty())
			GTEST_SKIP() << "VELLIMOR_BIN is not set";
		fs::create_directory(Cache);
	}

	// A dry run, then the real run: the dry run leaves the whole tree (an
	// earlier log included) as it was, and says the result lines of the
	// real run and, move by move, what the real run then does.
	void ExpectTheRealRunDoesWhatTheDryRunSaid()
	{
		WriteBytes(Work / "Vellimor.log", "Log: Log file open, an earlier run\n");
		const std::map<std::string, std::string> Before = FolderTree(Work.Path());
		const FToolRun Dry = RunTool(Work.Path(), "--dry-run cache");
		EXPECT_EQ(Dry.ExitCode, 0) << Dry.Stdout << Dry.Stderr;
		EXPECT_EQ(Dry.Stderr, "");
		EXPECT_EQ(FolderTree(Work.Path()), Before) << "the dry run changed the tree\n" << Dry.Stdout;
		const FLines DryLines = LinesStarting(Dry.Stdout, "");
		EXPECT_NE(std::find(DryLines.begin(), DryLines.end(), "Dry run, nothing is moved: cache"), DryLines.end()) << Dry.Stdout;
		EXPECT_EQ(Dry.Stdout.find("log written"), std::string::npos) << Dry.Stdout;

		fs::remove(Work / "Vellimor.log");
		const FToolRun Real = RunTool(Work.Path(), "cache");
		EXPECT_EQ(Real.ExitCode, 0) << Real.Stdout << Real.Stderr;
		const FLines Log = LinesStarting(ReadBytes(Work / "Vellimor.log"), "Log: ");
		EXPECT_FALSE(ResultLines(Log).empty());
		EXPECT_EQ(ResultLines(DryLines), ResultLines(Log));

		const auto WouldMove = Moves(DryLines, "would move: ");
		for (const auto& Move : WouldMove)
		{
			EXPECT_FALSE(fs::exists(OnDisk(Work.Path(), Move.first))) << Move.first;
			EXPECT_TRUE(fs::exists(OnDisk(Work.Path(), Move.second))) << Move.second;
		}
		const auto WouldNot = Moves(DryLines, "would not move: ");
		const FLines Warnings = LinesStarting(ReadBytes(Work / "Vellimor.log"), "Warning: Error moving file '");
		EXPECT_EQ(WouldNot.size(), Warnings.size()) << Dry.Stdout;
		for (const auto& Move : WouldNot)
			EXPECT_TRUE(fs::exists(OnDisk(Work.Path(), Move.first))) << Move.first;
		const std::string Counts = "Summary of the dry run (nothing was moved): " + std::to_string(WouldMove.size()) + " would move";
		EXPECT_NE(Dry.Stdout.find(Counts), std::string::npos) << Dry.Stdout;
		EXPECT_NE(Real.Stdout.find("Summary: " + std::to_string(WouldMove.size()) + " moved"), std::string::npos) << Real.Stdout;
	}
};
} // namespace

TEST_F(DryRunTest, DemoCache)
{
	WriteDemoCache(Cache);
	ExpectTheRealRunDoesWhatTheDryRunSaid();
}

TEST_F(DryRunTest, SubFoldersDuplicatesAndTakenNames)
{
	// Into a kind folder that is there; into one that is not; a duplicate
	// of the same bytes and a name taken by other bytes in the cache's own
	// kind folders; a file already sorted.
	for (const char* Folder : {"Sub/uax", "Other", "utx", "uax"})
		fs::create_directories(Cache + "/" + Folder);
	const FPackageDesc Texture = MakeObjectPackage("Engine", "Texture", {"Wall"}, 69, 10);
	WritePackage(Cache + "/" + CacheName("10"), Texture);
	WritePackage(Cache + "/Sub/" + CacheName("20"), MakeObjectPackage("Engine", "Sound", {"Inner"}, 69, 20));
	WritePackage(Cache + "/Other/" + CacheName("30"), MakeObjectPackage("Engine", "Music", {"Lonely"}, 69, 30));
	WritePackage(Cache + "/utx/" + CacheName("10"), Texture);
	WritePackage(Cache + "/" + CacheName("40"), MakeObjectPackage("Engine", "Sound", {"Hum"}, 69, 40));
	WriteBytes(Cache + "/uax/" + CacheName("40"), "other bytes");
	WritePackage(Cache + "/Sub/uax/" + CacheName("50"), MakeObjectPackage("Engine", "Sound", {"Sorted"}, 69, 50));
	WriteCacheIni(Cache, {{CacheKey("20"), "Inner.uax"}});
	ExpectTheRealRunDoesWhatTheDryRunSaid();
}

TEST_F(DryRunTest, ADryRunWritesTheLogOfLogOnly)
{
	WriteDemoCache(Cache);
	WriteBytes(Work / "Vellimor.log", "Log: Log file open, an earlier run\n");
	const std::map<std::string, std::string> Before = FolderTree(Cache);
	const FToolRun Dry = RunTool(Work.Path(), "--dry-run --log dry.log cache");
	EXPECT_EQ(Dry.ExitCode, 0) << Dry.Stdout << Dry.Stderr;
	EXPECT_EQ(FolderTree(Cache), Before);
	EXPECT_EQ(ReadBytes(Work / "Vellimor.log"), "Log: Log file open, an earlier run\n");
	const std::string Log = ReadBytes(Work / "dry.log");
	// The console's lines, the result and move lines among them, are in it.
	const FLines Console = LinesStarting(Dry.Stdout, "");
	const FLines Logged = LinesStarting(Log, "Log: ");
	EXPECT_FALSE(ResultLines(Console).empty());
	EXPECT_EQ(ResultLines(Console), ResultLines(Logged));
	EXPECT_EQ(Moves(Console, "would move: ").size(), Moves(Logged, "would move: ").size());
	EXPECT_NE(Dry.Stdout.find("Summary of the dry run (nothing was moved): log written to " + ToolAbsolutePath(Work / "dry.log") + "\n"), std::string::npos) << Dry.Stdout;
}
