// What a run must never do to the files around it: lose one, replace other
// content, or touch anything outside the folder it was given. Every test
// takes the content hash of every file in the whole temporary tree (the
// cache and what lies beside it) before and after the run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "CacheFixtures.h"
#include "TestEnvironment.h"
#include "ToolRun.h"

using namespace PackageWriter;
using namespace CacheFixtures;
namespace fs = std::filesystem;

namespace
{
	typedef std::map<std::string, std::string> FHashes; // relative path -> content hash

	std::string ContentHash(const std::string& Bytes)
	{
		// FNV-1a, 64 bits: enough to tell test files apart.
		unsigned long long Hash = 1469598103934665603ull;
		for (unsigned char C : Bytes)
			Hash = (Hash ^ C) * 1099511628211ull;
		char Text[17];
		std::snprintf(Text, sizeof(Text), "%016llx", Hash);
		return Text;
	}

	// Every file under Root, by '/'-separated path relative to Root.
	FHashes HashTree(const std::string& Root)
	{
		FHashes Hashes;
		for (const auto& Entry : fs::recursive_directory_iterator(Root))
		{
			if (Entry.is_directory())
				continue;
			std::ifstream File(Entry.path(), std::ios::binary);
			std::ostringstream Bytes;
			Bytes << File.rdbuf();
			Hashes[fs::relative(Entry.path(), Root).generic_string()] = ContentHash(Bytes.str());
		}
		return Hashes;
	}

	bool IsInside(const std::string& Path, const std::string& Folder)
	{
		return Path.compare(0, Folder.size() + 1, Folder + "/") == 0;
	}

	// Outside Folder nothing changed, came or went (Ignored, the runs' own
	// folder with the log, aside); inside it every content that was there
	// is still there at least once, and no new content appeared.
	void ExpectNothingLost(const FHashes& Before, const FHashes& After, const std::string& Folder, const std::string& Ignored = "run")
	{
		std::multiset<std::string> InsideBefore, InsideAfter;
		for (const auto& Entry : Before)
		{
			if (IsInside(Entry.first, Ignored))
				continue;
			if (IsInside(Entry.first, Folder))
				InsideBefore.insert(Entry.second);
			else
			{
				const auto Found = After.find(Entry.first);
				EXPECT_TRUE(Found != After.end() && Found->second == Entry.second) << "outside the folder, changed or gone: " << Entry.first;
			}
		}
		for (const auto& Entry : After)
		{
			if (IsInside(Entry.first, Ignored))
				continue;
			if (IsInside(Entry.first, Folder))
				InsideAfter.insert(Entry.second);
			else
				EXPECT_TRUE(Before.count(Entry.first)) << "outside the folder, added: " << Entry.first;
		}
		for (const std::string& Hash : std::set<std::string>(InsideBefore.begin(), InsideBefore.end()))
			EXPECT_TRUE(InsideAfter.count(Hash)) << "a content was lost: " << Hash;
		for (const std::string& Hash : InsideAfter)
			EXPECT_TRUE(InsideBefore.count(Hash)) << "a content appeared: " << Hash;
	}

	bool UnderWine()
	{
		return std::getenv("VELLIMOR_WINE") != nullptr;
	}

	bool Shell(const std::string& Command)
	{
		return std::system(Command.c_str()) == 0;
	}

	std::string ReadText(const std::string& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
	}

	// A texture package that differs from every other one by Name.
	FPackageDesc Texture(const std::string& Name)
	{
		return MakeObjectPackage("Engine", "Texture", {Name});
	}

	class SafetyTest : public ::testing::Test
	{
	protected:
		FTempFolder Work;
		std::string RunFolder = Work / "run";

		void SetUp() override
		{
			if (ToolBinary().empty())
				GTEST_SKIP() << "VELLIMOR_BIN is not set";
			fs::create_directories(RunFolder);
		}
		// Writes a package at Relative (to Work), making its folders.
		void Put(const std::string& Relative, const FPackageDesc& Desc)
		{
			fs::create_directories(fs::path(Work / Relative).parent_path());
			WritePackage(Work / Relative, Desc);
		}
		void PutBytes(const std::string& Relative, const std::string& Bytes)
		{
			fs::create_directories(fs::path(Work / Relative).parent_path());
			std::ofstream(Work / Relative, std::ios::binary) << Bytes;
		}
		bool Has(const std::string& Relative) const { return fs::exists(Work / Relative); }
		std::vector<std::string> LogLines() const { return ReadLines(RunFolder + "/Vellimor.log"); }
		bool Logged(const std::string& Line) const
		{
			const std::vector<std::string> Lines = LogLines();
			return std::find(Lines.begin(), Lines.end(), Line) != Lines.end();
		}
		// Runs the tool from the folder "run" on Arguments, with the tree
		// checked around it.
		FToolRun Sort(const std::string& Folder, const std::string& Arguments, const std::string& Launcher = "")
		{
			const FHashes Before = HashTree(Work.Path());
			const FToolRun Run = RunTool(RunFolder, Arguments, "", true, Launcher);
			ExpectNothingLost(Before, HashTree(Work.Path()), Folder);
			return Run;
		}
	};

	// "Error moving file ..." as the tool logs it for a run from "run" on
	// "../cache".
	std::string MoveWarning(const std::string& Src, const std::string& Dest, int Code)
	{
		return "Warning: Error moving file '../cache\\" + Src + "' to '../cache\\" + Dest + "' (" + std::to_string(Code) + ")";
	}
}

// A destination name that is taken: only the same bytes give way.
TEST_F(SafetyTest, ATakenNameIsReplacedOnlyByTheSameBytes)
{
	const std::string Same = CacheName("10"), Other = CacheName("20"), Locked = CacheName("30");
	Put("cache/" + Same, Texture("Same"));
	Put("cache/utx/" + Same, Texture("Same"));
	Put("cache/" + Other, Texture("New"));
	Put("cache/utx/" + Other, Texture("Old"));
	Put("cache/" + Locked, Texture("Locked"));
	Put("cache/utx/" + Locked, Texture("Locked"));
	fs::permissions(Work / ("cache/utx/" + Locked), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
		fs::perm_options::remove);

	const FToolRun Run = Sort("cache", "../cache");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	EXPECT_FALSE(Has("cache/" + Same)) << "a same-content duplicate goes";
	EXPECT_TRUE(Has("cache/utx/" + Same));
	EXPECT_TRUE(Has("cache/" + Other) && Has("cache/utx/" + Other)) << "other content is never replaced";
	EXPECT_TRUE(Logged(MoveWarning(Other, "utx\\" + Other, 183)));
	EXPECT_TRUE(Has("cache/" + Locked) && Has("cache/utx/" + Locked)) << "a read-only file is never replaced";
	EXPECT_TRUE(Logged(MoveWarning(Locked, "utx\\" + Locked, 183)));
	for (const std::string& Line : LogLines())
		EXPECT_EQ(Line.find("Error deleting"), std::string::npos) << Line;
}

// A move that fails must not cost the file that was at the destination:
// the folder of the source is read-only for the user running the tool.
TEST_F(SafetyTest, AFailedMoveKeepsBothFiles)
{
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: a read-only folder for an unprivileged user needs the Linux tool";
	std::string Launcher;
	if (Shell("test \"$(id -u)\" -eq 0"))
	{
		if (!Shell("command -v setpriv >/dev/null 2>&1"))
			GTEST_SKIP() << "SKIPPED: runs as root and setpriv is missing to run the tool as an unprivileged user";
		Launcher = "setpriv --reuid=nobody --regid=nogroup --clear-groups";
		// The tool must reach its binary and the tree as that user.
		if (!Shell(Launcher + " test -x " + ShellQuote(ToolBinary())))
			GTEST_SKIP() << "SKIPPED: the user nobody cannot run " << ToolBinary();
	}
	const std::string Name = CacheName("10");
	Put("cache/Top.uxx", Texture("Top"));
	Put("cache/sub/" + Name, Texture("New"));
	Put("cache/sub/utx/" + Name, Texture("Old"));
	if (!Launcher.empty())
	{
		ASSERT_TRUE(Shell("chown -R nobody " + ShellQuote(Work.Path()) + " && chmod 755 " + ShellQuote(Work.Path())));
	}
	fs::permissions(Work / "cache/sub", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
		fs::perm_options::remove);
	if (Shell(Launcher + " touch " + ShellQuote(Work / "cache/sub/probe") + " 2>/dev/null"))
	{
		fs::remove(Work / "cache/sub/probe");
		GTEST_SKIP() << "SKIPPED: the folder stays writable for the user running the tool";
	}

	const FToolRun Run = Sort("cache", "../cache", Launcher);
	fs::permissions(Work / "cache/sub", fs::perms::owner_all, fs::perm_options::add);
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	EXPECT_TRUE(Has("cache/sub/" + Name));
	EXPECT_TRUE(Has("cache/sub/utx/" + Name));
	EXPECT_TRUE(Has("cache/utx/Top.uxx"));
	EXPECT_TRUE(Logged(MoveWarning("sub\\" + Name, "sub\\utx\\" + Name, 183)));
}

// A backslash is an ordinary character in a POSIX name, but a separator
// in the tool's paths: such names are passed over, files and folders.
TEST_F(SafetyTest, NamesWithBackslashesAreNeverFollowed)
{
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: Windows names cannot hold a backslash";
	Put("outside/victim.uxx", Texture("Victim"));
	Put("outside/utx/victim.uxx", Texture("Other"));
	fs::create_directories(Work / "cache/x");
	Put("cache/x\\..\\..\\outside\\victim.uxx", Texture("Climber"));
	Put("cache/x\\..\\..\\outside/victim.uxx", Texture("Inside"));
	Put("cache/Plain.uxx", Texture("Plain"));

	const FToolRun Run = Sort("cache", "../cache");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	EXPECT_TRUE(Has("cache/x\\..\\..\\outside\\victim.uxx"));
	EXPECT_TRUE(Has("cache/x\\..\\..\\outside/victim.uxx"));
	EXPECT_TRUE(Has("cache/utx/Plain.uxx"));
	EXPECT_TRUE(Logged("Log: Found 1 cache files to process..."));
}

// A path that the argument buffer cannot hold is refused: cut, it would
// name the cache's parent here.
TEST_F(SafetyTest, AnOverLongFolderPathIsRefused)
{
	Put("cache/Top.uxx", Texture("Top"));
	Put("cache/sub/Inner.uxx", Texture("Inner"));
	const std::string Path = "../cache/sub/.." + std::string(1100, '/') + "sub";
	const FToolRun Run = Sort("cache", ShellQuote(Path));
	EXPECT_EQ(Run.ExitCode, 1) << Run.Stdout << Run.Stderr;
	const std::string Error = "ERROR: The folder path is too long (" + std::to_string(Path.size()) + " characters, at most 1023): nothing was sorted";
	EXPECT_NE(Run.Stdout.find(Error + "\n"), std::string::npos) << Run.Stdout;
	EXPECT_TRUE(Logged("Log: " + Error));
	EXPECT_TRUE(Has("cache/Top.uxx") && Has("cache/sub/Inner.uxx"));
	EXPECT_FALSE(Has("cache/utx") || Has("cache/sub/utx"));
}

// Already sorted means lying in a folder named exactly the extension.
TEST_F(SafetyTest, AFolderWhoseNameEndsWithTheExtensionIsNotSorted)
{
	Put("Menu/Code.uxx", MakeCodePackage("CodePkg", {"Weapon"}));
	Put("Menu/Tex.uxx", Texture("T"));
	Put("Menu/U/Done.uxx", MakeCodePackage("DonePkg", {"Ammo"}));
	Put("Menu/Bayou/Deep.uxx", MakeCodePackage("DeepPkg", {"Gun"}));
	const FToolRun Run = Sort("Menu", "../Menu");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	EXPECT_TRUE(Has("Menu/u/Code.uxx") || Has("Menu/U/Code.uxx"));
	EXPECT_TRUE(Has("Menu/utx/Tex.uxx"));
	EXPECT_TRUE(Has("Menu/U/Done.uxx")) << "a file in a folder of its extension stays";
	// Bayou has no "u" folder of its own, so the move fails, in the open.
	EXPECT_TRUE(Has("Menu/Bayou/Deep.uxx"));
	EXPECT_TRUE(Logged("Warning: Error moving file '../Menu\\Bayou\\Deep.uxx' to '../Menu\\Bayou\\u\\Deep.uxx' (3)"));
}

// Two runs started together on one folder of a few thousand files.
TEST_F(SafetyTest, TwoRunsAtOnceLoseNothing)
{
	const int Files = UnderWine() ? 200 : 2400, Rounds = UnderWine() ? 1 : 3;
	std::vector<FBytes> Packages;
	for (int i = 0; i < Files; i++)
		Packages.push_back(Build(Texture("T" + std::to_string(i))));
	fs::create_directories(Work / "run/a");
	fs::create_directories(Work / "run/b");
	const std::string Tool = ShellQuote(ToolBinary());
	const std::string Script = "cd " + ShellQuote(Work / "run/a") + " && " + Tool + " ../../cache >out 2>&1 &\n"
		"cd " + ShellQuote(Work / "run/b") + " && " + Tool + " ../../cache >out 2>&1 &\n"
		"wait\n";
	for (int Round = 0; Round < Rounds; Round++)
	{
		fs::remove_all(Work / "cache");
		for (int i = 0; i < Files; i++)
		{
			char Name[64];
			std::snprintf(Name, sizeof(Name), "cache/%08X%024d.uxx", i, Round);
			const std::string Relative = Name;
			fs::create_directories(fs::path(Work / Relative).parent_path());
			WriteFile(Work / Relative, Packages[i]);
		}
		const FHashes Before = HashTree(Work.Path());
		ASSERT_TRUE(Shell(Script));
		const FHashes After = HashTree(Work.Path());
		ExpectNothingLost(Before, After, "cache");
		int Sorted = 0;
		for (const auto& Entry : After)
			Sorted += IsInside(Entry.first, "cache/utx");
		EXPECT_EQ(Sorted, Files) << "round " << Round;
	}
}

// An ending request is acted on within a second in every phase, also in
// the cross references, which log no line of their own.
class SafetyPhaseTest : public SafetyTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(SafetyPhaseTest, TerminationEndsTheRunWithinASecond)
{
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: Wine ends the process at once on SIGTERM; Windows has no such signal";
	// Files that import what every other one exports: each pair takes a
	// while to check.
	const int Files = 600, Members = 500;
	std::vector<std::string> Names;
	for (int i = 0; i < Members; i++)
		Names.push_back("M" + std::to_string(i));
	FPackageDesc Desc = MakeImporter("F", "Pkg", Names);
	for (const std::string& Member : Names)
		AddObject(Desc, "Engine", "Texture", Member);
	const FBytes Package = Build(Desc);
	fs::create_directories(Work / "cache");
	for (int i = 0; i < Files; i++)
	{
		char Name[64];
		std::snprintf(Name, sizeof(Name), "cache/%08X000000000000000000000000.uxx", i);
		WriteFile(Work / Name, Package);
	}
	const FHashes Before = HashTree(Work.Path());
	const std::string Out = Work / "run/out";
	const std::string Script = "cd " + ShellQuote(RunFolder) + " || exit 99\n"
		"env --default-signal " + ShellQuote(ToolBinary()) + " ../cache >" + ShellQuote(Out) + " 2>&1 &\n"
		"PID=$!\n"
		"for i in $(seq 3000); do grep -q " + ShellQuote(GetParam()) + " " + ShellQuote(Out) + " 2>/dev/null && break; sleep 0.005; done\n"
		"START=$(date +%s%N)\nkill -TERM $PID\nwait $PID\nCODE=$?\nEND=$(date +%s%N)\n"
		"echo \"$CODE $(( (END - START) / 1000000 ))\" >" + ShellQuote(Work / "run/result") + "\n";
	ASSERT_TRUE(Shell("bash -c " + ShellQuote(Script)));
	std::istringstream Result(ReadText(Work / "run/result"));
	int Code = -1, Milliseconds = -1;
	Result >> Code >> Milliseconds;
	EXPECT_EQ(Code, 128 + 15);
	EXPECT_GE(Milliseconds, 0);
	EXPECT_LT(Milliseconds, 1000) << "the run went on after the request in phase " << GetParam();
	ExpectNothingLost(Before, HashTree(Work.Path()), "cache");
	// Unless the request came after the scan, the handler's line ends the log.
	const std::vector<std::string> Lines = LogLines();
	if (std::find(Lines.begin(), Lines.end(), "Exit: Exiting.") == Lines.end())
	{
		ASSERT_FALSE(Lines.empty());
		EXPECT_EQ(Lines.back(), "Log: appRequestExit(0)");
	}
	else
		std::cout << "note: the run was over before the request came; a larger cache would show more\n";
}

namespace
{
	std::string PhaseName(const ::testing::TestParamInfo<const char*>& Info)
	{
		static const char* const Names[] = {"Reading", "CrossReferences", "Dumping"};
		return Names[Info.index];
	}
}

INSTANTIATE_TEST_SUITE_P(Phases, SafetyPhaseTest,
	::testing::Values("Reading cache files", "Checking for cross references", "Dumping output"), PhaseName);
