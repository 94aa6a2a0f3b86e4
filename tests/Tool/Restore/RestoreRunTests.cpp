// The restore run in the test process, with the platform's file calls
// made to misbehave at a chosen moment: a cache file replaced between its
// reading and its copy, and copies that fail for a named cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "CacheFixtures.h"
#include "FFeedbackContextAnsi.h"
#include "PlatformFaults.h"
#include "RestoreRun.h"
#include "TestEnvironment.h"

using namespace PackageWriter;
namespace fs = std::filesystem;

namespace
{
	// Keeps the lines the run says.
	class FRecordingFeedback : public FFeedbackContextAnsi
	{
	public:
		std::string Lines;
		void Serialize(const TCHAR* Text, EHardcodedName Event) override
		{
			if (Event != HN_Progress)
				Lines += Narrow(Text) + "\n";
		}
	};

	std::string FileText(const std::string& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
	}

	// Every file below Root by relative path, with its content.
	std::map<std::string, std::string> Tree(const std::string& Root)
	{
		std::map<std::string, std::string> Files;
		for (const auto& Entry : fs::recursive_directory_iterator(Root))
			if (!Entry.is_directory())
				Files[fs::relative(Entry.path(), Root).generic_string()] = Entry.is_symlink() ? "<link>" : FileText(Entry.path().string());
		return Files;
	}

	// When a hooked call misbehaves: the moment a cache file is changed,
	// or the kind of call that fails and the error it fails with.
	enum EMoment
	{
		AT_NONE,
		AT_LOOK,  // the first look at the cache file after the scan read it
		AT_OPEN,  // the copy's opening of it
		AT_READ,  // the copy's first read of it
	};

	// The hooks' state; the file table holds the hooks while a test runs.
	struct FHookState
	{
		std::string SourceName;   // the cache file's bare name
		int Openings = 0;         // of the cache file for reading
		FPlatFile CopyHandle = nullptr;
		EMoment Moment = AT_NONE;
		std::function<void()> Change;
		// Failures: of the copy's reads, the writes, the creations, the
		// renames; with Code.
		bool FailCopyRead = false, FailWrite = false, FailCreate = false, FailMove = false;
		uint32_t Code = 0;

		// The file manager's paths hold backslashes, which are no
		// separators for the POSIX std::filesystem.
		bool IsSource(const char16_t* Path) const
		{
			const std::string Text = Narrow(Path);
			const size_t Cut = Text.find_last_of("\\/");
			return Text.substr(Cut == std::string::npos ? 0 : Cut + 1) == SourceName;
		}
		void ChangeAt(EMoment At)
		{
			if (Moment == At && Change)
			{
				Moment = AT_NONE;
				Change();
			}
		}
	};
	FHookState GHooks;

	int Fail()
	{
		PlatSetLastError(GHooks.Code);
		return 0;
	}

	FPlatFile HookedOpenRead(const char16_t* Path)
	{
		const bool Source = GHooks.IsSource(Path);
		if (Source && ++GHooks.Openings == 2)
			GHooks.ChangeAt(AT_OPEN);
		const FPlatFile File = PlatRealFileCalls().OpenRead(Path);
		if (Source && GHooks.Openings == 2)
			GHooks.CopyHandle = File;
		return File;
	}

	// The copy opens the cache file in the folder the scan opened.
	FPlatFile HookedOpenReadAt(FPlatFolder Folder, const char16_t* Name)
	{
		const bool Source = GHooks.IsSource(Name);
		if (Source && ++GHooks.Openings == 2)
			GHooks.ChangeAt(AT_OPEN);
		const FPlatFile File = PlatRealFileCalls().OpenReadAt(Folder, Name);
		if (Source && GHooks.Openings == 2)
			GHooks.CopyHandle = File;
		return File;
	}

	int HookedGetInfoAt(FPlatFolder Folder, const char16_t* Name, int FollowLinks, FPlatFileInfo* Info)
	{
		if (Name && GHooks.IsSource(Name) && GHooks.Openings == 1)
			GHooks.ChangeAt(AT_LOOK);
		return PlatRealFileCalls().GetInfoAt(Folder, Name, FollowLinks, Info);
	}

	int HookedGetPathInfo(const char16_t* Path, int FollowLinks, FPlatFileInfo* Info)
	{
		if (GHooks.IsSource(Path) && GHooks.Openings == 1)
			GHooks.ChangeAt(AT_LOOK);
		return PlatRealFileCalls().GetPathInfo(Path, FollowLinks, Info);
	}

	int HookedRead(FPlatFile File, void* Data, int32_t Count, int32_t* Done)
	{
		if (File && File == GHooks.CopyHandle)
		{
			GHooks.ChangeAt(AT_READ);
			if (GHooks.FailCopyRead)
				return Fail();
		}
		return PlatRealFileCalls().Read(File, Data, Count, Done);
	}

	FPlatFile HookedOpenWrite(const char16_t* Path, EPlatCreate Mode, int AllowRead)
	{
		if (GHooks.FailCreate)
		{
			Fail();
			return nullptr;
		}
		return PlatRealFileCalls().OpenWrite(Path, Mode, AllowRead);
	}

	FPlatFile HookedCreateFileAt(FPlatFolder Folder, const char16_t* Name)
	{
		if (GHooks.FailCreate)
		{
			Fail();
			return nullptr;
		}
		return PlatRealFileCalls().CreateFileAt(Folder, Name);
	}

	int HookedWrite(FPlatFile File, const void* Data, int32_t Count, int32_t* Done)
	{
		return GHooks.FailWrite ? Fail() : PlatRealFileCalls().Write(File, Data, Count, Done);
	}

	int HookedMove(const char16_t* Src, const char16_t* Dest)
	{
		return GHooks.FailMove ? Fail() : PlatRealFileCalls().MoveFile(Src, Dest);
	}

	int HookedMoveAt(FPlatFolder SrcFolder, const char16_t* Src, FPlatFolder DestFolder, const char16_t* Dest)
	{
		return GHooks.FailMove ? Fail() : PlatRealFileCalls().MoveFileAt(SrcFolder, Src, DestFolder, Dest);
	}

	class RestoreCopyTest : public ::testing::Test
	{
	protected:
		FTempFolder Work;
		std::string Cache = Work / "cache";
		std::string Game = Work / "game";
		std::string Source = Cache + "/" + CacheFixtures::CacheName("40");
		FRecordingFeedback Feedback;
		FFeedbackContext* SavedFeedback = nullptr;
		FRestoreOptions Options;

		void SetUp() override
		{
			fs::create_directories(Cache);
			fs::create_directories(Game);
			// Named by its script: no cache.ini is needed.
			CacheFixtures::WritePackage(Source, MakeCodePackage("MyMod", {"MyWeapon"}));
			Options.Cache = FString(Widen(Cache).c_str());
			Options.Game = FString(Widen(Game).c_str());
			SavedFeedback = GFeedback;
			GFeedback = &Feedback;
			GHooks = FHookState();
			GHooks.SourceName = CacheFixtures::CacheName("40");
			GPlatFileCalls.OpenRead = HookedOpenRead;
			GPlatFileCalls.GetPathInfo = HookedGetPathInfo;
			GPlatFileCalls.Read = HookedRead;
			GPlatFileCalls.OpenWrite = HookedOpenWrite;
			GPlatFileCalls.Write = HookedWrite;
			GPlatFileCalls.MoveFile = HookedMove;
			GPlatFileCalls.OpenReadAt = HookedOpenReadAt;
			GPlatFileCalls.GetInfoAt = HookedGetInfoAt;
			GPlatFileCalls.CreateFileAt = HookedCreateFileAt;
			GPlatFileCalls.MoveFileAt = HookedMoveAt;
		}
		void TearDown() override
		{
			GPlatFileCalls = PlatRealFileCalls();
			GHooks = FHookState();
			GFeedback = SavedFeedback;
		}
		INT Run()
		{
			GHooks.Openings = 0;
			GHooks.CopyHandle = nullptr;
			FRestoreRun Restore(Options);
			return Restore.Run();
		}
		std::string LineOf(const std::string& Start) const
		{
			const std::string Text = "\n" + Feedback.Lines;
			const size_t At = Text.find("\n" + Start);
			if (At == std::string::npos)
				return "";
			return Text.substr(At + 1, Text.find('\n', At + 1) - At - 1);
		}
	};

	struct FChange
	{
		const char* Name;
		std::function<void(const std::string& Path)> Apply;
	};

	void PrintTo(const FChange& Change, std::ostream* Out)
	{
		*Out << Change.Name;
	}

	const FChange Changes[] = {
		{"OtherBytesUnderItsName", [](const std::string& Path) {
			const std::string Other = Path + ".new";
			CacheFixtures::WritePackage(Other, MakeCodePackage("MyMod", {"Another"}));
			fs::rename(Other, Path);
		}},
		{"GrownInPlace", [](const std::string& Path) { std::ofstream(Path, std::ios::binary | std::ios::app) << "more"; }},
		{"WrittenAgainInPlace", [](const std::string& Path) {
			const std::string Bytes = FileText(Path);
			fs::last_write_time(Path, fs::last_write_time(Path) + std::chrono::seconds(5));
			std::fstream(Path, std::ios::binary | std::ios::in | std::ios::out) << Bytes.substr(0, 4);
		}},
		{"WrittenAgainInPlaceWithItsTimeSetBack", [](const std::string& Path) {
			const std::string Bytes = FileText(Path);
			const auto Written = fs::last_write_time(Path);
			std::fstream(Path, std::ios::binary | std::ios::in | std::ios::out) << Bytes.substr(0, 4);
			fs::last_write_time(Path, Written);
		}},
		{"ALinkToAnEndlessDevice", [](const std::string& Path) {
			fs::remove(Path);
			fs::create_symlink("/dev/zero", Path);
		}},
		{"Gone", [](const std::string& Path) { fs::remove(Path); }},
	};
}

// The file is replaced after the scan read it: right before restore looks
// at it again, when the copy opens it, or while the copy reads it. Either
// way nothing is written under the real name, no temporary file stays, and
// the run fails.
class RestoreSourceChangeTest : public RestoreCopyTest, public ::testing::WithParamInterface<std::tuple<FChange, EMoment>>
{
};

TEST_P(RestoreSourceChangeTest, AReplacedCacheFileIsNotCopied)
{
	const FChange& Change = std::get<0>(GetParam());
#ifdef _WIN32
	if (std::string(Change.Name) == "ALinkToAnEndlessDevice")
		GTEST_SKIP() << "SKIPPED: Windows has no /dev/zero";
	// The copy's opening shares the file with readers only.
	if (std::get<1>(GetParam()) == AT_READ)
		GTEST_SKIP() << "SKIPPED: on Windows no one can write the file while it is copied";
#endif
	const std::string Path = Source;
	GHooks.Moment = std::get<1>(GetParam());
	GHooks.Change = [&Change, Path] { Change.Apply(Path); };
	const INT ExitCode = Run();
	EXPECT_EQ(GHooks.Moment, AT_NONE) << "the moment never came";
	EXPECT_EQ(ExitCode, 1) << Feedback.Lines;
	// Changed while the copy read it, the copy says so.
	const std::string While = std::get<1>(GetParam()) == AT_READ ? " (changed while it was copied)" : "";
	EXPECT_EQ(LineOf("changed since it was read: "), "changed since it was read: " + CacheFixtures::CacheName("40") + " -> System" + std::string(GNativeSeparator) + "MyMod.u [self reference]" + While) << Feedback.Lines;
	EXPECT_TRUE(Tree(Game).empty()) << Feedback.Lines;
	EXPECT_NE(LineOf("changed since it was read  "), "") << "the summary has a row for it\n" << Feedback.Lines;
}

namespace
{
	std::string ChangeName(const ::testing::TestParamInfo<std::tuple<FChange, EMoment>>& Info)
	{
		static const char* const Moments[] = {"", "BeforeTheCopy", "AtTheCopy", "WhileCopying"};
		return std::string(std::get<0>(Info.param).Name) + Moments[std::get<1>(Info.param)];
	}
}

INSTANTIATE_TEST_SUITE_P(Changes, RestoreSourceChangeTest, ::testing::Combine(::testing::ValuesIn(Changes), ::testing::Values(AT_LOOK, AT_OPEN)), ChangeName);
// While the copy reads it, a file written in place (grown, or with its
// bytes and even its time as before) is not the file that was read; one
// replaced under its name is still read as it was.
INSTANTIATE_TEST_SUITE_P(Growing, RestoreSourceChangeTest, ::testing::Combine(::testing::Values(Changes[1], Changes[2], Changes[3]), ::testing::Values(AT_READ)), ChangeName);

// Each cause of a failed copy is named as what it is, with the system's
// text, and leaves nothing behind.
TEST_F(RestoreCopyTest, AFailedCopyNamesItsCause)
{
	const std::string Folder = Narrow(*(Options.Game * TEXT("System")));
	const struct
	{
		const char* What;
		bool FHookState::*Failure;
		uint32_t Code;
		std::string Detail;
	} Cases[] = {
		{"reading the cache file", &FHookState::FailCopyRead, PLAT_ERROR_ACCESS_DENIED,
			"the cache file could not be read: " + Narrow(appSystemErrorText(PLAT_ERROR_ACCESS_DENIED))},
		{"a full disk", &FHookState::FailWrite, PLAT_ERROR_DISK_FULL,
			Narrow(appReasonText(TEXT("the disk is full"), appErrorOf(PLAT_ERROR_DISK_FULL)))},
		{"a name too long", &FHookState::FailMove, PLAT_ERROR_FILENAME_EXCED_RANGE,
			Narrow(appReasonText(TEXT("the name is too long"), appErrorOf(PLAT_ERROR_FILENAME_EXCED_RANGE)))},
		{"a folder that takes no file", &FHookState::FailCreate, PLAT_ERROR_ACCESS_DENIED,
			Folder + " could not be written: " + Narrow(appSystemErrorText(PLAT_ERROR_ACCESS_DENIED))},
	};
	for (const auto& Case : Cases)
	{
		Feedback.Lines.clear();
		GHooks.FailCopyRead = GHooks.FailWrite = GHooks.FailCreate = GHooks.FailMove = false;
		GHooks.*Case.Failure = true;
		GHooks.Code = Case.Code;
		const INT ExitCode = Run();
		EXPECT_EQ(ExitCode, 1) << Case.What << "\n" << Feedback.Lines;
		EXPECT_EQ(LineOf("copy failed: "), "copy failed: " + CacheFixtures::CacheName("40") + " -> System" + std::string(GNativeSeparator) + "MyMod.u [self reference] (" + Case.Detail + ")") << Case.What << "\n" << Feedback.Lines;
		// No half file under the real name, no temporary file left.
		for (const auto& File : Tree(Game))
			ADD_FAILURE() << Case.What << ": left " << File.first;
	}
}

// The report replaces an earlier report only while it is the file that was
// checked before the run; a file that takes the report's name meanwhile,
// or a copy under it, stays, and this run's report is left beside it.
TEST_F(RestoreCopyTest, TheReportReplacesOnlyTheEarlierReportItChecked)
{
	const std::string Report = Work / "report.json";
	const std::string Earlier = "{\"program\": \"vellimor-restore\", \"files\": [], \"totals\": {}}\n";
	const struct
	{
		const char* What;
		std::function<void()> Meanwhile;
		std::string Says;
	} Cases[] = {
		{"the earlier report rewritten", [Report] {
			std::ofstream(Report + ".new", std::ios::binary) << "my own notes";
			fs::rename(Report + ".new", Report);
		}, "ERROR: the report " + Report + " changed during the run and is left as it is; this run's report is "},
		{"the earlier report gone, a folder in its place", [Report] {
			fs::remove(Report);
			fs::create_directory(Report);
		}, "ERROR: the report " + Report + " changed during the run and is left as it is; this run's report is "},
	};
	Options.bJson = 1;
	Options.JsonPath = FString(Widen(Report).c_str());
	for (const auto& Case : Cases)
	{
		fs::remove_all(Report);
		fs::remove_all(Game);
		fs::create_directories(Game);
		std::ofstream(Report, std::ios::binary) << Earlier;
		Feedback.Lines.clear();
		GHooks.Moment = AT_OPEN;
		GHooks.Change = Case.Meanwhile;
		EXPECT_EQ(Run(), 1) << Case.What << "\n" << Feedback.Lines;
		const size_t At = Feedback.Lines.find(Case.Says);
		ASSERT_NE(At, std::string::npos) << Case.What << "\n" << Feedback.Lines;
		// What came meanwhile is there as it came; this run's report is in
		// the file the message names, and the copy was made.
		const std::string Left = Feedback.Lines.substr(At + Case.Says.size(), Feedback.Lines.find('\n', At) - At - Case.Says.size());
		EXPECT_NE(FileText(Left).find("\"copied\": 1,"), std::string::npos) << Left;
		if (fs::is_regular_file(Report))
		{
			EXPECT_EQ(FileText(Report), "my own notes");
		}
		else
			EXPECT_TRUE(fs::is_directory(Report));
		EXPECT_TRUE(fs::exists(Game + "/System/MyMod.u"));
		fs::remove(Left);
	}
}

// A copy that takes the report's name during the run keeps it.
TEST_F(RestoreCopyTest, ACopyUnderTheReportsNameKeepsIt)
{
	const std::string Report = Game + "/System/MyMod.u";
	fs::create_directories(Game + "/System");
	Options.bJson = 1;
	Options.JsonPath = FString(Widen(Report).c_str());
	EXPECT_EQ(Run(), 1) << Feedback.Lines;
	const std::string Says = "ERROR: " + Report + " appeared during the run and is left as it is; this run's report is ";
	const size_t At = Feedback.Lines.find(Says);
	ASSERT_NE(At, std::string::npos) << Feedback.Lines;
	EXPECT_EQ(FileText(Report), FileText(Source));
	const std::string Left = Feedback.Lines.substr(At + Says.size(), Feedback.Lines.find('\n', At) - At - Says.size());
	EXPECT_NE(FileText(Left).find("\"program\": \"vellimor-restore\""), std::string::npos) << Left;
	// The report's temporary file is the run's own, not one left over.
	EXPECT_EQ(Feedback.Lines.find("Temporary files"), std::string::npos) << Feedback.Lines;
}
