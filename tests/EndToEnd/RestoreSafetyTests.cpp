// What vellimor-restore must never do to the files around it: write in
// the cache (whatever links or spellings lead there), replace a file that
// is not its own earlier report, copy anything but the file it read, lose
// a copy to a run beside it, or end a run with a half-written file. Every
// test takes the content hash of every file in the whole temporary tree
// before and after the run.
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
#include <nlohmann/json.hpp>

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

	std::string ReadText(const std::string& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
	}

	// Every file, folder and link under Root, by '/'-separated path: a file
	// by its content's hash, a link by where it leads (never followed). A
	// file of a gigabyte (made to be slow to copy) goes by its size and
	// last-write time, which a copy of it does not change.
	FHashes HashTree(const std::string& Root)
	{
		const uintmax_t Large = 256u << 20;
		FHashes Hashes;
		for (const auto& Entry : fs::recursive_directory_iterator(Root))
		{
			const std::string Relative = fs::relative(Entry.path(), Root).generic_string();
			if (Entry.is_symlink())
				Hashes[Relative] = "<link to " + fs::read_symlink(Entry.path()).generic_string() + ">";
			else if (Entry.is_directory())
				Hashes[Relative] = "<dir>";
			else if (Entry.file_size() > Large)
				Hashes[Relative] = "<" + std::to_string(Entry.file_size()) + " bytes, written " + std::to_string(Entry.last_write_time().time_since_epoch().count()) + ">";
			else
				Hashes[Relative] = ContentHash(ReadText(Entry.path().string()));
		}
		return Hashes;
	}

	// What After holds that Before does not, and what changed or went.
	std::string TreeChanges(const FHashes& Before, const FHashes& After)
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

	bool UnderWine()
	{
		return std::getenv("VELLIMOR_WINE") != nullptr;
	}

	bool Shell(const std::string& Command)
	{
		return std::system(Command.c_str()) == 0;
	}

	// A cache.ini in UTF-16 with its byte-order mark, for names that 8 bits
	// cannot carry (Value holds UTF-16 code units, lone surrogates too).
	void WriteWideCacheIni(const std::string& Folder, const std::vector<std::pair<std::string, std::u16string>>& Entries)
	{
		std::u16string Text = u"\xFEFF[Cache]\r\n";
		for (const auto& Entry : Entries)
			Text += std::u16string(Entry.first.begin(), Entry.first.end()) + u"=" + Entry.second + u"\r\n";
		std::string Bytes;
		for (char16_t C : Text)
		{
			Bytes += (char)(C & 0xFF);
			Bytes += (char)(C >> 8);
		}
		std::ofstream(Folder + "/cache.ini", std::ios::binary) << Bytes;
	}

	class RestoreSafetyTest : public ::testing::Test
	{
	protected:
		FTempFolder Work;
		std::string Cache = Work / "cache";
		std::string Game = Work / "game";

		void SetUp() override
		{
			if (RestoreBinary().empty())
				GTEST_SKIP() << "VELLIMOR_BIN is not set";
			fs::create_directories(Cache);
			fs::create_directories(Game);
		}
		void Put(const std::string& Relative, const FPackageDesc& Desc)
		{
			fs::create_directories(fs::path(Work / Relative).parent_path());
			WritePackage(Work / Relative, Desc);
		}
		void PutText(const std::string& Relative, const std::string& Text)
		{
			fs::create_directories(fs::path(Work / Relative).parent_path());
			std::ofstream(Work / Relative, std::ios::binary) << Text;
		}
		// Symbolic links need rights that a Windows user may lack; under
		// Wine they are followed without a word.
		void Link(const std::string& Target, const std::string& Relative)
		{
			fs::create_directories(fs::path(Work / Relative).parent_path());
			fs::create_symlink(Target, Work / Relative);
		}
		// A texture package named Name.utx by cache.ini, under a cache name;
		// its GUID is its own, made from Lead.
		void PutNamedTexture(const std::string& Lead, const std::string& Name)
		{
			Put("cache/" + CacheName(Lead), MakeObjectPackage("Engine", "Texture", {Name}, 69, 0x100 + (uint32_t)std::stoul(Lead, nullptr, 16)));
		}
		FToolRun Restore(const std::string& Arguments)
		{
			if (!Setpriv.empty())
				return RunProgram("setpriv", Work.Path(), Setpriv + ShellQuote(RestoreBinary()) + " " + Arguments);
			return RunProgram(RestoreBinary(), Work.Path(), Arguments);
		}
		// When the tests run as root: hands the whole tree to an
		// unprivileged user, as whom Restore runs from then on. False, with
		// the reason, when that is not possible. Call once the tree is made.
		bool AsUnprivilegedUser(std::string& Reason)
		{
			if (UnderWine())
			{
				Reason = "SKIPPED: a user without the rights needs the Linux program";
				return false;
			}
			if (!Shell("test \"$(id -u)\" -eq 0"))
				return true;
			const std::string Options = "--reuid=65534 --regid=65534 --clear-groups ";
			if (!Shell("command -v setpriv >/dev/null 2>&1"))
				Reason = "SKIPPED: runs as root and setpriv is missing to run the program as an unprivileged user";
			else if (!Shell("setpriv " + Options + "test -x " + ShellQuote(RestoreBinary())))
				Reason = "SKIPPED: the user 65534 cannot run " + RestoreBinary();
			else if (!Shell("chown -R 65534 " + ShellQuote(Work.Path()) + " && chmod 755 " + ShellQuote(Work.Path())))
				Reason = "SKIPPED: the tree cannot be handed to the user 65534";
			else
				Setpriv = Options;
			return !Setpriv.empty();
		}
		// Whether the user Restore runs as can read Path.
		bool UserCanRead(const std::string& Path) const
		{
			return Shell(UserPrefix() + "cat " + ShellQuote(Path) + " >/dev/null 2>&1");
		}
		// Shell text that runs the command after it as the user Restore runs as.
		std::string UserPrefix() const
		{
			return Setpriv.empty() ? "" : "setpriv " + Setpriv;
		}

	private:
		// The options of setpriv for an unprivileged run; empty for none.
		std::string Setpriv;
	};

	nlohmann::json ParseJson(const std::string& Text)
	{
		return nlohmann::json::parse(Text, nullptr, false);
	}
}

// --json FILE writes only an earlier report of the program, only outside
// the cache, and never through a link: anything else is refused before the
// run, with the reason, and nothing anywhere changes.
TEST_F(RestoreSafetyTest, TheReportReplacesNothingButAnEarlierReport)
{
	PutNamedTexture("20", "Tex");
	WriteCacheIni(Cache, {{CacheKey("20"), "Tex.utx"}});
	fs::create_directories(Cache + "/inner");
	Put("game/System/Engine.u", MakeCodePackage("Engine", {"Actor"}));
	PutText("notes.txt", "my notes");
	PutText("other.json", "{\"program\": \"another\", \"files\": [], \"totals\": {}}");
	Link("cache/cache.ini", "link.json");
	Link("cache", "cachelink");
	const struct
	{
		std::string Arguments;
		std::string Says; // on Linux, where links are seen as links
	} Cases[] = {
		{"--json game/System/Engine.u cache game", "ERROR: the report game/System/Engine.u would replace a file that is no report of vellimor-restore, which is left as it is"},
		{"--dry-run --json game/System/Engine.u cache game", "would replace a file that is no report"},
		{"--json link.json cache game", "ERROR: the report link.json is a link, which is left as it is: name the file itself"},
		{"--dry-run --json link.json cache game", "is a link"},
		{"--json notes.txt cache game", "would replace a file that is no report"},
		{"--dry-run --json notes.txt cache game", "would replace a file that is no report"},
		{"--json other.json cache game", "would replace a file that is no report"},
		{"--json game cache game", "ERROR: the report game is a folder"},
		{"--json cache/report.json cache game", "ERROR: the report cache/report.json would lie in the cache folder cache, which is only read"},
		{"--json cache/inner/report.json cache game", "would lie in the cache folder cache"},
		{"--json cachelink/report.json cache game", "would lie in the cache folder cache"},
		{"--json cache/../cachelink/inner/r.json cachelink game", "would lie in the cache folder cachelink"},
	};
	for (const auto& Case : Cases)
	{
		const FHashes Before = HashTree(Work.Path());
		const FToolRun Run = Restore(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, 2) << Case.Arguments << "\n" << Run.Stderr;
		if (!UnderWine())
		{
			EXPECT_NE(Run.Stderr.find(Case.Says), std::string::npos) << Case.Arguments << "\n" << Run.Stderr;
		}
		EXPECT_EQ(TreeChanges(Before, HashTree(Work.Path())), "") << Case.Arguments;
	}
}

TEST_F(RestoreSafetyTest, AnEarlierReportIsReplacedWhenTheRunEnds)
{
	PutNamedTexture("20", "Tex");
	WriteCacheIni(Cache, {{CacheKey("20"), "Tex.utx"}});
	const FToolRun First = Restore("--json report.json cache game");
	ASSERT_EQ(First.ExitCode, 0) << First.Stdout;
	EXPECT_EQ(ParseJson(ReadText(Work / "report.json"))["totals"]["copied"], 1);
	const FToolRun Second = Restore("--json report.json cache game");
	ASSERT_EQ(Second.ExitCode, 0) << Second.Stdout;
	const nlohmann::json Report = ParseJson(ReadText(Work / "report.json"));
	EXPECT_EQ(Report["totals"]["copied"], 0);
	EXPECT_EQ(Report["totals"]["already there"], 1);
	// Nothing else came: no temporary file beside it.
	std::set<std::string> Names;
	for (const auto& Entry : fs::directory_iterator(Work.Path()))
		Names.insert(Entry.path().filename().string());
	EXPECT_EQ(Names, (std::set<std::string>{"cache", "game", "report.json"}));

	// An earlier report with a second name is replaced by a rename: the
	// other name keeps what it held.
	fs::create_hard_link(Work / "report.json", Work / "kept.json");
	const std::string Kept = ReadText(Work / "kept.json");
	PutNamedTexture("30", "More");
	const FToolRun Third = Restore("--json report.json cache game");
	ASSERT_EQ(Third.ExitCode, 0) << Third.Stdout;
	EXPECT_EQ(ReadText(Work / "kept.json"), Kept);
	EXPECT_NE(ReadText(Work / "report.json"), Kept);
	fs::remove(Work / "kept.json");

	// A read-only earlier report is kept as the user made it.
	fs::permissions(Work / "report.json", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
	const FHashes Before = HashTree(Work.Path());
	const FToolRun Locked = Restore("--json report.json cache game");
	EXPECT_EQ(Locked.ExitCode, 2) << Locked.Stderr;
	EXPECT_NE(Locked.Stderr.find("ERROR: the report report.json is an earlier report, but read-only, which is left as it is\n"), std::string::npos) << Locked.Stderr;
	EXPECT_EQ(TreeChanges(Before, HashTree(Work.Path())), "");
}

// "--json -": standard output is the report and nothing else; the lines go
// to standard error.
TEST_F(RestoreSafetyTest, TheReportOnStandardOutputIsJsonAlone)
{
	PutNamedTexture("20", "Tex");
	PutNamedTexture("30", "Other");
	WriteWideCacheIni(Cache, {{CacheKey("20"), u"Caf\u00e9.utx"}, {CacheKey("30"), u"\u30c6\u30af.utx"}});
	const FToolRun Run = Restore("--json - cache game");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	const nlohmann::json Report = ParseJson(Run.Stdout);
	ASSERT_TRUE(Report.is_object()) << Run.Stdout;
	EXPECT_EQ(Report["program"], "vellimor-restore");
	EXPECT_EQ(Report["totals"]["copied"], 2);
	EXPECT_EQ(Report["files"][0]["name"], "Caf\u00e9");
	EXPECT_EQ(Report["files"][1]["destination"], ToolPath("Textures/\u30c6\u30af.utx"));
	for (unsigned char C : Run.Stdout)
		EXPECT_LT(C, 0x80) << "the report on the console is ASCII";
	// The same bytes on both systems: UTF-8 lines that end in LF alone.
	const std::string& Lines = Run.Stderr;
	EXPECT_EQ(Lines.find('\r'), std::string::npos) << Run.Stderr;
	EXPECT_EQ(Lines.rfind("vellimor-restore, Vellimor tool v1.0\n", 0), 0u) << Run.Stderr;
	EXPECT_NE(Lines.find("copied: " + CacheName("20") + " -> " + ToolPath("Textures/Caf\u00e9.utx") + " [cache.ini]\n"), std::string::npos) << Run.Stderr;
	EXPECT_NE(Lines.find("Summary: 2 cache files\n"), std::string::npos) << Run.Stderr;
	EXPECT_TRUE(fs::exists(fs::u8path(Game + "/Textures/Caf\u00e9.utx")));
}

// A dry run writes the report that was asked for, and nothing else.
TEST_F(RestoreSafetyTest, ADryRunWritesOnlyTheReport)
{
	PutNamedTexture("20", "Tex");
	Put("cache/" + CacheName("40"), MakeCodePackage("MyMod", {"MyWeapon"}, 69, 40));
	WriteCacheIni(Cache, {{CacheKey("20"), "Tex.utx"}});
	const FHashes Before = HashTree(Work.Path());
	const FToolRun Run = Restore("--dry-run --json dry.json cache game");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Stdout;
	EXPECT_EQ(TreeChanges(Before, HashTree(Work.Path())), "added: dry.json\n");
	const nlohmann::json Report = ParseJson(ReadText(Work / "dry.json"));
	EXPECT_EQ(Report["dryRun"], true);
	EXPECT_EQ(Report["totals"]["would copy"], 2);
	for (const nlohmann::json& File : Report["files"])
		EXPECT_EQ(File["outcome"], "would copy");
}

// However CACHE and GAME are spelt, and whatever links lie in GAME, nothing
// is ever written in the cache: the run is refused before it starts.
TEST_F(RestoreSafetyTest, NoLinkOrSpellingLeadsIntoTheCache)
{
	PutNamedTexture("20", "Tex");
	Put("cache/" + CacheName("40"), MakeCodePackage("MyMod", {"MyWeapon"}, 69, 40));
	WriteCacheIni(Cache, {{CacheKey("20"), "Tex.utx"}});
	fs::create_directories(Cache + "/inner");
	const struct
	{
		const char* What;
		std::vector<std::pair<std::string, std::string>> Links; // target, link
		std::string Arguments;
		std::string Says;
	} Cases[] = {
		{"GAME is CACHE through a link", {{"cache", "gamelink"}}, "cache gamelink", "ERROR: the game folder gamelink lies in the cache folder cache, which is only read"},
		{"CACHE through a link, GAME inside it", {{"cache", "cachelink"}}, "cachelink cache/inner", "ERROR: the game folder cache/inner lies in the cache folder cachelink, which is only read"},
		{"GAME through a link inside CACHE", {{"cache/inner", "innerlink"}}, "cache innerlink", "lies in the cache folder cache"},
		{"GAME/System leads to CACHE", {{"../cache", "game/System"}}, "cache game", "ERROR: the game folder " + ToolPath("game/System") + " lies in the cache folder cache, which is only read"},
		{"GAME/Textures leads into a folder of CACHE", {{"../cache/inner", "game/Textures"}}, "cache game", "ERROR: the game folder " + ToolPath("game/Textures") + " lies in the cache folder cache"},
		{"a folder in another letter case leads to CACHE", {{"../cache", "game/textures"}}, "cache game", "ERROR: the game folder " + ToolPath("game/textures") + " lies in the cache folder cache"},
		{"a parent of a chosen folder leads to CACHE", {{"../cache", "game/Art"}}, "--folder utx=Art/Textures cache game", "ERROR: the game folder " + ToolPath("game/Art") + ToolSeparator() + "Textures lies in the cache folder cache"},
	};
	for (const auto& Case : Cases)
	{
		for (const auto& Link : Case.Links)
			RestoreSafetyTest::Link(Link.first, Link.second);
		const FHashes Before = HashTree(Work.Path());
		const FToolRun Run = Restore(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, 2) << Case.What << "\n" << Run.Stderr;
		EXPECT_NE(Run.Stderr.find(Case.Says), std::string::npos) << Case.What << "\n" << Run.Stderr;
		EXPECT_EQ(TreeChanges(Before, HashTree(Work.Path())), "") << Case.What;
		for (const auto& Link : Case.Links)
			fs::remove(Work / Link.second);
	}
}

// A link the user made in GAME to a folder elsewhere (another drive) is
// followed: the copy lands where it leads.
TEST_F(RestoreSafetyTest, ALinkInTheGameToAnotherPlaceIsFollowed)
{
	Put("cache/" + CacheName("10"), MakeLevelPackage(std::string("Arena"), std::string("Me"), 69, 10));
	PutNamedTexture("20", "Tex");
	WriteCacheIni(Cache, {{CacheKey("10"), "Arena.unr"}, {CacheKey("20"), "Tex.utx"}});
	fs::create_directories(Work / "otherdrive/Maps");
	Link("../otherdrive/Maps", "game/Maps");
	const FHashes Before = HashTree(Work.Path());
	const FToolRun Run = Restore("cache game");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Stdout;
	EXPECT_EQ(TreeChanges(Before, HashTree(Work.Path())), "added: game/Textures\nadded: game/Textures/Tex.utx\nadded: otherdrive/Maps/Arena.unr\n");
	EXPECT_EQ(ReadText(Work / "otherdrive/Maps/Arena.unr"), ReadText(Cache + "/" + CacheName("10")));
}

// Two restores started together into one game folder: both end with 0,
// every file ends up once and complete, and no temporary file stays.
TEST_F(RestoreSafetyTest, TwoRestoresAtOnceIntoOneGame)
{
	const int Files = UnderWine() ? 60 : 300, Rounds = UnderWine() ? 1 : 3;
	std::vector<std::pair<std::string, std::string>> Ini;
	std::map<std::string, std::string> Expected;
	for (int i = 0; i < Files; i++)
	{
		char Lead[16];
		std::snprintf(Lead, sizeof(Lead), "%04d", i);
		const std::string Name = "Tex" + std::to_string(i);
		// Each larger than one chunk of the copy, so that the copies overlap.
		FPackageDesc Desc = MakeObjectPackage("Engine", "Texture", {Name}, 69, 1000 + i);
		Desc.Trailer.assign(70000 + i, (uint8_t)i);
		Put("cache/" + CacheName(Lead), Desc);
		Ini.push_back({CacheKey(Lead), Name + ".utx"});
		Expected["Textures/" + Name + ".utx"] = ReadText(Cache + "/" + CacheName(Lead));
	}
	WriteCacheIni(Cache, Ini);
	const std::string Program = ShellQuote(RestoreBinary());
	const std::string Script = "cd " + ShellQuote(Work.Path()) + " || exit 99\n"
		+ Program + " cache game >a.out 2>&1 & A=$!\n"
		+ Program + " cache game >b.out 2>&1 & B=$!\n"
		"wait $A; echo $? >a.code\nwait $B; echo $? >b.code\n";
	for (int Round = 0; Round < Rounds; Round++)
	{
		fs::remove_all(Game);
		fs::create_directories(Game);
		const FHashes CacheBefore = HashTree(Cache);
		ASSERT_TRUE(Shell("bash -c " + ShellQuote(Script)));
		EXPECT_EQ(ReadText(Work / "a.code"), "0\n") << ReadText(Work / "a.out");
		EXPECT_EQ(ReadText(Work / "b.code"), "0\n") << ReadText(Work / "b.out");
		std::map<std::string, std::string> Got;
		for (const auto& Entry : fs::recursive_directory_iterator(Game))
			if (!Entry.is_directory())
				Got[fs::relative(Entry.path(), Game).generic_string()] = ReadText(Entry.path().string());
		EXPECT_TRUE(Got == Expected) << "round " << Round << ": " << Got.size() << " files for " << Expected.size();
		EXPECT_EQ(TreeChanges(CacheBefore, HashTree(Cache)), "");
		// Each file was copied by one of the two; the other found it there.
		int Copied = 0;
		for (const char* Out : {"a.out", "b.out"})
		{
			std::istringstream Lines(ReadText(Work / Out));
			for (std::string Line; std::getline(Lines, Line);)
				Copied += Line.find("copied: ") != std::string::npos;
		}
		EXPECT_EQ(Copied, Files) << "round " << Round;
	}
}

// The folder the copies go to swapped for a link into the cache, over and
// over, while the files are copied: the folder was opened once, so nothing
// enters the cache; a copy that meets the folder under another name fails
// with its reason, every "copied" line names a file that is in the game,
// and the exit code says whether any failed. A run that meets the link
// when it opens the folder is refused before it copies anything.
TEST_F(RestoreSafetyTest, AGameFolderSwappedForALinkIntoTheCacheLetsNothingIn)
{
	std::string Reason;
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: Windows holds the folders a run works in, which the host's rename under Wine does not know";
	if (!FFolderSwap::Supported(Reason))
		GTEST_SKIP() << Reason;
	const int Files = 600, Rounds = 3;
	std::vector<std::pair<std::string, std::string>> Ini;
	std::map<std::string, std::string> Content; // name in the game -> the cache file's bytes
	for (int i = 0; i < Files; i++)
	{
		char Lead[16];
		std::snprintf(Lead, sizeof(Lead), "%04d", i);
		const std::string Name = "Tex" + std::to_string(i) + ".utx";
		Put("cache/" + CacheName(Lead), MakeObjectPackage("Engine", "Texture", {"Tex" + std::to_string(i)}, 69, 1000 + i));
		Ini.push_back({CacheKey(Lead), Name});
		Content[Name] = ReadText(Cache + "/" + CacheName(Lead));
	}
	WriteCacheIni(Cache, Ini);
	int Failed = 0, Refused = 0;
	for (int Round = 0; Round < Rounds; Round++)
	{
		SCOPED_TRACE("round " + std::to_string(Round));
		fs::remove_all(Game);
		fs::create_directories(Game + "/Textures");
		Link("../cache", "game/Textureslink");
		const FHashes Before = HashTree(Work.Path());
		FToolRun Run;
		{
			FFolderSwap Swap(Game + "/Textures", Game + "/Textureslink", 20);
			Run = Restore("cache game");
		}
		// Outside the game nothing changed, the cache least of all.
		FHashes After = HashTree(Work.Path());
		for (FHashes* Tree : {(FHashes*)&Before, &After})
			for (auto Entry = Tree->begin(); Entry != Tree->end();)
				Entry = Entry->first.rfind("game/", 0) == 0 ? Tree->erase(Entry) : std::next(Entry);
		EXPECT_EQ(TreeChanges(Before, After), "");
		if (Run.ExitCode == 2)
		{
			EXPECT_NE(Run.Stderr.find("ERROR: the game folder " + ToolPath("game/Textures") + " lies in the cache folder cache"), std::string::npos) << Run.Stderr;
			EXPECT_EQ(FolderTree(Game + "/Textures").size(), 0u);
			Refused++;
			continue;
		}
		int Copied = 0, CopyFailed = 0;
		std::istringstream Lines(Run.Stdout);
		for (std::string Line; std::getline(Lines, Line);)
		{
			const size_t Arrow = Line.find(" -> " + ToolPath("Textures/"));
			if (Line.rfind("copied: ", 0) == 0 && Arrow != std::string::npos)
			{
				const std::string Name = Line.substr(Arrow + 4 + 9, Line.find(" [") - Arrow - 4 - 9);
				EXPECT_EQ(ReadText(Game + "/Textures/" + Name), Content[Name]) << Line;
				Copied++;
			}
			CopyFailed += Line.rfind("copy failed: ", 0) == 0 && Line.find(ToolPath("game/Textures") + " could not be written: ") != std::string::npos;
		}
		EXPECT_EQ(Copied + CopyFailed, Files) << Run.Stdout;
		EXPECT_EQ(FolderTree(Game + "/Textures").size(), (size_t)Copied) << "only the copies said, and no temporary file";
		EXPECT_EQ(Run.ExitCode, CopyFailed ? 1 : 0) << Run.Stderr;
		Failed += CopyFailed;
	}
	std::cout << "[          ] " << Failed << " copies failed, " << Refused << " runs refused\n";
}

// A game folder far below a folder of the cache that the user may not
// list: the cache's folders gathered by listing miss it, but climbing from
// the game folder through each folder above it meets the cache, however
// deep. What cannot be told counts as inside; the run is refused and
// nothing is written.
TEST_F(RestoreSafetyTest, AGameFolderDeepBelowAnUnlistableCacheFolderIsRefused)
{
	PutNamedTexture("20", "Tex");
	WriteCacheIni(Cache, {{CacheKey("20"), "Tex.utx"}});
	std::string Deep = "cache/locked";
	for (int Level = 0; Level < 300; Level++)
		Deep += "/d";
	Deep += "/game";
	fs::create_directories(Work / Deep);
	std::string Reason;
	if (!AsUnprivilegedUser(Reason))
		GTEST_SKIP() << Reason;
	fs::permissions(Cache + "/locked", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
	if (Shell((UserPrefix() + "ls " + ShellQuote(Cache + "/locked")) + " >/dev/null 2>&1"))
	{
		fs::permissions(Cache + "/locked", fs::perms::owner_all);
		GTEST_SKIP() << "SKIPPED: the folder stays listable for the user running the program";
	}
	const FHashes Before = HashTree(Work.Path());
	const FToolRun Run = Restore("cache " + Deep);
	const FHashes After = HashTree(Work.Path());
	fs::permissions(Cache + "/locked", fs::perms::owner_all);
	EXPECT_EQ(Run.ExitCode, 2) << Run.Stdout << Run.Stderr;
	EXPECT_NE(Run.Stderr.find("ERROR: the game folder " + ToolPath(Deep) + " lies in the cache folder cache, which is only read"), std::string::npos) << Run.Stderr;
	EXPECT_EQ(TreeChanges(Before, After), "");
}

// Names that are no plain file name, from cache.ini in UTF-16, are refused
// with their reason and copied under no name at all.
TEST_F(RestoreSafetyTest, RefusedNamesAreCopiedNowhere)
{
	const std::u16string Lone = std::u16string(u"Half") + char16_t(0xD83D) + u".utx";
	const struct
	{
		std::u16string Name;
		const char* Reason; // null when the name is copied
	} Cases[] = {
		{u"Caf\u00e9.utx", nullptr},
		{u"Next\u0085Line.utx", "the name holds a control character"},
		{u"Csi\u009b.utx", "the name holds a control character"},
		{u"xtu.\u202eGap.utx", "the name holds a bidirectional control character"},
		{u"Iso\u2067late.utx", "the name holds a bidirectional control character"},
		{Lone, "the name holds a lone surrogate, which is no character"},
		{u"NoExtension.", "the extension is empty"},
		{u"Tab\tbed.utx", "the name holds a control character"},
		{u"..\\Up.utx", "the name holds a path separator"},
		{u"Del\x7f.utx", "the name holds a control character"},
		{u"Mark\u200eLeft.utx", "the name holds a bidirectional control character"},
		{u"Mark\u200fRight.utx", "the name holds a bidirectional control character"},
		{u"Arabic\u061cMark.utx", "the name holds a bidirectional control character"},
		{u"Line\u2028Break.utx", "the name holds a line or paragraph separator"},
		{u"Para\u2029Break.utx", "the name holds a line or paragraph separator"},
		{u"\ufeffBom.utx", "the name holds an invisible formatting character"},
		{u"Soft\u00adHyphen.utx", "the name holds an invisible formatting character"},
		{u"Zero\u200bWidth.utx", "the name holds an invisible formatting character"},
		{u"Tag\U000E0041.utx", "the name holds an invisible formatting character"},
		{u".vr12345678.tmp", "the name has the form of this program's temporary files"},
	};
	std::vector<std::pair<std::string, std::u16string>> Ini;
	int Index = 0;
	for (const auto& Case : Cases)
	{
		const std::string Lead = std::to_string(10 + Index++);
		PutNamedTexture(Lead, "T" + Lead);
		Ini.push_back({CacheKey(Lead), Case.Name});
	}
	WriteWideCacheIni(Cache, Ini);
	const FHashes Before = HashTree(Work.Path());
	const FToolRun Run = Restore("--json report.json cache game");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Stdout;
	const nlohmann::json Report = ParseJson(ReadText(Work / "report.json"));
	ASSERT_EQ(Report["files"].size(), std::size(Cases));
	for (size_t i = 0; i < std::size(Cases); i++)
	{
		const nlohmann::json& File = Report["files"][i];
		if (!Cases[i].Reason)
		{
			EXPECT_EQ(File["outcome"], "copied") << File.dump();
			continue;
		}
		EXPECT_EQ(File["outcome"], "refused name") << File.dump();
		const std::string Detail = File["detail"].is_string() ? File["detail"].get<std::string>() : "";
		const std::string Reason = std::string("\": ") + Cases[i].Reason;
		EXPECT_TRUE(Detail.size() > Reason.size() && Detail.compare(Detail.size() - Reason.size(), Reason.size(), Reason) == 0) << Detail;
		EXPECT_TRUE(File["destination"].is_null());
	}
	EXPECT_NE(Run.Stdout.find("(\"NoExtension.\": the extension is empty)\n"), std::string::npos) << Run.Stdout;
	EXPECT_EQ(TreeChanges(Before, HashTree(Work.Path())), "added: game/Textures\nadded: game/Textures/Caf\u00e9.utx\nadded: report.json\n");
	// The names are shown, each on its own line: their controls as \xNN on
	// the console, as \u escapes in the report (DEL and C1 too, which a
	// terminal showing the report would act on), which reads back the same.
	EXPECT_NE(Run.Stdout.find("\"Tab\\x09bed.utx\": the name holds a control character)\n"), std::string::npos) << Run.Stdout;
	EXPECT_NE(Run.Stdout.find("\"Next\\x85Line.utx\""), std::string::npos) << Run.Stdout;
	EXPECT_NE(Run.Stdout.find("\"Csi\\x9B.utx\""), std::string::npos) << Run.Stdout;
	EXPECT_NE(Run.Stdout.find("\"Del\\x7F.utx\""), std::string::npos) << Run.Stdout;
	const std::string Raw = ReadText(Work / "report.json");
	for (const char* Shown : {"Tab\\tbed", "Next\\u0085Line", "Csi\\u009b", "Del\\u007f"})
		EXPECT_NE(Raw.find(Shown), std::string::npos) << Shown;
	for (size_t i = 0; i < Raw.size(); i++)
	{
		const unsigned char Byte = (unsigned char)Raw[i];
		EXPECT_FALSE((Byte < 0x20 && Byte != '\n') || Byte == 0x7F || (Byte == 0xC2 && i + 1 < Raw.size() && (unsigned char)Raw[i + 1] < 0xA0))
			<< "a raw control character at byte " << i;
	}
	EXPECT_NE(Report["files"][1]["detail"].get<std::string>().find("Next\xC2\x85Line.utx"), std::string::npos);
}

// A cache file's name makes no line of its own, and one that is not UTF-8
// is passed over with a warning: its '?' form names another file, which is
// read and described once, as itself.
TEST_F(RestoreSafetyTest, ANameMakesNoLineAndNamesNoOtherFile)
{
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: Windows names hold no line end and are never other than UTF-16";
	const std::string Forged = "nl\nEXACT MATCH fake=Evil.u <cache.ini> .uxx";
	Put("cache/" + Forged, MakeObjectPackage("Engine", "Texture", {"Evil"}));
	Put("cache/\xFF.uxx", MakeObjectPackage("Engine", "Texture", {"Odd"}));
	Put("cache/?.uxx", MakeObjectPackage("Engine", "Texture", {"Other"}));
	PutNamedTexture("20", "Tex");
	WriteCacheIni(Cache, {{CacheKey("20"), "Tex.utx"}});
	const FHashes Before = HashTree(Work.Path());
	const FToolRun Run = Restore("--json report.json cache game");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	const std::string Warning = "Skipping 'cache/\\xFF.uxx': its name is not valid UTF-8";
	const size_t At = Run.Stderr.find(Warning);
	EXPECT_NE(At, std::string::npos) << Run.Stderr;
	EXPECT_EQ(Run.Stderr.find(Warning, At + 1), std::string::npos) << "warned once: " << Run.Stderr;
	// Every line is one of the program's: none starts with the forged text.
	std::istringstream Lines(Run.Stdout);
	int ForgedShown = 0;
	for (std::string Line; std::getline(Lines, Line);)
	{
		EXPECT_NE(Line.rfind("EXACT MATCH", 0), 0u) << Line;
		ForgedShown += Line.find("nl\\x0AEXACT MATCH fake=Evil.u") != std::string::npos;
	}
	EXPECT_EQ(ForgedShown, 1) << Run.Stdout;
	const nlohmann::json Report = ParseJson(ReadText(Work / "report.json"));
	std::multiset<std::string> Paths;
	for (const auto& File : Report["files"])
		Paths.insert(File["path"].get<std::string>());
	EXPECT_EQ(Paths, (std::multiset<std::string>{CacheName("20"), Forged, "?.uxx"}));
	EXPECT_EQ(TreeChanges(Before, HashTree(Work.Path())), "added: game/Textures\nadded: game/Textures/Tex.utx\nadded: report.json\n");
}

// A cache file the user may not read is unreadable with the system's reason.
TEST_F(RestoreSafetyTest, AnUnreadableCacheFileSaysWhy)
{
	PutNamedTexture("20", "Tex");
	PutNamedTexture("30", "Shut");
	WriteCacheIni(Cache, {{CacheKey("20"), "Tex.utx"}, {CacheKey("30"), "Shut.utx"}});
	std::string Reason;
	if (!AsUnprivilegedUser(Reason))
		GTEST_SKIP() << Reason;
	const std::string Shut = Cache + "/" + CacheName("30");
	fs::permissions(Shut, fs::perms::none);
	if (UserCanRead(Shut))
		GTEST_SKIP() << "SKIPPED: the file stays readable for the user running the program";
	const FHashes Before = HashTree(Work.Path());
	const FToolRun Run = Restore("cache game");
	// Like a damaged package, it is reported and the run goes on.
	EXPECT_EQ(Run.ExitCode, 0) << Run.Stdout << Run.Stderr;
	const std::string Line = "unreadable: " + CacheName("30") + " (File couldn't be read. ";
	const size_t At = Run.Stdout.find(Line);
	ASSERT_NE(At, std::string::npos) << Run.Stdout;
	const std::string Said = Run.Stdout.substr(At + Line.size(), Run.Stdout.find('\n', At) - At - Line.size());
	EXPECT_EQ(Said, "Permission denied)");
	EXPECT_EQ(TreeChanges(Before, HashTree(Work.Path())), "added: game/Textures\nadded: game/Textures/Tex.utx\n");
	fs::permissions(Shut, fs::perms::owner_all);
}

// The temporary name is short, so a name as long as the file system takes
// is restored; one longer is refused by the file system, and said so.
TEST_F(RestoreSafetyTest, NamesUpToTheFileSystemsLimitAreRestored)
{
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: the Linux file system's limit of 255 bytes is measured here";
	const std::string Longest(251, 'L'), TooLong(252, 'M');
	PutNamedTexture("20", "A");
	PutNamedTexture("30", "B");
	WriteCacheIni(Cache, {{CacheKey("20"), Longest + ".utx"}, {CacheKey("30"), TooLong + ".utx"}});
	const FHashes Before = HashTree(Work.Path());
	const FToolRun Run = Restore("cache game");
	EXPECT_EQ(Run.ExitCode, 1) << Run.Stdout;
	EXPECT_NE(Run.Stdout.find("copied: " + CacheName("20") + " -> " + ToolPath("Textures/" + Longest) + ".utx [cache.ini]\n"), std::string::npos) << Run.Stdout;
	EXPECT_NE(Run.Stdout.find("copy failed: " + CacheName("30") + " -> " + ToolPath("Textures/" + TooLong) + ".utx [cache.ini] (" + ToolReason("the name is too long", "the name is too long: File name too long") + ")\n"), std::string::npos) << Run.Stdout;
	EXPECT_EQ(TreeChanges(Before, HashTree(Work.Path())), "added: game/Textures\nadded: game/Textures/" + Longest + ".utx\n");
}

// A cache.ini that is there but cannot be read would leave every file
// unnamed: the run stops before it changes anything.
TEST_F(RestoreSafetyTest, AnUnreadableCacheIniStopsTheRun)
{
	PutNamedTexture("20", "Tex");
	WriteCacheIni(Cache, {{CacheKey("20"), "Tex.utx"}});
	std::string Reason;
	if (!AsUnprivilegedUser(Reason))
		GTEST_SKIP() << Reason;
	fs::permissions(Cache + "/cache.ini", fs::perms::none);
	if (UserCanRead(Cache + "/cache.ini"))
		GTEST_SKIP() << "SKIPPED: the file stays readable for the user running the program";
	const FHashes Before = HashTree(Work.Path());
	const FToolRun Run = Restore("--json report.json cache game");
	fs::permissions(Cache + "/cache.ini", fs::perms::owner_all);
	EXPECT_EQ(Run.ExitCode, 1) << Run.Stderr;
	EXPECT_NE(Run.Stderr.find("ERROR: " + ToolPath("cache/cache.ini") + " cannot be read, so nothing was copied: " + ToolReason("Access is denied.", "Permission denied") + "\n"), std::string::npos) << Run.Stderr;
	fs::permissions(Cache + "/cache.ini", fs::perms::none);
	EXPECT_EQ(TreeChanges(Before, HashTree(Work.Path())), "") << "no report, no copy";
	fs::permissions(Cache + "/cache.ini", fs::perms::owner_all);
}

namespace
{
	// What came of a run of restore on Arguments in Work that got SIGTERM
	// once Wait (a shell condition on $PID, tried every few milliseconds)
	// held: its exit code, the milliseconds from the signal to its end,
	// and its output.
	struct FTerminated
	{
		int Code = -1;
		int Milliseconds = -1;
		std::string Out;
	};

	FTerminated TerminateWhen(const std::string& Work, const std::string& Arguments, const std::string& Wait)
	{
		const std::string Script = "cd " + ShellQuote(Work) + " || exit 99\n"
			"env --default-signal " + ShellQuote(RestoreBinary()) + " " + Arguments + " >out 2>&1 &\n"
			"PID=$!\n"
			"for i in $(seq 4000); do " + Wait + " && break; sleep 0.002; done\n"
			"START=$(date +%s%N)\nkill -TERM $PID\nwait $PID\nCODE=$?\nEND=$(date +%s%N)\n"
			"echo \"$CODE $(( (END - START) / 1000000 ))\" >result\n";
		FTerminated Run;
		if (std::system(("bash -c " + ShellQuote(Script)).c_str()) != 0)
			return Run;
		std::istringstream(ReadText(Work + "/result")) >> Run.Code >> Run.Milliseconds;
		Run.Out = ReadText(Work + "/out");
		fs::remove(Work + "/result");
		fs::remove(Work + "/out");
		return Run;
	}
}

// An ending request is acted on within a second, in a copy of a large
// file too: the copy stops between chunks and removes its temporary file,
// nothing is left under the real name, and an earlier report stays. (The
// copy's last flush is kept short by writing the copy back to the disk as it
// goes: FileManagerCopyTest.ALargeCopyIsWrittenBackAsItGoes.)
TEST_F(RestoreSafetyTest, AnEndingRequestStopsACopyWithinASecond)
{
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: Wine ends the process at once on SIGTERM; Windows has no such signal";
	const std::string Big = Cache + "/" + CacheName("20");
	WritePackage(Big, MakeObjectPackage("Engine", "Texture", {"Huge"}));
	// Sparse: quick to make and to read, but every byte is written.
	fs::resize_file(Big, 1024ll << 20);
	WriteCacheIni(Cache, {{CacheKey("20"), "Huge.utx"}});
	PutText("report.json", "{\"program\": \"vellimor-restore\", \"files\": [], \"totals\": {}}");
	const FHashes Before = HashTree(Work.Path());
	const FTerminated Run = TerminateWhen(Work.Path(), "--json report.json cache game", "ls -a game/Textures 2>/dev/null | grep -q '^\\.vr'");
	const int Code = Run.Code, Milliseconds = Run.Milliseconds;
	const std::string& Out = Run.Out;
	if (Code == 0)
		GTEST_SKIP() << "SKIPPED: the copy was done before the request came";
	EXPECT_EQ(Code, 128 + 15) << Out;
	EXPECT_LT(Milliseconds, 1000) << Out;
	EXPECT_NE(Out.find("Stopped on request: the files copied so far are complete; no report was written\n"), std::string::npos) << Out;
	// At most the folder the copy was going to.
	std::string Changes = TreeChanges(Before, HashTree(Work.Path()));
	if (Changes == "added: game/Textures\n")
		Changes.clear();
	EXPECT_EQ(Changes, "");
}

// A cache file written in place while it is copied (same size, even its
// last-write time set back) is not the file that was read: the copy is
// removed, the line says so, the run fails, and nothing is left in the game.
TEST_F(RestoreSafetyTest, ACacheFileWrittenWhileItIsCopiedIsNotCopied)
{
	const std::string Big = Cache + "/" + CacheName("20");
	WritePackage(Big, MakeObjectPackage("Engine", "Texture", {"Huge"}));
	// Sparse: quick to make and to read, but every byte is written.
	fs::resize_file(Big, 512ll << 20);
	WriteCacheIni(Cache, {{CacheKey("20"), "Huge.utx"}});
	// Once the copy has begun, a byte near the end is written again in
	// place and the last-write time put back as it was.
	const std::string Script = "cd " + ShellQuote(Work.Path()) + " || exit 99\n"
		"touch -r " + ShellQuote(Big) + " stamp\n" +
		ShellQuote(RestoreBinary()) + " cache game >out 2>&1 &\n"
		"PID=$!\n"
		"for i in $(seq 4000); do ls -a game/Textures 2>/dev/null | grep -q '^\\.vr' && break; sleep 0.001; done\n"
		"printf x | dd of=" + ShellQuote(Big) + " bs=1 seek=$((500 << 20)) conv=notrunc status=none\n"
		"touch -r stamp " + ShellQuote(Big) + "\nrm stamp\n"
		"wait $PID\necho $? >result\n";
	ASSERT_TRUE(Shell("bash -c " + ShellQuote(Script)));
	const std::string Out = ReadText(Work / "out");
	const int Code = std::stoi(ReadText(Work / "result"));
	fs::remove(Work / "out");
	fs::remove(Work / "result");
	if (Out.find("copied: " + CacheName("20")) != std::string::npos)
		GTEST_SKIP() << "SKIPPED: the copy was done before the file was written";
	EXPECT_EQ(Code, 1) << Out;
	EXPECT_NE(Out.find("changed since it was read: " + CacheName("20") + " -> " + ToolPath("Textures/Huge.utx") + " [cache.ini] (changed while it was copied)\n"),
		std::string::npos) << Out;
	EXPECT_TRUE(!fs::exists(Work / "game/Textures") || fs::is_empty(Work / "game/Textures")) << Out;
}

// An ending request while a large earlier report is checked (before the run
// starts) is acted on within a second; the report stays as it was.
TEST_F(RestoreSafetyTest, AnEndingRequestWhileALargeEarlierReportIsChecked)
{
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: Wine ends the process at once on SIGTERM; Windows has no such signal";
	{
		std::ofstream Report(Work / "report.json", std::ios::binary);
		Report << "{\"program\": \"vellimor-restore\", \"totals\": {}, \"files\": [";
		const std::string Entry = "{\"path\": \"0123456789ABCDEF0123456789ABCDEF.uxx\", \"outcome\": \"copied\", \"detail\": null}";
		std::string Block;
		for (int i = 0; i < 4096; i++)
			Block += Entry + ",\n";
		// About 200 MB.
		for (int i = 0; i < 600; i++)
			Report << Block;
		Report << Entry << "]}\n";
	}
	WritePackage(Cache + "/" + CacheName("10"), MakeObjectPackage("Engine", "Texture", {"Wall"}));
	const FHashes Before = HashTree(Work.Path());
	// Once the program has the report open, and a little later.
	const FTerminated Run = TerminateWhen(Work.Path(), "--json report.json cache game", "{ ls -l /proc/$PID/fd 2>/dev/null | grep -q 'report\\.json$' && sleep 0.1; }");
	const int Code = Run.Code, Milliseconds = Run.Milliseconds;
	const std::string& Out = Run.Out;
	if (Out.find("Found ") != std::string::npos)
		GTEST_SKIP() << "SKIPPED: the report was checked before the request came";
	EXPECT_EQ(Code, 128 + 15) << Out;
	EXPECT_LT(Milliseconds, 1000) << Out;
	EXPECT_NE(Out.find("Stopped on request"), std::string::npos) << Out;
	EXPECT_EQ(TreeChanges(Before, HashTree(Work.Path())), "");
}

// An ending request (and Ctrl+C) while the cache is read or cross-checked
// ends the run within a second, before anything is copied.
class RestorePhaseTest : public RestoreSafetyTest, public ::testing::WithParamInterface<std::tuple<const char*, int>>
{
};

TEST_P(RestorePhaseTest, TerminationEndsTheRunWithinASecond)
{
	if (IsSkipped())
		return;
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
	std::vector<std::pair<std::string, std::string>> Ini;
	for (int i = 0; i < Files; i++)
	{
		char Lead[16];
		std::snprintf(Lead, sizeof(Lead), "%04d", i);
		WriteFile(Cache + "/" + CacheName(Lead), Package);
		Ini.push_back({CacheKey(Lead), "P" + std::to_string(i) + ".utx"});
	}
	WriteCacheIni(Cache, Ini);
	const FHashes Before = HashTree(Work.Path());
	const char* const Phase = std::get<0>(GetParam());
	const int Signal = std::get<1>(GetParam());
	// The phase shows in the progress, which only a terminal gets: the
	// program runs on one that script(1) makes (its output goes to "out"),
	// and the signal goes to the program itself, whose pid it leaves in
	// "pid"; script ends with the program's status.
	if (!Shell("command -v script >/dev/null 2>&1"))
		GTEST_SKIP() << "SKIPPED: no script(1) to run the program on a terminal";
	const std::string Program = "echo $$ >pid; exec env --default-signal " + ShellQuote(RestoreBinary()) + " cache game";
	const std::string Script = "cd " + ShellQuote(Work.Path()) + " || exit 99\n"
		"script -qefc " + ShellQuote(Program) + " out </dev/null >/dev/null &\n"
		"TERMINAL=$!\n"
		"for i in $(seq 3000); do grep -q " + ShellQuote(Phase) + " out 2>/dev/null && break; sleep 0.005; done\n"
		"START=$(date +%s%N)\nkill -" + std::to_string(Signal) + " $(cat pid)\nwait $TERMINAL\nCODE=$?\nEND=$(date +%s%N)\n"
		"echo \"$CODE $(( (END - START) / 1000000 ))\" >result\n";
	ASSERT_TRUE(Shell("bash -c " + ShellQuote(Script)));
	std::istringstream Result(ReadText(Work / "result"));
	int Code = -1, Milliseconds = -1;
	Result >> Code >> Milliseconds;
	const std::string Out = ReadText(Work / "out");
	fs::remove(Work / "result");
	fs::remove(Work / "out");
	fs::remove(Work / "pid");
	if (Out.find("Summary:") != std::string::npos)
		GTEST_SKIP() << "SKIPPED: the run was over before the request came; a larger cache would show more";
	EXPECT_EQ(Code, 128 + Signal);
	EXPECT_LT(Milliseconds, 1000) << "the run went on after the request in phase " << Phase;
	EXPECT_NE(Out.find("Stopped on request"), std::string::npos) << Out;
	// A request that came as the phase ended may find a copy or two made,
	// each complete; nothing else changed.
	std::set<std::string> CacheContents;
	for (const auto& Entry : Before)
		if (Entry.first.rfind("cache/", 0) == 0)
			CacheContents.insert(Entry.second);
	std::string Changes;
	std::istringstream Lines(TreeChanges(Before, HashTree(Work.Path())));
	const FHashes After = HashTree(Work.Path());
	for (std::string Line; std::getline(Lines, Line);)
	{
		const std::string Path = Line.substr(Line.find(": ") + 2);
		const bool Copy = Line.rfind("added: game/Textures", 0) == 0 && (After.at(Path) == "<dir>" || CacheContents.count(After.at(Path)));
		if (!Copy)
			Changes += Line + "\n";
	}
	EXPECT_EQ(Changes, "") << "in phase " << Phase;
}

namespace
{
	std::string PhaseName(const ::testing::TestParamInfo<std::tuple<const char*, int>>& Info)
	{
		const std::string Phase = std::get<0>(Info.param);
		return (Phase.rfind("Reading", 0) == 0 ? "Reading" : "CrossChecking") + std::string(std::get<1>(Info.param) == 15 ? "Terminated" : "Interrupted");
	}
}

// SIGTERM, and SIGINT (Ctrl+C).
INSTANTIATE_TEST_SUITE_P(Phases, RestorePhaseTest,
	::testing::Combine(::testing::Values("Reading cache files", "Cross-checking cache files"), ::testing::Values(15, 2)), PhaseName);

// The cache folder swapped, over and over, for a link to a decoy folder
// whose files have the cache's file names but other packages and no
// cache.ini: the names of cache.ini are read in the folder that the run
// opened and scans, so a run that meets the decoy names nothing, and one
// that meets the cache copies the cache's packages. No file of the game
// ever holds a decoy's package under a name of the cache's cache.ini.
TEST_F(RestoreSafetyTest, ACacheFolderSwappedForALinkLendsItsNamesToNoOtherFiles)
{
	std::string Reason;
	if (UnderWine())
		GTEST_SKIP() << "SKIPPED: Windows holds the folders a run works in, which the host's rename under Wine does not know";
	if (!FFolderSwap::Supported(Reason))
		GTEST_SKIP() << Reason;
	const int Files = 40;
	std::vector<std::pair<std::string, std::string>> Ini;
	std::map<std::string, std::string> Content; // name in the game -> the cache's package
	for (int i = 0; i < Files; i++)
	{
		char Lead[16];
		std::snprintf(Lead, sizeof(Lead), "%04d", i);
		const std::string Name = "Tex" + std::to_string(i) + ".utx";
		Put("cache/" + CacheName(Lead), MakeObjectPackage("Engine", "Texture", {"Tex" + std::to_string(i)}, 69, 1000 + i));
		Put("decoy/" + CacheName(Lead), MakeObjectPackage("Engine", "Texture", {"Decoy" + std::to_string(i)}, 69, 5000 + i));
		Ini.push_back({CacheKey(Lead), Name});
		Content[Name] = ReadText(Cache + "/" + CacheName(Lead));
	}
	WriteCacheIni(Cache, Ini);
	Link("decoy", "cachelink");
	const FHashes Before = HashTree(Work / "decoy");
	int Copied = 0, Rounds = 0;
	// Bounded in time: the race gets a few seconds of runs.
	const auto Start = std::chrono::steady_clock::now();
	while (Rounds < 200 && std::chrono::steady_clock::now() - Start < std::chrono::seconds(3))
	{
		Rounds++;
		fs::remove_all(Game);
		fs::create_directories(Game);
		{
			FFolderSwap Swap(Cache, Work / "cachelink", 10);
			Restore("cache game");
		}
		std::error_code Missing;
		for (const auto& Entry : fs::directory_iterator(Game + "/Textures", Missing))
		{
			const std::string Name = Entry.path().filename().string();
			ASSERT_TRUE(Content.count(Name)) << Name;
			ASSERT_EQ(ReadText(Entry.path().string()), Content[Name]) << Name << " in round " << Rounds << " is not the cache's package";
			Copied++;
		}
	}
	EXPECT_EQ(TreeChanges(Before, HashTree(Work / "decoy")), "");
	EXPECT_GT(Copied, 0) << "no run met the cache itself in " << Rounds << " rounds";
	std::cout << "[          ] " << Rounds << " runs, " << Copied << " copies\n";
}
