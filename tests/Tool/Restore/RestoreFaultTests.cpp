// Every step of a restore, failed in turn by the platform switch, in this
// process: the checks and the scan of the cache, the game folders, each
// copy and the report.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "CacheFixtures.h"
#include "FConfigCacheIni.h"
#include "FFeedbackContext.h"
#include "FRestore.h"
#include "PlatformFaults.h"
#include "RestoreReportFile.h"
#include "TestEnvironment.h"
#include "TreeDamage.h"

using namespace PackageWriter;
using namespace CacheFixtures;
namespace fs = std::filesystem;

namespace
{
	// Collects the lines said to the person at the console.
	class FRecordingFeedback : public FFeedbackContext
	{
	public:
		std::string Lines;
		void Serialize(const TCHAR* Text, EHardcodedName Event) override
		{
			if (Event != HN_Progress)
				Lines += Narrow(Text) + "\n";
		}
		BOOL AskYesNo(const TCHAR*, ...) override { return 1; }
		void BeginSlowTask(const TCHAR*, BOOL) override {}
		void EndSlowTask() override {}
		BOOL UpdateStatus(INT, INT, const TCHAR*, ...) override { return 1; }
		void SetContext(FWarningContext*) override {}
	};

	// Two named cache files, copied in this order: a texture package named
	// by cache.ini and a code package named by its script; and a map the
	// game has already, in a folder it searches.
	const std::map<std::string, std::string> Copies = {
		{ "2A", "game/Textures/Walls.utx" },
		{ "40", "game/System/MyMod.u" },
	};

	void WriteFixture(const FTempFolder& Work)
	{
		fs::create_directories(Work / "cache");
		fs::create_directories(Work / "game/Maps");
		WritePackage(Work / "game/Maps/Old.unr", MakeLevelPackage(std::string("Old"), std::string("Someone"), 69, 7));
		FPackageDesc Walls = NewPackage(69, 2);
		AddObject(Walls, "Engine", "Texture", "Plate");
		WritePackage(Work / ("cache/" + CacheName("2A")), Walls);
		WriteCacheIni(Work / "cache", { { CacheKey("2A"), "Walls.utx" } });
		WritePackage(Work / ("cache/" + CacheName("40")), MakeCodePackage("MyMod", { "MyWeapon" }));
	}

	struct FRestoreOutcome
	{
		INT ExitCode = -1;
		std::string Thrown;
		std::string Said;
		bool bReport = false; // a report of the program is at its path
		FTreeContents Tree;
	};

	// The restore as its program runs it, with the report asked for beside
	// the two folders.
	FRestoreOutcome RunRestore(const FTempFolder& Work)
	{
		FRestoreOptions Options;
		Options.Cache = FString(Widen(Work / "cache").c_str());
		Options.Game = FString(Widen(Work / "game").c_str());
		Options.bJson = 1;
		Options.JsonPath = FString(Widen(Work / "report.json").c_str());
		FRecordingFeedback Feedback;
		FFeedbackContext* Saved = GFeedback;
		GFeedback = &Feedback;
		// The names of cache.ini come through the configuration.
		GConfig = FConfigCacheIni::Create();
		FRestoreOutcome Outcome;
		Outcome.Thrown = ThrownMessage([&] {
			FRestore Restore(Options);
			Outcome.ExitCode = Restore.Run();
		});
		delete GConfig;
		GConfig = nullptr;
		GFeedback = Saved;
		Outcome.Said = Feedback.Lines;
		return Outcome;
	}

	// What the run left, looked at once the switch is gone.
	void LookAt(const FTempFolder& Work, FRestoreOutcome& Outcome)
	{
		Outcome.bReport = IsRestoreReport(FString(Widen(Work / "report.json").c_str())) != 0;
		Outcome.Tree = ReadTreeContents(Work.Path());
	}

	// The tree without the report, which is new content by right, and
	// without a temporary file whose name a message gives (a report left
	// where it is said to be).
	FTreeContents WithoutReport(const FTreeContents& Tree, const std::string& Said)
	{
		FTreeContents Result;
		for (const auto& Entry : Tree)
		{
			const std::string Name = fs::path(Entry.first).filename().string();
			const bool Named = IsTempFileName(Widen(Name).c_str()) && Said.find(Name) != std::string::npos;
			if (Entry.first != "report.json" && !Named)
				Result.insert(Entry);
		}
		return Result;
	}

	// The clean run's tree without the copies of the files in NotCopied.
	FTreeContents WithoutCopies(const FTreeContents& Clean, const std::string& NotCopied)
	{
		FTreeContents Expected = Clean;
		for (const auto& Copy : Copies)
			if (NotCopied.find(Copy.first) != std::string::npos)
				Expected.erase(Copy.second);
		return Expected;
	}

	const uint32_t LOCKED = PLAT_ERROR_SHARING_VIOLATION;
	const uint32_t DEVICE = 1117;
	const uint32_t FULL = PLAT_ERROR_DISK_FULL;
	const uint32_t THE_FAULT = 0xFFFFFFFF; // the injected error
	// The copy that the step belongs to: its folders are made (one call, or
	// one per part of the path on Windows) after the temporary file of the
	// copy before it.
	const char* const COPY_OF_STEP = "<the copy of the step>";

	// The calls of Kind from First to Last (0: the last one) fail in turn,
	// with Error. The run ends with ExitCode, without the copies of the
	// files in NotCopied (by the first two hex digits of their names), with
	// or without its report; a line says Says and, unless TextOf is 0, the
	// system's text of that error.
	struct FRestoreCase
	{
		EPlatCallKind Kind;
		int First, Last;
		uint32_t Error;
		INT ExitCode;
		const char* NotCopied;
		bool bReport;
		const char* Says;
		uint32_t TextOf;
	};

	const FRestoreCase RestoreCases[] = {
		// The checks before the run: the cache listed, cache.ini read.
		{ PCK_FindFirst, 1, 1, LOCKED, 1, "2A 40", false, "ERROR: the cache folder", THE_FAULT },
		{ PCK_OpenRead, 1, 1, LOCKED, 1, "2A 40", false, "cannot be read, so nothing was copied", THE_FAULT },
		{ PCK_Read, 1, 1, DEVICE, 1, "2A 40", false, "cannot be read, so nothing was copied", THE_FAULT },
		// Taking the cache's folders by identity, looking for the game's
		// ini, and where the game folders lie: nothing in this fixture
		// depends on what they find, and their failures are not said.
		{ PCK_FindFirst, 2, 10, LOCKED, 0, "", true, "", 0 },
		// The report's temporary file, made before anything is copied.
		{ PCK_OpenWrite, 1, 1, LOCKED, 1, "2A 40", false, "ERROR: the report", THE_FAULT },
		// The scan: the cache listed again, the files read.
		{ PCK_FindFirst, 11, 12, LOCKED, 1, "2A 40", false, "ERROR: the cache folder", THE_FAULT },
		{ PCK_OpenRead, 2, 2, LOCKED, 0, "2A", true, "unreadable: 2A", 0 },
		{ PCK_Read, 2, 2, DEVICE, 0, "2A", true, "unreadable: 2A", THE_FAULT },
		{ PCK_OpenRead, 3, 3, LOCKED, 0, "40", true, "unreadable: 40", 0 },
		{ PCK_Read, 3, 3, DEVICE, 0, "40", true, "unreadable: 40", THE_FAULT },
		// The packages the game has: a folder it searches listed, a map's
		// summary read. What cannot be read there is passed over.
		{ PCK_FindFirst, 13, 13, LOCKED, 0, "", true, "Warning: the folder", THE_FAULT },
		{ PCK_OpenRead, 4, 4, LOCKED, 0, "", true, "Passed over", 0 },
		{ PCK_Read, 4, 4, DEVICE, 0, "", true, "Passed over", 0 },
		// Each copy: its folder made (a failure shows as the missing path),
		// the source opened and read, the temporary file made, written,
		// flushed, closed and renamed into place. Its name is looked up in
		// memory, in the folders listed once.
		{ PCK_CreateDirectory, 1, 0, LOCKED, 1, COPY_OF_STEP, true, COPY_OF_STEP, PLAT_ERROR_PATH_NOT_FOUND },
		{ PCK_OpenRead, 5, 5, LOCKED, 1, "2A", true, "the cache file could not be read", THE_FAULT },
		{ PCK_OpenRead, 6, 6, LOCKED, 1, "40", true, "the cache file could not be read", THE_FAULT },
		{ PCK_Read, 5, 6, DEVICE, 1, "2A", true, "the cache file could not be read", THE_FAULT },
		{ PCK_Read, 7, 8, DEVICE, 1, "40", true, "the cache file could not be read", THE_FAULT },
		{ PCK_OpenWrite, 2, 2, LOCKED, 1, "2A", true, "copy failed: 2A", THE_FAULT },
		{ PCK_OpenWrite, 3, 3, LOCKED, 1, "40", true, "copy failed: 40", THE_FAULT },
		{ PCK_Write, 1, 1, FULL, 1, "2A", true, "(the disk is full)", 0 },
		{ PCK_Write, 2, 2, FULL, 1, "40", true, "(the disk is full)", 0 },
		{ PCK_FlushFile, 1, 1, DEVICE, 1, "2A", true, "copy failed: 2A", THE_FAULT },
		{ PCK_FlushFile, 2, 2, DEVICE, 1, "40", true, "copy failed: 40", THE_FAULT },
		{ PCK_Close, 5, 5, DEVICE, 1, "2A", true, "copy failed: 2A", THE_FAULT },
		{ PCK_Close, 7, 7, DEVICE, 1, "40", true, "copy failed: 40", THE_FAULT },
		{ PCK_MoveFile, 1, 1, LOCKED, 1, "2A", true, "copy failed: 2A", THE_FAULT },
		{ PCK_MoveFile, 2, 2, LOCKED, 1, "40", true, "copy failed: 40", THE_FAULT },
		// Closing what was only read.
		{ PCK_Close, 1, 4, DEVICE, 0, "", true, "", 0 },
		{ PCK_Close, 6, 6, DEVICE, 0, "", true, "", 0 },
		{ PCK_Close, 8, 8, DEVICE, 0, "", true, "", 0 },
		// The report: written, closed, renamed into place (when that fails,
		// the message says where this run's report is).
		{ PCK_Write, 3, 3, FULL, 1, "", false, "ERROR: the report", THE_FAULT },
		{ PCK_Close, 9, 9, DEVICE, 1, "", false, "ERROR: the report", THE_FAULT },
		{ PCK_MoveFile, 3, 3, LOCKED, 1, "", false, "this run's report is", THE_FAULT },
	};

	// A line of Said that holds Says and Text.
	bool SaysIt(const std::string& Said, const std::string& Says, const std::string& Text)
	{
		size_t Start = 0;
		for (size_t End; (End = Said.find('\n', Start)) != std::string::npos; Start = End + 1)
		{
			const std::string Line = Said.substr(Start, End - Start);
			if (Line.find(Says) != std::string::npos && Line.find(Text) != std::string::npos)
				return true;
		}
		return false;
	}

	struct FCleanRestore
	{
		FPlatCallCounts Counts{};
		std::vector<EPlatCallKind> Sequence;
		FTreeContents Before, After;
	};

	// The lead of the copy Step belongs to: the first after the report's
	// temporary file, then one per temporary file of a copy.
	std::string CopyOfStep(const FCleanRestore& Clean, const FPlatFault& Step)
	{
		const int Creates = CountsBefore(Clean.Sequence, Step)[PCK_OpenWrite];
		return Creates == 1 ? "2A" : Creates == 2 ? "40" : "?";
	}

	FCleanRestore CleanRestore()
	{
		FTempFolder Work;
		WriteFixture(Work);
		FCleanRestore Clean;
		Clean.Before = ReadTreeContents(Work.Path());
		FRestoreOutcome Outcome;
		{
			FPlatFaults Counting;
			Outcome = RunRestore(Work);
			Clean.Counts = Counting.AllCounts();
			Clean.Sequence = Counting.Sequence();
		}
		LookAt(Work, Outcome);
		Clean.After = WithoutReport(Outcome.Tree, Outcome.Said);
		EXPECT_EQ(Outcome.ExitCode, 0) << Outcome.Said;
		EXPECT_TRUE(Outcome.bReport);
		for (const auto& Copy : Copies)
			EXPECT_TRUE(Clean.After.count(Copy.second)) << Copy.second << "\n" << Outcome.Said;
		return Clean;
	}

	void RunFailingRestore(const FRestoreCase& Case, const FPlatFault& Fault, const FCleanRestore& Clean)
	{
		SCOPED_TRACE(DescribeFault(Fault));
		FTempFolder Work;
		WriteFixture(Work);
		FRestoreOutcome Outcome;
		{
			FPlatFaults Switch({ Fault });
			Outcome = RunRestore(Work);
			EXPECT_TRUE(Switch.Fired(Fault));
		}
		LookAt(Work, Outcome);
		const std::string Copy = CopyOfStep(Clean, Fault);
		const std::string NotCopied = Case.NotCopied == COPY_OF_STEP ? Copy : Case.NotCopied;
		const std::string Says = Case.Says == COPY_OF_STEP ? "copy failed: " + Copy : Case.Says;
		const FTreeContents After = WithoutReport(Outcome.Tree, Outcome.Said);
		EXPECT_EQ(TreeDamage(Clean.Before, After), std::vector<std::string>{});
		EXPECT_EQ(After, WithoutCopies(Clean.After, NotCopied));
		EXPECT_EQ(Outcome.Thrown, "");
		EXPECT_EQ(Outcome.ExitCode, Case.ExitCode) << Outcome.Said;
		EXPECT_EQ(Outcome.bReport, Case.bReport);
		const uint32_t TextOf = Case.TextOf == THE_FAULT ? Case.Error : Case.TextOf;
		const std::string Text = TextOf ? Narrow(appSystemErrorText(TextOf)) : "";
		EXPECT_TRUE(SaysIt(Outcome.Said, Says, Text)) << "no line says \"" << Says << "\" with \"" << Text << "\":\n" << Outcome.Said;
	}
}

// Every step of a restore fails in turn: no file is lost or changed, no
// partial copy has a real name, no temporary file is left unsaid, the
// cause is said and the exit code is right.
TEST(RestoreFaults, EveryStepOfARestoreFailsSafely)
{
	const FCleanRestore Clean = CleanRestore();
	std::vector<FPlatFault> Tried;
	for (const FRestoreCase& Case : RestoreCases)
		for (int Nth = Case.First; Nth <= (Case.Last ? Case.Last : Clean.Counts[Case.Kind]); Nth++)
		{
			Tried.push_back({ Case.Kind, Nth, Case.Error });
			RunFailingRestore(Case, Tried.back(), Clean);
		}
	EXPECT_EQ(UntriedCalls(OnlyKindsOf(Clean.Counts, Tried), {}, Tried), std::vector<std::string>{});
}
