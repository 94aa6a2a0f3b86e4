// The reasons the programs give in the system's own words, end to end on
// the real binaries: a read-only file system, a folder the user may not
// write, a full disk. The file systems are mounted in a mount namespace of
// the run's own (unshare), so they go with it; where the machine allows no
// mount, or the programs run under Wine, the tests skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "CacheFixtures.h"
#include "TestEnvironment.h"
#include "ToolRun.h"

using namespace PackageWriter;
using namespace CacheFixtures;
namespace fs = std::filesystem;

namespace
{
	bool Shell(const std::string& Command)
	{
		return std::system((Command + " >/dev/null 2>&1").c_str()) == 0;
	}

	class SystemReasonTest : public ::testing::Test
	{
	protected:
		FTempFolder Work;
		const std::string Cache = Work / "cache";

		void SetUp() override
		{
			if (std::getenv("VELLIMOR_WINE"))
				GTEST_SKIP() << "SKIPPED: the reasons of a Linux file system need the Linux programs";
			fs::create_directories(Work / "run");
			fs::create_directories(Work / "game");
			fs::create_directories(Cache);
			WritePackage(Cache + "/" + CacheName("2A"), MakeObjectPackage("Engine", "Texture", { "Plate" }, 69, 2));
			WriteCacheIni(Cache, { { CacheKey("2A"), "Walls.utx" } });
			Before = FolderTree(Cache);
		}

		// Whether this machine lets a run mount file systems of its own.
		bool CanMount(std::string& Reason)
		{
			const std::string Probe = Work / "probe";
			fs::create_directories(Probe);
			const bool Can = Shell("unshare -m sh -c " + ShellQuote("mount -t tmpfs -o size=16k tmpfs " + ShellQuote(Probe)));
			fs::remove(Probe);
			if (!Can)
				Reason = "SKIPPED: no mount namespace with a tmpfs can be made here (unshare -m needs the rights of root)";
			return Can;
		}

		// Runs Program (shell text: the binary and its arguments) from the
		// work folder once Mounts (shell text) are in place, in a mount
		// namespace that ends with the run.
		FToolRun RunMounted(const std::string& Mounts, const std::string& Program)
		{
			return RunProgram("unshare", Work.Path(), "-m sh -c " + ShellQuote(Mounts + " && " + Program));
		}

		// A read-only view of Folder (relative to the work folder).
		static std::string ReadOnly(const std::string& Folder)
		{
			return "mount --bind " + Folder + " " + Folder + " && mount -o remount,ro,bind " + Folder + " " + Folder;
		}

		// Folder (relative) as a small file system that is full.
		static std::string Full(const std::string& Folder)
		{
			return "mount -t tmpfs -o size=16k tmpfs " + Folder + " && { head -c 1048576 /dev/zero >" + Folder + "/.filler 2>/dev/null; true; }";
		}

		void ExpectCacheUnchanged()
		{
			EXPECT_EQ(FolderTree(Cache), Before);
		}

		static std::string Restore(const std::string& Arguments)
		{
			return ShellQuote(RestoreBinary()) + " " + Arguments;
		}

		static std::string Sort(const std::string& Arguments)
		{
			return ShellQuote(ToolBinary()) + " " + Arguments;
		}

		const std::string CopyLine = "copy failed: " + CacheName("2A") + " -> Textures/Walls.utx [cache.ini] (";

	private:
		std::map<std::string, std::string> Before;
	};
}

// The sort run from a folder on a read-only file system says so, and sorts
// nothing.
TEST_F(SystemReasonTest, TheLogOnAReadOnlyFileSystem)
{
	std::string Reason;
	if (!CanMount(Reason))
		GTEST_SKIP() << Reason;
	const FToolRun Run = RunMounted(ReadOnly("run") + " && cd run", Sort("../cache"));
	EXPECT_EQ(Run.ExitCode, 1) << Run.Stdout << Run.Stderr;
	EXPECT_NE(Run.Stdout.find("ERROR: The log file Vellimor.log cannot be written in the current folder: Read-only file system (5): nothing was sorted\n"),
		std::string::npos) << Run.Stdout;
	ExpectCacheUnchanged();
}

// The log on a full disk stops the sort before anything moves.
TEST_F(SystemReasonTest, TheLogOnAFullDisk)
{
	std::string Reason;
	if (!CanMount(Reason))
		GTEST_SKIP() << Reason;
	const FToolRun Run = RunMounted(Full("run") + " && cd run", Sort("../cache"));
	EXPECT_EQ(Run.ExitCode, 1) << Run.Stdout << Run.Stderr;
	EXPECT_NE((Run.Stdout + Run.Stderr).find("Write to file failed: No space left on device (112)"), std::string::npos) << Run.Stdout << Run.Stderr;
	ExpectCacheUnchanged();
}

// A folder restore cannot make is named, with the reason: the user may not
// write into the game folder.
TEST_F(SystemReasonTest, AGameFolderTheUserMayNotWrite)
{
	std::string Launcher;
	if (Shell("test \"$(id -u)\" -eq 0"))
	{
		Launcher = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
		if (!Shell("command -v setpriv"))
			GTEST_SKIP() << "SKIPPED: runs as root and setpriv is missing to run the program as an unprivileged user";
		if (!Shell(Launcher + "test -x " + ShellQuote(RestoreBinary())))
			GTEST_SKIP() << "SKIPPED: the user 65534 cannot run " << RestoreBinary();
		// Everything readable, the game folder root's own.
		ASSERT_TRUE(Shell("chmod -R a+rX " + ShellQuote(Work.Path()) + " && chmod 755 " + ShellQuote(Work / "game")));
	}
	else
		fs::permissions(Work / "game", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
	if (Shell(Launcher + "mkdir " + ShellQuote(Work / "game/probe")))
	{
		fs::remove(Work / "game/probe");
		GTEST_SKIP() << "SKIPPED: the game folder stays writable for the user running the program";
	}
	const FToolRun Run = RunProgram("sh", Work.Path(), "-c " + ShellQuote(Launcher + Restore("cache game")));
	fs::permissions(Work / "game", fs::perms::owner_all);
	EXPECT_EQ(Run.ExitCode, 1) << Run.Stdout << Run.Stderr;
	EXPECT_NE(Run.Stdout.find(CopyLine + "the folder game/Textures could not be made: Permission denied)\n"), std::string::npos) << Run.Stdout;
	EXPECT_TRUE(FolderTree(Work / "game").empty());
	ExpectCacheUnchanged();
}

// ... and a game folder on a read-only file system.
TEST_F(SystemReasonTest, AGameFolderOnAReadOnlyFileSystem)
{
	std::string Reason;
	if (!CanMount(Reason))
		GTEST_SKIP() << Reason;
	const FToolRun Run = RunMounted(ReadOnly("game"), Restore("cache game"));
	EXPECT_EQ(Run.ExitCode, 1) << Run.Stdout << Run.Stderr;
	EXPECT_NE(Run.Stdout.find(CopyLine + "the folder game/Textures could not be made: Read-only file system)\n"), std::string::npos) << Run.Stdout;
	EXPECT_TRUE(FolderTree(Work / "game").empty());
	ExpectCacheUnchanged();
}

// A copy onto a full disk says the disk is full, in the system's words
// too, and leaves nothing behind in the folder.
TEST_F(SystemReasonTest, ACopyOntoAFullDisk)
{
	std::string Reason;
	if (!CanMount(Reason))
		GTEST_SKIP() << Reason;
	fs::create_directories(Work / "game/Textures");
	// What the folder holds is looked at before the file system goes.
	const FToolRun Run = RunMounted(Full("game/Textures"), Restore("cache game") + "; echo \"exit $?\"; ls -A game/Textures");
	EXPECT_NE(Run.Stdout.find(CopyLine + "the disk is full: No space left on device)\n"), std::string::npos) << Run.Stdout;
	EXPECT_NE(Run.Stdout.find("\nexit 1\n.filler\n"), std::string::npos) << Run.Stdout;
	ExpectCacheUnchanged();
}
