// What a run must never do to the files around it: lose one, replace other
// content, or touch anything outside the folder it was given. Every test
// takes the content hash of every file in the whole temporary tree (the
// cache and what lies beside it) before and after the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

#include "CacheFixtures.h"
#include "FolderSwap.h"
#include "TestEnvironment.h"
#include "ToolRun.h"

using namespace PackageWriter;
using namespace CacheFixtures;
namespace fs = std::filesystem;

namespace
{
	typedef std::map<std::string, std::string> FHashes; // relative path -> content hash

	// FNV-1a, 64 bits: enough to tell test files apart.
	struct FContentHash
	{
		unsigned long long Hash = 1469598103934665603ull;
		void Add(const char* Bytes, size_t Count)
		{
			for (size_t i = 0; i < Count; i++)
				Hash = (Hash ^ (unsigned char)Bytes[i]) * 1099511628211ull;
		}
		std::string Text() const
		{
			char Digits[17];
			std::snprintf(Digits, sizeof(Digits), "%016llx", Hash);
			return Digits;
		}
	};

	// Read in pieces: some test files are large.
	std::string HashFile(const fs::path& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		static char Buffer[1 << 20];
		FContentHash Hash;
		while (File.read(Buffer, sizeof(Buffer)) || File.gcount() > 0)
			Hash.Add(Buffer, (size_t)File.gcount());
		return Hash.Text();
	}

	// Every file under Root, by '/'-separated path relative to Root. A link
	// is not followed: it counts by what it says, never by the content it
	// leads to, so that a link left in the place of a file is a lost file.
	FHashes HashTree(const std::string& Root)
	{
		FHashes Hashes;
		for (const auto& Entry : fs::recursive_directory_iterator(Root))
		{
			const std::string Relative = fs::relative(Entry.path(), Root).generic_string();
			if (Entry.is_symlink())
				Hashes[Relative] = "link to " + fs::read_symlink(Entry.path()).string();
			else if (Entry.is_fifo())
				Hashes[Relative] = "FIFO"; // reading one would wait for a writer
			else if (!Entry.is_directory())
				Hashes[Relative] = HashFile(Entry.path());
		}
		return Hashes;
	}

	// Every folder under Root (links to folders are not folders here).
	std::set<std::string> FoldersIn(const std::string& Root)
	{
		std::set<std::string> Folders;
		for (const auto& Entry : fs::recursive_directory_iterator(Root))
			if (!Entry.is_symlink() && Entry.is_directory())
				Folders.insert(fs::relative(Entry.path(), Root).generic_string());
		return Folders;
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

	// Under Wine the tool sees a host's symbolic link as what it leads to,
	// so a test of links inside the cache needs the Linux tool.
	const char* const WineFollowsLinks = "SKIPPED: Wine shows the host's symbolic links as the files and folders they lead to";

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
		// A symbolic link at Relative that says Target.
		void PutLink(const std::string& Relative, const std::string& Target)
		{
			fs::create_directories(fs::path(Work / Relative).parent_path());
			fs::create_symlink(Target, Work / Relative);
		}
		bool Has(const std::string& Relative) const { return fs::exists(Work / Relative); }
		bool IsFile(const std::string& Relative) const { return fs::is_regular_file(fs::symlink_status(Work / Relative)); }
		bool IsLink(const std::string& Relative) const { return fs::is_symlink(fs::symlink_status(Work / Relative)); }
		// Hands the whole tree to the user nobody and gives the launcher that
		// runs the tool as that user (empty when the tests do not run as
		// root). False, with the reason, when no such run is possible. Call
		// once the tree is made.
		bool AsUnprivilegedUser(std::string& Launcher, std::string& Reason)
		{
			Launcher.clear();
			if (UnderWine())
			{
				Reason = "SKIPPED: a user without the rights needs the Linux tool";
				return false;
			}
			if (!Shell("test \"$(id -u)\" -eq 0"))
				return true;
			if (!Shell("command -v setpriv >/dev/null 2>&1"))
			{
				Reason = "SKIPPED: runs as root and setpriv is missing to run the tool as an unprivileged user";
				return false;
			}
			Launcher = "setpriv --reuid=nobody --regid=nogroup --clear-groups";
			// The tool must reach its binary and the tree as that user.
			if (!Shell(Launcher + " test -x " + ShellQuote(ToolBinary())))
			{
				Reason = "SKIPPED: the user nobody cannot run " + ToolBinary();
				return false;
			}
			if (!Shell("chown -R nobody " + ShellQuote(Work.Path()) + " && chmod 755 " + ShellQuote(Work.Path())) ||
				!Shell(Launcher + " test -w " + ShellQuote(RunFolder)))
			{
				Reason = "SKIPPED: the tree cannot be handed to the user nobody";
				return false;
			}
			return true;
		}
		// Whether the user of Launcher can do Command (shell text): a right
		// taken away for the test must really be gone for that user.
		bool UserCan(const std::string& Launcher, const std::string& Command) const
		{
			return Shell(Launcher + " sh -c " + ShellQuote(Command) + " >/dev/null 2>&1");
		}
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
		// Runs the tool as Sort does and expects it to have changed nothing at
		// all: every file in its place, no folder made (the run's own folder
		// aside).
		FToolRun SortChangingNothing(const std::string& Arguments, const std::string& Launcher = "")
		{
			const FHashes Before = WithoutRunFolder(HashTree(Work.Path()));
			const std::set<std::string> FoldersBefore = FoldersIn(Work.Path());
			const FToolRun Run = RunTool(RunFolder, Arguments, "", true, Launcher);
			EXPECT_EQ(WithoutRunFolder(HashTree(Work.Path())), Before) << "a file was moved or changed";
			EXPECT_EQ(FoldersIn(Work.Path()), FoldersBefore) << "a folder was made";
			return Run;
		}
		static FHashes WithoutRunFolder(FHashes Hashes)
		{
			for (auto Entry = Hashes.begin(); Entry != Hashes.end();)
				Entry = IsInside(Entry->first, "run") ? Hashes.erase(Entry) : std::next(Entry);
			return Hashes;
		}
	};

	// A path ('/' separated) in the folder as the tool prints it for a run
	// from "run" on "../cache": the folder as given, then the tool's own
	// separator.
	std::string InCache(const std::string& Relative)
	{
		return "../cache" + ToolSeparator() + ToolPath(Relative);
	}

	// "Error moving file ..." as the tool logs it for a run from "run" on
	// "../cache".
	std::string MoveWarning(const std::string& Src, const std::string& Dest, int Code)
	{
		const std::string Text = Code == 183 ? "File exists" : Code == 5 ? "Permission denied" : "No such file or directory";
		return "Warning: Error moving file '" + InCache(Src) + "' to '" + InCache(Dest) + "' " + ToolErrorNumber(Code, Text);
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
	EXPECT_TRUE(Logged(MoveWarning(Other, "utx/" + Other, 183)));
	EXPECT_TRUE(Has("cache/" + Locked) && Has("cache/utx/" + Locked)) << "a read-only file is never replaced";
	EXPECT_TRUE(Logged(MoveWarning(Locked, "utx/" + Locked, 183)));
	for (const std::string& Line : LogLines())
		EXPECT_EQ(Line.find("Error deleting"), std::string::npos) << Line;
}

// A move that fails must not cost the file that was at the destination:
// the folder of the source is read-only for the user running the tool.
TEST_F(SafetyTest, AFailedMoveKeepsBothFiles)
{
	const std::string Name = CacheName("10");
	Put("cache/Top.uxx", Texture("Top"));
	Put("cache/sub/" + Name, Texture("New"));
	Put("cache/sub/utx/" + Name, Texture("Old"));
	std::string Launcher, Reason;
	if (!AsUnprivilegedUser(Launcher, Reason))
		GTEST_SKIP() << Reason;
	fs::permissions(Work / "cache/sub", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
		fs::perm_options::remove);
	if (UserCan(Launcher, "touch " + ShellQuote(Work / "cache/sub/probe")))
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
	EXPECT_TRUE(Logged(MoveWarning("sub/" + Name, "sub/utx/" + Name, 183)));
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

// A cache file's name cannot make a line of its own in the log: a grep for
// the result lines finds only the real ones.
TEST_F(SafetyTest, ANameCannotForgeALogLine)
{
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: Windows names cannot hold a line end";
	const std::string Forged = "nl\nEXACT MATCH fake=Evil.u <cache.ini> .uxx";
	Put("cache/" + Forged, Texture("Evil"));
	Put("cache/" + CacheName("10"), Texture("Walls"));
	WriteCacheIni(Work / "cache", {{CacheKey("10"), "Walls.utx"}});
	const FToolRun Run = Sort("cache", "../cache");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	std::vector<std::string> Exact;
	int Shown = 0;
	for (const std::string& Line : LogLines())
	{
		if (Line.rfind("Log: EXACT MATCH", 0) == 0)
			Exact.push_back(Line);
		EXPECT_NE(Line.rfind("EXACT MATCH", 0), 0u) << Line;
		Shown += Line.find("nl\\x0AEXACT MATCH fake=Evil.u <cache.ini> .uxx") != std::string::npos;
	}
	EXPECT_EQ(Exact, (std::vector<std::string>{"Log: EXACT MATCH " + InCache(CacheName("10")) + "=Walls.utx <cache.ini> ( Walls)"}));
	EXPECT_GE(Shown, 1);
	std::istringstream Out(Run.Stdout);
	for (std::string Line; std::getline(Out, Line);)
		EXPECT_NE(Line.rfind("EXACT MATCH", 0), 0u) << Line;
	EXPECT_TRUE(IsFile("cache/utx/" + Forged));
}

// A name that is not UTF-8 has no exact 16-bit form; its '?' form is the
// name of another file. It is passed over with a warning, and the other
// file is read, described and moved once, as itself.
TEST_F(SafetyTest, ANameThatIsNotUtf8IsPassedOverNotTakenForAnother)
{
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: Windows names are UTF-16";
	Put("cache/\xFF.uxx", Texture("Odd"));
	Put("cache/?.uxx", Texture("Other"));
	Put("cache/sub/\xFE\xFF", Texture("Folderless"));
	const FToolRun Run = Sort("cache", "../cache");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	const std::vector<std::string> Lines = LogLines();
	const std::string Warning = "Warning: Skipping '" + InCache("\\xFF.uxx") + "': its name is not valid UTF-8 (each byte that does not fit is shown as \\xNN), so it cannot be opened by its name";
	EXPECT_EQ(std::count(Lines.begin(), Lines.end(), Warning), 1) << Run.Stdout;
	EXPECT_TRUE(Logged("Log: Found 1 cache files to process..."));
	EXPECT_EQ(std::count_if(Lines.begin(), Lines.end(), [](const std::string& Line) { return Line.rfind("Log: " + InCache("?.uxx") + " is unknown", 0) == 0; }), 1);
	EXPECT_TRUE(IsFile("cache/\xFF.uxx"));
	EXPECT_TRUE(IsFile("cache/utx/?.uxx"));
	EXPECT_NE(Run.Stdout.find("Skipping '" + InCache("\\xFF.uxx") + "'"), std::string::npos) << Run.Stdout;
}

// A cache file the user may not read is reported with the system's reason
// and stays where it is.
TEST_F(SafetyTest, AnUnreadableCacheFileSaysWhy)
{
	Put("cache/" + CacheName("10"), Texture("Walls"));
	Put("cache/" + CacheName("20"), Texture("Shut"));
	std::string Launcher, Reason;
	if (!AsUnprivilegedUser(Launcher, Reason))
		GTEST_SKIP() << Reason;
	fs::permissions(Work / ("cache/" + CacheName("20")), fs::perms::none);
	if (UserCan(Launcher, "cat " + ShellQuote(Work / ("cache/" + CacheName("20")))))
		GTEST_SKIP() << "SKIPPED: the file stays readable for the user running the tool";
	const FToolRun Run = Sort("cache", "../cache", Launcher);
	fs::permissions(Work / ("cache/" + CacheName("20")), fs::perms::owner_all, fs::perm_options::add);
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	EXPECT_TRUE(Logged("Log: ERROR LOADING " + CacheName("20") + ": File couldn't be read. Permission denied")) << Run.Stdout;
	EXPECT_TRUE(IsFile("cache/" + CacheName("20")));
	EXPECT_TRUE(IsFile("cache/utx/" + CacheName("10")));
}

// A path longer than the system takes is refused: cut, it would name the
// cache's parent here.
TEST_F(SafetyTest, AnOverLongFolderPathIsRefused)
{
	Put("cache/Top.uxx", Texture("Top"));
	Put("cache/sub/Inner.uxx", Texture("Inner"));
	const std::string Path = "../cache/sub/.." + std::string(ToolMaxPath() - 17, '/') + "sub";
	const FToolRun Run = Sort("cache", ShellQuote(Path));
	EXPECT_EQ(Run.ExitCode, 1) << Run.Stdout << Run.Stderr;
	const std::string Error = "ERROR: The folder path is too long (" + std::to_string(Path.size()) + " characters, at most " + std::to_string(ToolMaxPath()) + "): nothing was sorted";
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
	EXPECT_TRUE(Logged("Warning: Error moving file '../Menu" + ToolSeparator() + ToolPath("Bayou/Deep.uxx") + "' to '../Menu" + ToolSeparator() + ToolPath("Bayou/u/Deep.uxx") + "' " + ToolErrorNumber(3, "No such file or directory")));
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

// The kind folder swapped for a link out of the cache, over and over, while
// the files move into it: the folder was opened once, so nothing leaves the
// cache; a move that meets the folder under another name fails with its
// warning, and the summary counts exactly the files that are in it.
TEST_F(SafetyTest, AKindFolderSwappedForALinkDuringTheSortLeadsNothingOut)
{
	std::string Reason;
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: Windows holds the folders a run works in, which the host's rename under Wine does not know";
	if (!FFolderSwap::Supported(Reason))
		GTEST_SKIP() << Reason;
	const int Files = 3000, Rounds = 2;
	std::vector<FBytes> Packages;
	for (int i = 0; i < Files; i++)
		Packages.push_back(Build(Texture("T" + std::to_string(i))));
	long Swaps = 0, Refused = 0;
	for (int Round = 0; Round < Rounds; Round++)
	{
		SCOPED_TRACE("round " + std::to_string(Round));
		fs::remove_all(Work / "cache");
		fs::remove_all(Work / "outside");
		for (int i = 0; i < Files; i++)
		{
			char Name[64];
			std::snprintf(Name, sizeof(Name), "cache/%08X%024d.uxx", i, Round);
			fs::create_directories(Work / "cache");
			WriteFile(Work / Name, Packages[i]);
		}
		fs::create_directories(Work / "cache/utx");
		Put("outside/Keep.uxx", Texture("Keep"));
		PutLink("cache/utxlink", "../outside");
		const FHashes Before = HashTree(Work.Path());
		FToolRun Run;
		{
			FFolderSwap Swap(Work / "cache/utx", Work / "cache/utxlink", 20);
			Run = RunTool(RunFolder, "../cache");
			Swaps += Swap.Swaps();
		}
		EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
		ExpectNothingLost(Before, HashTree(Work.Path()), "cache");
		EXPECT_TRUE(IsLink("cache/utxlink") && fs::is_directory(fs::symlink_status(Work / "cache/utx")));
		int Sorted = 0;
		for (const auto& Entry : fs::directory_iterator(Work / "cache/utx"))
			Sorted += Entry.is_regular_file();
		int Warnings = 0;
		for (const std::string& Line : LogLines())
			Warnings += Line.rfind("Warning: Error moving file '", 0) == 0;
		EXPECT_EQ(Sorted + Warnings, Files);
		EXPECT_NE(Run.Stdout.find("Summary: " + std::to_string(Sorted) + " moved, " + std::to_string(Files - Sorted) + " left in place"), std::string::npos) << Run.Stdout;
		Refused += Warnings;
	}
	std::cout << "[          ] " << Swaps << " swaps, " << Refused << " moves refused\n";
}

namespace
{
	// Whether Text (console output) has a line that matches Pattern.
	bool HasLineMatching(const std::string& Text, const std::string& Pattern)
	{
		std::istringstream Lines(Text);
		const std::regex Expression(Pattern);
		for (std::string Line; std::getline(Lines, Line);)
		{
			if (!Line.empty() && Line.back() == '\r')
				Line.pop_back();
			if (std::regex_match(Line, Expression))
				return true;
		}
		return false;
	}

	// Text as a regular expression that matches only itself.
	std::string Literally(const std::string& Text)
	{
		static const std::regex Special(R"([.^$|()\[\]{}*+?\\])");
		return std::regex_replace(Text, Special, R"(\$&)");
	}

	size_t CountOf(const std::vector<std::string>& Lines, const std::string& Line)
	{
		return (size_t)std::count(Lines.begin(), Lines.end(), Line);
	}
}

// Links inside the cache are passed over: a link to the file's own sorted
// copy, to a copy of the same bytes outside, or to a file nobody sorted.
// Followed, the first two compared the file with itself (or with its twin)
// and left only the link. Twice, as a user would run it.
TEST_F(SafetyTest, LinkedCacheFilesArePassedOver)
{
	if (UnderWine())
		GTEST_SKIP() << WineFollowsLinks;
	const std::string Own = CacheName("10"), Twin = CacheName("20"), Away = CacheName("30"), Plain = CacheName("40");
	Put("cache/utx/" + Own, Texture("Own"));
	PutLink("cache/" + Own, "utx/" + Own);
	Put("outside/" + Twin, Texture("Twin"));
	Put("cache/utx/" + Twin, Texture("Twin"));
	PutLink("cache/" + Twin, "../outside/" + Twin);
	Put("outside/" + Away, Texture("Away"));
	PutLink("cache/" + Away, "../outside/" + Away);
	Put("cache/" + Plain, Texture("Plain"));

	for (int Round = 1; Round <= 2; Round++)
	{
		const FToolRun Run = Sort("cache", "../cache");
		EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
		for (const std::string& Name : {Own, Twin, Away})
		{
			const std::string Warning = "Skipping linked file '" + InCache(Name) + "'";
			EXPECT_EQ(CountOf(LogLines(), "Warning: " + Warning), 1u) << "round " << Round << ": " << Name;
			EXPECT_NE(Run.Stdout.find(Warning + "\n"), std::string::npos) << "round " << Round << ": " << Run.Stdout;
			EXPECT_TRUE(IsLink("cache/" + Name)) << "round " << Round << ": the link stays where it was";
		}
		EXPECT_TRUE(IsFile("cache/utx/" + Own) && IsFile("cache/utx/" + Twin)) << "round " << Round;
		EXPECT_FALSE(Has("cache/utx/" + Away)) << "round " << Round;
		EXPECT_TRUE(IsFile("cache/utx/" + Plain)) << "round " << Round;
		EXPECT_TRUE(Logged("Log: Found 3 cache files to process...")) << "round " << Round;
	}
}

// A second name of the sorted file itself (a hard link) is no duplicate
// of other bytes that may go: the file is one, and both names stay.
TEST_F(SafetyTest, AHardLinkToItsSortedCopyKeepsBothNames)
{
	const std::string Name = CacheName("10");
	Put("cache/utx/" + Name, Texture("Own"));
	fs::create_hard_link(Work / ("cache/utx/" + Name), Work / ("cache/" + Name));
	for (int Round = 1; Round <= 2; Round++)
	{
		const FToolRun Run = Sort("cache", "../cache");
		EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
		EXPECT_TRUE(IsFile("cache/" + Name) && IsFile("cache/utx/" + Name)) << "round " << Round;
		// Wine renames through the host, whose rename takes two names of one
		// file for done and says nothing; the names stay all the same.
		if (!UnderWine())
		{
			EXPECT_TRUE(Logged(MoveWarning(Name, "utx/" + Name, 183))) << "round " << Round;
		}
	}
}

// The folder named may itself be a link: only the links inside it are
// passed over.
TEST_F(SafetyTest, TheNamedFolderMayBeALink)
{
	const std::string Plain = CacheName("10");
	Put("cache/" + Plain, Texture("Plain"));
	PutLink("named", "cache");
	const FToolRun Run = Sort("cache", "../named");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	EXPECT_TRUE(IsFile("cache/utx/" + Plain));
	EXPECT_TRUE(IsLink("named"));
	EXPECT_EQ(Run.Stdout.find("Skipping"), std::string::npos) << Run.Stdout;
}

// A kind folder that is a link is never moved into: not one that leads out
// of the cache, not one in a sub-folder, not one that leads back to the
// folder the file lies in. The move fails with its warning.
TEST_F(SafetyTest, ALinkedKindFolderIsNeverMovedInto)
{
	if (UnderWine())
		GTEST_SKIP() << WineFollowsLinks;
	const std::string Top = CacheName("10"), Inner = CacheName("20"), Loop = CacheName("30");
	Put("elsewhere/Keep.uxx", Texture("Keep"));
	PutLink("cache/utx", "../elsewhere");
	Put("cache/" + Top, Texture("Top"));
	PutLink("cache/sub/utx", "../../elsewhere");
	Put("cache/sub/" + Inner, Texture("Inner"));
	PutLink("cache/uax", ".");
	Put("cache/" + Loop, MakeObjectPackage("Engine", "Sound", {"Loop"}));

	const FToolRun Run = Sort("cache", "../cache");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	EXPECT_TRUE(IsFile("cache/" + Top) && IsFile("cache/sub/" + Inner) && IsFile("cache/" + Loop));
	EXPECT_TRUE(IsLink("cache/utx") && IsLink("cache/sub/utx") && IsLink("cache/uax"));
	EXPECT_TRUE(Logged("Warning: Skipping linked folder '" + InCache("utx") + "'"));
	EXPECT_TRUE(Logged("Warning: Skipping linked folder '" + InCache("uax") + "'"));
	EXPECT_TRUE(Logged(MoveWarning(Top, "utx/" + Top, 5)));
	EXPECT_TRUE(Logged(MoveWarning("sub/" + Inner, "sub/utx/" + Inner, 5)));
	EXPECT_TRUE(Logged(MoveWarning(Loop, "uax/" + Loop, 5)));
}

// A linked sub-folder is not searched, and a linked file in a sub-folder
// is passed over: their files are not the cache's.
TEST_F(SafetyTest, ALinkedSubFolderIsNotSearched)
{
	if (UnderWine())
		GTEST_SKIP() << WineFollowsLinks;
	const std::string Outer = CacheName("10"), Plain = CacheName("20");
	Put("outside/" + Outer, Texture("Outer"));
	PutLink("cache/away", "../outside");
	PutLink("cache/sub/" + Outer, "../../outside/" + Outer);
	Put("cache/" + Plain, Texture("Plain"));

	const FToolRun Run = Sort("cache", "../cache");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	EXPECT_TRUE(Logged("Log: Found 1 cache files to process..."));
	EXPECT_TRUE(Logged("Warning: Skipping linked folder '" + InCache("away") + "'"));
	EXPECT_NE(Run.Stdout.find("Skipping linked folder '" + InCache("away") + "'\n"), std::string::npos) << Run.Stdout;
	EXPECT_TRUE(Logged("Warning: Skipping linked file '" + InCache("sub/" + Outer) + "'"));
	EXPECT_TRUE(IsFile("outside/" + Outer) && IsLink("cache/sub/" + Outer));
	EXPECT_FALSE(Has("outside/utx"));
	EXPECT_TRUE(IsFile("cache/utx/" + Plain));
}

// The names found are only in the log: a run that cannot make it says so
// and sorts nothing, with exit code 1.
TEST_F(SafetyTest, NoLogFileNoSort)
{
	const struct
	{
		const char* What;
		bool Unprivileged;
		std::string Error;
	} Cases[] = {
		{"Vellimor.log is a folder", false, Literally("ERROR: The log file Vellimor.log in the current folder is a folder: nothing was sorted")},
		{"the run's folder is read-only", true,
			Literally("ERROR: The log file Vellimor.log cannot be written in the current folder: ") + ".+" + Literally(" (5): nothing was sorted")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		fs::remove_all(Work / "cache");
		fs::remove_all(RunFolder);
		fs::create_directories(RunFolder);
		Put("cache/" + CacheName("10"), Texture("Top"));
		Put("cache/sub/" + CacheName("20"), Texture("Inner"));
		std::string Launcher, Reason;
		if (!Case.Unprivileged)
			fs::create_directory(RunFolder + "/Vellimor.log");
		else
		{
			if (!AsUnprivilegedUser(Launcher, Reason))
			{
				std::cout << "note: " << Case.What << ": " << Reason << "\n";
				continue;
			}
			fs::permissions(RunFolder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
			if (UserCan(Launcher, "touch " + ShellQuote(RunFolder + "/probe")))
			{
				std::cout << "note: " << Case.What << ": SKIPPED: the folder stays writable for the user running the tool\n";
				continue;
			}
		}
		const FToolRun Run = SortChangingNothing("../cache", Launcher);
		fs::permissions(RunFolder, fs::perms::owner_all, fs::perm_options::add);
		EXPECT_EQ(Run.ExitCode, 1) << Run.Stdout << Run.Stderr;
		EXPECT_TRUE(HasLineMatching(Run.Stdout, Case.Error)) << Run.Stdout;
		EXPECT_EQ(Run.Stdout.find("Found "), std::string::npos) << Run.Stdout;
		EXPECT_FALSE(IsFile("run/Vellimor.log"));
	}
}

// The log replaces its file. Only a plain file with one name that begins as
// every log of the program does is replaced: an empty one (a run that ended
// before its first lines reached the disk) and one cut short too. A second
// name of another file, a FIFO or another file is refused before anything
// changes, with the reason.
TEST_F(SafetyTest, OnlyAnEarlierLogIsReplaced)
{
	const std::string Earlier = "Log: Log file open, 12/21/26 10:00:00\nInit: Name subsystem initialized\n";
	const struct
	{
		const char* What;
		std::function<void(const std::string& Log)> Make;
		const char* Refusal; // null: replaced
	} Cases[] = {
		{"a second name of a precious file", [&](const std::string& Log) { fs::create_hard_link(Work / "precious/thesis.txt", Log); },
			"has other names (hard links) that share its content, which is left as it is"},
		{"a FIFO", [](const std::string& Log) { ASSERT_EQ(mkfifo(Log.c_str(), 0644), 0); }, "is not a plain file, which is left as it is"},
		{"another file", [](const std::string& Log) { std::ofstream(Log, std::ios::binary) << "Notes: Log file open is what I wrote\n"; },
			"is not a log of this program, which is left as it is"},
		{"another file that starts like a log line", [](const std::string& Log) { std::ofstream(Log, std::ios::binary) << "Log: my notes\n"; },
			"is not a log of this program, which is left as it is"},
		{"an earlier log", [&](const std::string& Log) { std::ofstream(Log, std::ios::binary) << Earlier << "Exit: Exiting.\n"; }, nullptr},
		{"an earlier log cut short", [&](const std::string& Log) { std::ofstream(Log, std::ios::binary) << Earlier.substr(0, 50); }, nullptr},
		{"an empty file", [](const std::string& Log) { std::ofstream(Log, std::ios::binary).flush(); }, nullptr},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		if (std::getenv("VELLIMOR_WINE") && std::string(Case.What) == "a FIFO")
		{
			std::cout << "note: SKIPPED: Wine opens a FIFO as the host does, which waits for a writer\n";
			continue;
		}
		fs::remove_all(Work / "cache");
		fs::remove_all(Work / "precious");
		fs::remove_all(RunFolder);
		fs::create_directories(RunFolder);
		Put("cache/" + CacheName("10"), Texture("Top"));
		PutBytes("precious/thesis.txt", "four years of work\n");
		Case.Make(RunFolder + "/Vellimor.log");
		if (Case.Refusal)
		{
			const FHashes Before = HashTree(Work.Path());
			const FToolRun Run = RunTool(RunFolder, "../cache", "", true);
			EXPECT_EQ(HashTree(Work.Path()), Before) << "a file was moved or changed";
			EXPECT_EQ(Run.ExitCode, 1) << Run.Stdout << Run.Stderr;
			EXPECT_NE(Run.Stdout.find("ERROR: The log file Vellimor.log in the current folder " + std::string(Case.Refusal) + ": nothing was sorted\n"), std::string::npos)
				<< Run.Stdout;
			EXPECT_EQ(Run.Stdout.find("Found "), std::string::npos) << Run.Stdout;
			continue;
		}
		const FToolRun Run = RunTool(RunFolder, "../cache", "", true);
		EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
		const std::vector<std::string> Lines = LogLines();
		ASSERT_FALSE(Lines.empty());
		EXPECT_EQ(Lines.front().rfind("Log: Log file open, ", 0), 0u) << Lines.front();
		EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "Init: Name subsystem initialized"), 1) << "the earlier log is replaced, not appended to";
	}
}

// The name Vellimor.log swapped, during the run's look at it, between an
// earlier log and a second name of a precious file: the precious file keeps
// its content, whichever the run found and whenever the swap came.
TEST_F(SafetyTest, ALogSwappedForASecondNameOfAnotherFileLeavesThatFileWhole)
{
	if (std::getenv("VELLIMOR_WINE"))
		GTEST_SKIP() << "SKIPPED: the swap is the host's rename, which Wine's view of the folder does not follow in step";
	Put("cache/" + CacheName("10"), Texture("Top"));
	PutBytes("precious/thesis.txt", "four years of work\n");
	PutBytes("run/earlier.log", "Log: Log file open, 12/21/26 10:00:00\n");
	fs::create_hard_link(Work / "precious/thesis.txt", RunFolder + "/Vellimor.log");
	const std::string Log = RunFolder + "/Vellimor.log", Other = RunFolder + "/earlier.log";
	std::atomic<bool> Stop(false);
	std::thread Swapper([&] {
		while (!Stop)
			renameat2(AT_FDCWD, Log.c_str(), AT_FDCWD, Other.c_str(), RENAME_EXCHANGE);
	});
	const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(3);
	int Runs = 0;
	while (std::chrono::steady_clock::now() < End && ReadText(Work / "precious/thesis.txt") == "four years of work\n")
	{
		// Ended as soon as the log is there: the look at the log is all
		// that matters, and each run is short.
		RunTool(RunFolder, "../cache", "TERM", true);
		Runs++;
	}
	Stop = true;
	Swapper.join();
	EXPECT_EQ(ReadText(Work / "precious/thesis.txt"), "four years of work\n") << "after " << Runs << " runs";
}

// A folder argument that is not there, or not a folder, is an error: exit
// code 1 and nothing made anywhere. An existing folder without cache files
// is no failure (CacheTests).
TEST_F(SafetyTest, AFolderThatIsNoFolderIsRefused)
{
	Put("cache/" + CacheName("10"), Texture("Top"));
	PutLink("dangling", "nowhere");
	const struct
	{
		std::string Argument;
		std::string Error;
	} Cases[] = {
		{"../no/such/folder", "ERROR: The folder ../no/such/folder does not exist: nothing was sorted"},
		{"../cache/" + CacheName("10"), "ERROR: ../cache/" + CacheName("10") + " is not a folder: nothing was sorted"},
		{"../dangling", "ERROR: The folder ../dangling does not exist: nothing was sorted"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Argument);
		const FToolRun Run = SortChangingNothing(ShellQuote(Case.Argument));
		EXPECT_EQ(Run.ExitCode, 1) << Run.Stdout << Run.Stderr;
		EXPECT_NE(Run.Stdout.find(Case.Error + "\n"), std::string::npos) << Run.Stdout;
		EXPECT_EQ(CountOf(LogLines(), "Log: " + Case.Error), 1u);
		EXPECT_TRUE(Logged("Exit: Exiting."));
	}
}

// A cache.ini that is there but cannot be read would leave every file
// unnamed: the run stops before it changes anything.
TEST_F(SafetyTest, AnUnreadableCacheIniStopsTheRun)
{
	const struct
	{
		const char* What;
		bool Unprivileged, Linked;
		std::string Reason;
	} Cases[] = {
		{"cache.ini is a folder", false, false, Literally("it is a folder")},
		{"cache.ini cannot be read by the user", true, false, Literally(ToolReason("Access is denied.", "Permission denied"))},
		// The names of another folder's cache.ini are not lent to these files.
		{"cache.ini is a link", false, true, Literally("it is no plain file")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		fs::remove_all(Work / "cache");
		Put("cache/" + CacheName("10"), Texture("Top"));
		std::string Launcher, Reason;
		if (Case.Linked)
		{
			if (std::getenv("VELLIMOR_WINE"))
			{
				std::cout << "note: " << Case.What << ": SKIPPED: Wine shows the host's links as the files they lead to\n";
				continue;
			}
			fs::create_directories(Work / "elsewhere");
			WriteCacheIni(Work / "elsewhere", {{CacheKey("10"), "Walls.utx"}});
			fs::create_symlink("../elsewhere/cache.ini", Work / "cache/cache.ini");
		}
		else if (!Case.Unprivileged)
			fs::create_directories(Work / "cache/cache.ini");
		else
		{
			WriteCacheIni(Work / "cache", {{CacheKey("10"), "Walls.utx"}});
			if (!AsUnprivilegedUser(Launcher, Reason))
			{
				std::cout << "note: " << Case.What << ": " << Reason << "\n";
				continue;
			}
			fs::permissions(Work / "cache/cache.ini", fs::perms::none);
			if (UserCan(Launcher, "cat " + ShellQuote(Work / "cache/cache.ini")))
			{
				std::cout << "note: " << Case.What << ": SKIPPED: the file stays readable for the user running the tool\n";
				continue;
			}
		}
		const FToolRun Run = SortChangingNothing("../cache", Launcher);
		if (Case.Unprivileged)
			fs::permissions(Work / "cache/cache.ini", fs::perms::owner_all, fs::perm_options::add);
		EXPECT_EQ(Run.ExitCode, 1) << Run.Stdout << Run.Stderr;
		const std::string Error = Literally("ERROR: " + InCache("cache.ini") + " cannot be read: ") + Case.Reason + Literally(": nothing was sorted");
		EXPECT_TRUE(HasLineMatching(Run.Stdout, Error)) << Run.Stdout;
		const std::vector<std::string> Lines = LogLines();
		EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(), [&](const std::string& Line) { return std::regex_match(Line, std::regex("Log: " + Error)); }));
	}
}

// A sub-folder that cannot be listed is reported and left as it is; the
// rest of the cache is sorted.
TEST_F(SafetyTest, AnUnlistableSubFolderIsReported)
{
	const std::string Top = CacheName("10"), Inner = CacheName("20");
	Put("cache/" + Top, Texture("Top"));
	Put("cache/locked/" + Inner, Texture("Inner"));
	std::string Launcher, Reason;
	if (!AsUnprivilegedUser(Launcher, Reason))
		GTEST_SKIP() << Reason;
	fs::permissions(Work / "cache/locked", fs::perms::none);
	if (UserCan(Launcher, "ls " + ShellQuote(Work / "cache/locked")))
	{
		fs::permissions(Work / "cache/locked", fs::perms::owner_all);
		GTEST_SKIP() << "SKIPPED: the folder stays readable for the user running the tool";
	}
	const FToolRun Run = RunTool(RunFolder, "../cache", "", true, Launcher);
	fs::permissions(Work / "cache/locked", fs::perms::owner_all);
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	const std::string Warning = "Skipping folder '" + InCache("locked") + "', which cannot be listed: " + ToolReason("Access is denied.", "Permission denied") + " (5)";
	EXPECT_TRUE(Logged("Warning: " + Warning));
	EXPECT_NE(Run.Stdout.find(Warning + "\n"), std::string::npos) << Run.Stdout;
	EXPECT_TRUE(IsFile("cache/utx/" + Top));
	EXPECT_TRUE(IsFile("cache/locked/" + Inner));
}

namespace
{
	// A fresh tmpfs of Size (mount's notation) mounted on a folder: another
	// file system without a link, or a small one; unmounted again with
	// whatever it holds.
	class FScratchVolume
	{
	public:
		FScratchVolume(const std::string& InFolder, const std::string& Size) : Folder(InFolder)
		{
			fs::create_directories(Folder);
			if (!Shell("test \"$(id -u)\" -eq 0"))
				Reason = "SKIPPED: mounting a tmpfs needs root";
			else if (!Shell("mount -t tmpfs -o size=" + Size + " vellimor-test " + ShellQuote(Folder) + " 2>/dev/null"))
				Reason = "SKIPPED: no tmpfs could be mounted";
			else
				bMounted = true;
		}
		~FScratchVolume()
		{
			if (bMounted)
				Shell("umount -l " + ShellQuote(Folder));
		}
		bool Mounted() const { return bMounted; }
		const std::string& SkipReason() const { return Reason; }

	private:
		std::string Folder;
		std::string Reason;
		bool bMounted = false;
	};

	// A copy's temporary name, or anything else that looks like one.
	bool IsCopyName(const std::string& Name)
	{
		return std::regex_search(Name, std::regex(R"(\.tmp$)"));
	}
}

// An ending request during a move to another file system is acted on
// between two chunks of the copy: the copy under its temporary name goes,
// the file stays where it was, and the run ends as on every ending
// request.
TEST_F(SafetyTest, TerminationDuringAMoveToAnotherVolume)
{
	const std::string Big = CacheName("10");
	// The package itself is small; what follows it makes the copy long.
	Put("cache/" + Big, Texture("Big"));
	fs::resize_file(Work / ("cache/" + Big), 1024ull << 20);
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: Wine ends the process at once on SIGTERM; Windows has no such signal";
	FScratchVolume Volume(Work / "cache/utx", "2g");
	if (!Volume.Mounted())
		GTEST_SKIP() << Volume.SkipReason();

	const FHashes Before = HashTree(Work.Path());
	const std::string Out = RunFolder + "/out";
	// The request is sent once the copy's temporary file is there.
	const std::string Script = "cd " + ShellQuote(RunFolder) + " || exit 99\n"
		"env --default-signal " + ShellQuote(ToolBinary()) + " ../cache >" + ShellQuote(Out) + " 2>&1 &\n"
		"PID=$!\nSEEN=0\n"
		"for i in $(seq 20000); do NAME=$(ls -a ../cache/utx | grep '\\.tmp$') && { SEEN=1; break; }; kill -0 $PID 2>/dev/null || break; sleep 0.002; done\n"
		"START=$(date +%s%N)\nkill -TERM $PID\nwait $PID\nCODE=$?\nEND=$(date +%s%N)\n"
		"echo \"$SEEN $CODE $(( (END - START) / 1000000 )) $NAME\" >" + ShellQuote(RunFolder + "/result") + "\n";
	ASSERT_TRUE(Shell("bash -c " + ShellQuote(Script)));
	std::istringstream Result(ReadText(RunFolder + "/result"));
	int Seen = 0, Code = -1, Milliseconds = -1;
	std::string CopyName;
	Result >> Seen >> Code >> Milliseconds >> CopyName;
	const FHashes After = HashTree(Work.Path());
	ExpectNothingLost(Before, After, "cache");
	for (const auto& Entry : After)
		EXPECT_FALSE(IsCopyName(fs::path(Entry.first).filename().string())) << "a temporary copy was left: " << Entry.first;
	if (!Seen)
	{
		std::cout << "note: the copy was over before the request could come; a larger file would show more\n";
		return;
	}
	EXPECT_TRUE(std::regex_match(CopyName, std::regex(R"(\.vr[0-9a-f]{8}\.tmp)"))) << "the copy's temporary name: " << CopyName;
	EXPECT_EQ(Code, 128 + 15);
	EXPECT_GE(Milliseconds, 0);
	EXPECT_LT(Milliseconds, 1000) << "the copy went on after the request";
	EXPECT_TRUE(IsFile("cache/" + Big));
	EXPECT_FALSE(Has("cache/utx/" + Big)) << "the move went on after the request";
	const std::vector<std::string> Lines = LogLines();
	ASSERT_FALSE(Lines.empty());
	EXPECT_EQ(Lines.back(), "Log: appRequestExit(0)") << "the run ends as on every ending request, without a word on the move";
}

// A log that can no longer be written stops the run: every file that was
// moved has its line in the log, and the rest stay where they were.
TEST_F(SafetyTest, ALogThatFillsUpStopsTheRunBeforeTheNextMove)
{
	const int Files = 120;
	for (int i = 0; i < Files; i++)
	{
		char Lead[3];
		std::snprintf(Lead, sizeof(Lead), "%02X", i);
		Put("cache/" + CacheName(Lead), Texture("T" + std::to_string(i)));
	}
	// One page: the start-up lines fit, not every result line.
	FScratchVolume Volume(RunFolder, "4k");
	if (!Volume.Mounted())
		GTEST_SKIP() << Volume.SkipReason();

	const FToolRun Run = Sort("cache", "../cache");
	EXPECT_EQ(Run.ExitCode, 1) << Run.Stdout << Run.Stderr;
	EXPECT_NE(Run.Stdout.find("Write to file failed"), std::string::npos) << Run.Stdout;
	const std::string Log = ReadText(RunFolder + "/Vellimor.log");
	int Moved = 0;
	for (const auto& Entry : fs::directory_iterator(Work / "cache/utx"))
	{
		Moved++;
		EXPECT_NE(Log.find(InCache(Entry.path().filename().string()) + " is unknown"), std::string::npos)
			<< "moved without its line in the log: " << Entry.path().filename();
	}
	EXPECT_GT(Moved, 0) << "the log should have held some lines";
	EXPECT_LT(Moved, Files) << "the log should have filled up before the last move";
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
