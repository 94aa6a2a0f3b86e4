// Both programs as the tools around them on the system expect: the log
// and the paths in the system's own form, no progress in a file or a pipe
// (and on a terminal, each phase's last progress line left in view), and
// cache.ini read in any of the encodings it comes in.
#include <gtest/gtest.h>

#include <algorithm>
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
	bool UnderWine()
	{
		return std::getenv("VELLIMOR_WINE") != nullptr;
	}

	// Whether Output, as a terminal took it (each LF turned into CR LF),
	// shows Line on a line of its own that was ended: the progress line
	// itself ("Line\r", then the LF), or the line shown again ("Line",
	// then the LF).
	bool EndsALine(const std::string& Output, const std::string& Line)
	{
		for (const std::string& Ended : {Line + "\r\r\n", Line + "\r\n"})
			for (size_t At = Output.find(Ended); At != std::string::npos; At = Output.find(Ended, At + 1))
				if (At == 0 || Output[At - 1] == '\r' || Output[At - 1] == '\n')
					return true;
		return false;
	}

	// UTF-8 text of Latin-1 characters as 8-bit text.
	std::string Latin1Of(const std::string& Utf8)
	{
		std::string Latin1;
		for (size_t i = 0; i < Utf8.size(); i++)
		{
			const unsigned char C = (unsigned char)Utf8[i];
			Latin1 += C < 0x80 ? (char)C : (char)(((C & 0x1F) << 6) | ((unsigned char)Utf8[++i] & 0x3F));
		}
		return Latin1;
	}

	// Text as the tool's log holds it: UTF-8 on POSIX, 8-bit on Windows.
	std::string LogText(const std::string& Utf8)
	{
		return UnderWine() ? Latin1Of(Utf8) : Utf8;
	}

	class ConventionTest : public ::testing::Test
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
	};
}

// The log holds the same lines on both systems, each in its own form: on
// POSIX UTF-8 with LF and paths with '/' only; on Windows 8-bit text with
// CR LF and '\', as it always was.
TEST_F(ConventionTest, TheLogIsInTheSystemsForm)
{
	WriteDemoCache(Cache);
	fs::create_directories(Cache + "/Sub/utx");
	WritePackage(Cache + "/Sub/" + CacheName("90"), MakeObjectPackage("Engine", "Texture", {"Cup"}));
	WriteBytes(Cache + "/cache.ini", "[Cache]\n" + CacheKey("6F") + "=DemoShip.usm\n" + CacheKey("90") + "=Caf\xC3\xA9.utx\n");

	const FToolRun Run = RunTool(Work.Path(), "cache");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Stdout;
	bool LineEnds = false;
	const std::vector<std::string> Lines = ReadLines(Work / "Vellimor.log", &LineEnds);
	EXPECT_TRUE(LineEnds) << "every line ends in " << (UnderWine() ? "CR LF" : "LF");
	const std::string Log = ReadBytes(Work / "Vellimor.log");
	// No path in the log has the other system's separator; on POSIX the
	// demo's texts hold no backslash at all.
	if (UnderWine())
	{
		EXPECT_EQ(Log.find("cache/"), std::string::npos) << Log;
	}
	else
	{
		EXPECT_EQ(Log.find('\\'), std::string::npos) << Log;
		EXPECT_EQ(Log.find('\r'), std::string::npos) << Log;
	}
	EXPECT_NE(std::find(Lines.begin(), Lines.end(),
		"Log: EXACT MATCH " + ToolPath("cache/Sub/" + CacheName("90")) + "=" + LogText("Caf\xC3\xA9") + ".utx <cache.ini> ( Cup)"), Lines.end()) << Log;
	EXPECT_NE(std::find(Lines.begin(), Lines.end(), "Log: ERROR LOADING " + CacheName("8C") + ": ReadFile beyond EOF 40+4/40"), Lines.end());
	EXPECT_TRUE(fs::exists(Cache + "/Sub/utx/" + CacheName("90")));
}

// A file or a pipe gets no progress lines and no carriage return; what is
// left is what a person or a script reads: the headings, the errors, the
// summary, restore's result lines.
TEST_F(ConventionTest, RedirectedOutputHoldsNoCarriageReturn)
{
	WriteDemoCache(Cache);
	fs::create_directory(Work / "game");
	const FToolRun Restore = RunProgram(RestoreBinary(), Work.Path(), "cache game");
	EXPECT_EQ(Restore.ExitCode, 0) << Restore.Stdout << Restore.Stderr;
	const FToolRun Sort = RunTool(Work.Path(), "cache");
	EXPECT_EQ(Sort.ExitCode, 0) << Sort.Stdout;
	for (const FToolRun* Run : {&Restore, &Sort})
	{
		EXPECT_EQ(Run->Stdout.find('\r'), std::string::npos) << Run->Stdout;
		EXPECT_EQ(Run->Stderr.find('\r'), std::string::npos) << Run->Stderr;
	}
	EXPECT_EQ(Sort.Stdout.find("Cache: "), std::string::npos) << Sort.Stdout;
	EXPECT_NE(Sort.Stdout.find("===================== Dumping output: =======================\n"), std::string::npos) << Sort.Stdout;
	EXPECT_NE(Sort.Stdout.find("\nSummary: 7 moved, 1 left in place\n"), std::string::npos) << Sort.Stdout;
	EXPECT_NE(Restore.Stdout.find("\ncopied: " + CacheName("2A") + " -> " + ToolPath("Textures/DemoWalls.utx") + " [cross reference, rate 83.3]\n"),
		std::string::npos) << Restore.Stdout;
	EXPECT_EQ(Restore.Stdout.find("Reading cache files"), std::string::npos) << Restore.Stdout;
	EXPECT_EQ(Restore.Stderr, "");
}

// On a terminal the progress shows, and each phase's last line stays in
// view at N/N; the run ends on a line of its own.
TEST_F(ConventionTest, OnATerminalEachPhaseEndsAtItsCount)
{
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: a terminal of the host is no Windows console";
	if (std::system("command -v script >/dev/null 2>&1") != 0)
		GTEST_SKIP() << "SKIPPED: no script(1) to run the programs on a terminal";
	WriteDemoCache(Cache);
	fs::create_directory(Work / "game");
	const auto OnTerminal = [&](const std::string& Command) {
		const std::string Screen = RunOnTerminal(Work.Path(), Command);
		EXPECT_NE(Screen, "") << Command;
		return Screen;
	};
	const std::string Restore = OnTerminal(ShellQuote(RestoreBinary()) + " cache game");
	for (const char* Last : {"Reading cache files 8/8 (100%)", "Cross-checking cache files 6/6 (100%)", "Copying 8/8 (100%)"})
		EXPECT_TRUE(EndsALine(Restore, Last)) << Last << "\n" << Restore;

	const std::string Sort = OnTerminal(ShellQuote(ToolBinary()) + " cache");
	for (const std::string& Last : {"Cache: 8/8 file: " + CacheName("8C"), std::string("Cross-checking cache files 7/7"), std::string("First pass 7/7 ===="), std::string("Second pass 7/7 ====")})
		EXPECT_TRUE(EndsALine(Sort, Last)) << Last << "\n" << Sort;
	EXPECT_NE(Sort.find("Cross-checking cache files 1/7\r"), std::string::npos) << Sort;
	// The title the run set is given back last.
	const std::string End = "Summary: 7 moved, 1 left in place\r\nSummary: log written to " + ToolAbsolutePath(Work / "Vellimor.log") + "\r\n\033[23;0t";
	EXPECT_EQ(Sort.compare(Sort.size() - End.size(), End.size(), End), 0) << Sort;
	// Progress lines never reach the log.
	EXPECT_EQ(ReadBytes(Work / "Vellimor.log").find("Second pass"), std::string::npos);
}

// cache.ini as UTF-16 with its mark, UTF-8 with and without its mark, and
// 8-bit text: the same names for the same files, in the sort's log and in
// restore's copies.
TEST_F(ConventionTest, CacheIniInEachEncodingNamesTheSameFiles)
{
	// Two packages, so two GUIDs: one GUID would be one package saved twice.
	WritePackage(Cache + "/" + CacheName("20"), MakeObjectPackage("Engine", "Music", {"Theme"}, 69, 20));
	WritePackage(Cache + "/" + CacheName("30"), MakeObjectPackage("Engine", "Texture", {"Wall"}, 69, 30));
	const std::string Lines = "[Cache]\r\n" + CacheKey("20") + "=M\xC3\xBCsik.umx\r\n" + CacheKey("30") + "=Plain.utx\r\n";
	const std::string EightBit = Latin1Of(Lines);
	std::string Utf16 = "\xFF\xFE";
	for (const char C : EightBit)
		Utf16 += std::string{C, '\0'};
	const struct
	{
		const char* Name;
		std::string Bytes;
	} Cases[] = {
		{"UTF-16", Utf16},
		{"UTF-8 with its mark", "\xEF\xBB\xBF" + Lines},
		{"UTF-8", Lines},
		{"8-bit", EightBit},
	};
	const std::string Named = "Log: EXACT MATCH " + ToolPath("cache/" + CacheName("20")) + "=" + LogText("M\xC3\xBCsik") + ".umx <cache.ini> ( Theme)";
	const std::string Plain = "Log: EXACT MATCH " + ToolPath("cache/" + CacheName("30")) + "=Plain.utx <cache.ini> ( Wall)";
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		WriteBytes(Cache + "/cache.ini", Case.Bytes);
		const std::string Game = Work / "game";
		fs::remove_all(Game);
		fs::create_directory(Game);
		const FToolRun Restore = RunProgram(RestoreBinary(), Work.Path(), "cache game");
		EXPECT_EQ(Restore.ExitCode, 0) << Restore.Stdout << Restore.Stderr;
		EXPECT_NE(Restore.Stdout.find("copied: " + CacheName("20") + " -> " + ToolPath("Music/M\xC3\xBCsik.umx") + " [cache.ini]\n"), std::string::npos) << Restore.Stdout;
		const std::map<std::string, std::string> Tree = FolderTree(Game);
		EXPECT_EQ(Tree.count("Music/M\xC3\xBCsik.umx"), 1u);
		EXPECT_EQ(Tree.count("Textures/Plain.utx"), 1u);
		EXPECT_EQ(Tree.size(), 4u);

		const FToolRun Sort = RunTool(Work.Path(), "cache");
		EXPECT_EQ(Sort.ExitCode, 0) << Sort.Stdout;
		const std::vector<std::string> Log = ReadLines(Work / "Vellimor.log");
		EXPECT_NE(std::find(Log.begin(), Log.end(), Named), Log.end()) << ReadBytes(Work / "Vellimor.log");
		EXPECT_NE(std::find(Log.begin(), Log.end(), Plain), Log.end());
		// Back for the next encoding.
		fs::rename(Cache + "/umx/" + CacheName("20"), Cache + "/" + CacheName("20"));
		fs::rename(Cache + "/utx/" + CacheName("30"), Cache + "/" + CacheName("30"));
	}
}
