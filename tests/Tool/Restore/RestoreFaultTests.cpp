// Every call of a restore, failed in turn by the platform switch, in this
// process: for each kind of call the first, the second, ... until the run
// makes no more of them. The run has the game's ini, packages the game has
// installed, a folder of known packages and its report; after every run
// the same promises are checked.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "CacheFixtures.h"
#include "FFeedbackContext.h"
#include "RestoreRun.h"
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

	// The cache files by the two hex digits their names start with, and
	// where the clean run puts them: one named by cache.ini, one by its
	// script, one by a known package; 60 is installed already.
	const std::map<std::string, std::string> Copies = {
		{ "2A", "game/Textures/Walls.utx" },
		{ "40", "game/System/MyMod.u" },
		{ "50", "game/Textures/Known.utx" },
	};

	void WriteText(const std::string& Path, const std::string& Text)
	{
		std::ofstream Out(Path, std::ios::binary);
		Out << Text;
	}

	FPackageDesc Textures(const std::string& Object, uint32_t Seed)
	{
		FPackageDesc Desc = NewPackage(69, Seed);
		AddObject(Desc, "Engine", "Texture", Object);
		return Desc;
	}

	void WriteFixture(const FTempFolder& Work)
	{
		fs::create_directories(Work / "cache");
		fs::create_directories(Work / "game/Maps");
		fs::create_directories(Work / "game/System");
		fs::create_directories(Work / "game/Sounds");
		fs::create_directories(Work / "known");
		WriteText(Work / "game/System/Game.ini",
			"[Core.System]\r\nPaths=../System/*.u\r\nPaths=../Maps/*.unr\r\nPaths=../Textures/*.utx\r\nPaths=../Sounds/*.uax\r\n");
		WritePackage(Work / "game/Maps/Old.unr", MakeLevelPackage(std::string("Old"), std::string("Someone"), 69, 7));
		WritePackage(Work / "game/Sounds/Installed.uax", MakeObjectPackage("Engine", "Sound", { "Hum" }, 69, 6));
		WritePackage(Work / "known/Known.utx", Textures("Sky", 5));
		WritePackage(Work / ("cache/" + CacheName("2A")), Textures("Plate", 2));
		WritePackage(Work / ("cache/" + CacheName("40")), MakeCodePackage("MyMod", { "MyWeapon" }));
		WritePackage(Work / ("cache/" + CacheName("50")), Textures("Sky", 5));
		WritePackage(Work / ("cache/" + CacheName("60")), MakeObjectPackage("Engine", "Sound", { "Hum" }, 69, 6));
		WriteCacheIni(Work / "cache", { { CacheKey("2A"), "Walls.utx" } });
	}

	struct FRestoreOutcome
	{
		INT ExitCode = -1;
		std::string Thrown;
		std::string Said;
		bool bReport = false; // a report of the program is at its path
		FTreeContents Tree;
	};

	// The restore as its program runs it, with the known folder and the
	// report asked for beside the two folders.
	FRestoreOutcome RunRestore(const FTempFolder& Work, BYTE bDryRun = 0)
	{
		FRestoreOptions Options;
		Options.Cache = FString(Widen(Work / "cache").c_str());
		Options.Game = FString(Widen(Work / "game").c_str());
		Options.bJson = 1;
		Options.bDryRun = bDryRun;
		Options.JsonPath = FString(Widen(Work / "report.json").c_str());
		Options.KnownFolders.Emplace(Widen(Work / "known").c_str());
		FRecordingFeedback Feedback;
		FFeedbackContext* Saved = GFeedback;
		GFeedback = &Feedback;
		FRestoreOutcome Outcome;
		Outcome.Thrown = ThrownMessage([&] {
			FRestoreRun Restore(Options);
			Outcome.ExitCode = Restore.Run();
		});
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

	// Whether Line gives the failure Error as its reason: the system's own
	// text, or the program's words for a full disk (which POSIX follows with
	// the system's text).
	bool NamesCause(const std::string& Line, uint32_t Error)
	{
		const std::string Text = Narrow(appSystemErrorText(FPlatError{ Error, PlatSystemErrorFor(Error) }));
		return Line.find(Text) != std::string::npos || (Error == PLAT_ERROR_DISK_FULL && Line.find("the disk is full") != std::string::npos);
	}

	bool SomeLineNamesCause(const std::vector<std::string>& Lines, uint32_t Error)
	{
		for (const std::string& Line : Lines)
			if (NamesCause(Line, Error))
				return true;
		return false;
	}

	// A package of the game's or the known folders that could not be read
	// is passed over and counted: the name it would lend is not known.
	bool PassedOver(const std::string& Said)
	{
		return !LinesWith(Said, "Passed over").empty();
	}

	// The step of a run whose failure a line must name in its own words,
	// known by the kind of call and the end of the path it was made on.
	struct FKeyedMessage
	{
		EPlatCallKind Kind;
		const char* SubjectEnd;
		const char* Says;
	};

	const FKeyedMessage KeyedMessages[] = {
		{ PCK_OpenRead, "cache.ini", "cache.ini" },
		{ PCK_FindFirst, "known/*", "Warning: the folder" },
		{ PCK_FindFirst, "game/Sounds/*", "Warning: the folder" },
		{ PCK_ReplaceFile, "report.json", "ERROR: the earlier report" },
	};

	bool EndsWith(const std::string& Text, const std::string& End)
	{
		return Text.size() >= End.size() && Text.compare(Text.size() - End.size(), End.size(), End) == 0;
	}

	struct FCleanRestore
	{
		FTreeContents Before, After;
		std::vector<FPlatStep> Steps;
		std::string EarlierReport; // "" for a run without one
		std::string Work;          // where the clean run ran
	};

	// The fixture and, for the run that finds an earlier report, the one a
	// dry run left.
	void Prepare(const FTempFolder& Work, const std::string& EarlierReport)
	{
		WriteFixture(Work);
		if (!EarlierReport.empty())
			WriteText(Work / "report.json", EarlierReport);
	}

	FCleanRestore CleanRestore(bool bEarlierReport)
	{
		FCleanRestore Clean;
		if (bEarlierReport)
		{
			FTempFolder Dry;
			WriteFixture(Dry);
			const FRestoreOutcome Outcome = RunRestore(Dry, 1);
			EXPECT_EQ(Outcome.ExitCode, 0) << Outcome.Said;
			Clean.EarlierReport = ReadTextFile(Dry / "report.json");
		}
		FTempFolder Work;
		Clean.Work = Work.Path();
		Prepare(Work, Clean.EarlierReport);
		Clean.Before = WithoutReport(ReadTreeContents(Work.Path()), "");
		FRestoreOutcome Outcome;
		{
			FPlatFaults Counting;
			Outcome = RunRestore(Work);
			Clean.Steps = Counting.Steps();
		}
		LookAt(Work, Outcome);
		Clean.After = WithoutReport(Outcome.Tree, Outcome.Said);
		EXPECT_EQ(Outcome.ExitCode, 0) << Outcome.Said;
		EXPECT_TRUE(Outcome.bReport);
		for (const auto& Copy : Copies)
			EXPECT_TRUE(Clean.After.count(Copy.second)) << Copy.second << "\n" << Outcome.Said;
		EXPECT_EQ(LinesWith(Outcome.Said, "already installed: " + CacheName("60")).size(), 1u) << Outcome.Said;
		return Clean;
	}

	// One run with Fault: the promises that hold whatever step fails.
	// Returns whether the run reached the call that Fault aims at.
	// With Also, the calls that fail beside Fault (a clean-up after it).
	bool RunFailingRestore(const FPlatFault& Fault, const FCleanRestore& Clean, const std::vector<FPlatFault>& Also = {})
	{
		FTempFolder Work;
		Prepare(Work, Clean.EarlierReport);
		FRestoreOutcome Outcome;
		std::string Subject;
		{
			std::vector<FPlatFault> Faults = { Fault };
			Faults.insert(Faults.end(), Also.begin(), Also.end());
			FPlatFaults Switch(Faults);
			Outcome = RunRestore(Work);
			const FPlatStep* Step = Switch.StepOf(Fault);
			if (!Step)
				return false;
			Subject = Step->Subject;
		}
		SCOPED_TRACE(DescribeFault(Fault) + " on " + Subject + (Clean.EarlierReport.empty() ? "" : ", with an earlier report"));
		LookAt(Work, Outcome);
		const FTreeContents After = WithoutReport(Outcome.Tree, Outcome.Said);
		EXPECT_EQ(Outcome.Thrown, "");
		// Nothing lost, nothing partial under a real name, no temporary file
		// left unsaid; nothing but the clean run's copies added.
		EXPECT_EQ(TreeDamage(Clean.Before, After), std::vector<std::string>{}) << Outcome.Said;
		for (const auto& Entry : After)
		{
			const auto Was = Clean.Before.find(Entry.first);
			const auto Copied = Clean.After.find(Entry.first);
			EXPECT_TRUE((Was != Clean.Before.end() && Was->second == Entry.second) || (Copied != Clean.After.end() && Copied->second == Entry.second))
				<< "not in the clean run: " << Entry.first << "\n" << Outcome.Said;
		}
		// A failure said is the exit code 1, and the other way round.
		const std::vector<std::string> Failures = LinesWith(Outcome.Said, "copy failed: "), Errors = LinesWith(Outcome.Said, "ERROR");
		if (Failures.empty() && Errors.empty())
		{
			EXPECT_EQ(Outcome.ExitCode, 0) << Outcome.Said;
		}
		else
		{
			EXPECT_TRUE(Outcome.ExitCode == 1 || Outcome.ExitCode == 2) << Outcome.ExitCode << "\n" << Outcome.Said;
		}
		for (const std::string& Line : Failures)
			EXPECT_TRUE(NamesCause(Line, Fault.Error)) << Line;
		for (const std::string& Line : Errors)
			EXPECT_TRUE(NamesCause(Line, Fault.Error)) << Line;
		// A copy the clean run made, or the report, missing: a line names
		// the file and the cause, unless the run stopped on an error that
		// names it.
		const std::vector<std::string> Warnings = LinesWith(Outcome.Said, "Warning: ");
		if (Errors.empty())
		{
			for (const auto& Copy : Copies)
				if (!After.count(Copy.second))
				{
					EXPECT_TRUE(SomeLineNamesCause(LinesWith(Outcome.Said, CacheName(Copy.first)), Fault.Error) || SomeLineNamesCause(Warnings, Fault.Error) || PassedOver(Outcome.Said))
						<< "not copied and not said why: " << Copy.first << "\n" << Outcome.Said;
				}
			EXPECT_TRUE(Outcome.bReport) << "no report and no error\n" << Outcome.Said;
		}
		for (const FKeyedMessage& Keyed : KeyedMessages)
			if (Keyed.Kind == Fault.Kind && EndsWith(Subject, Keyed.SubjectEnd))
			{
				EXPECT_TRUE(SomeLineNamesCause(LinesWith(Outcome.Said, Keyed.Says), Fault.Error)) << "no line says \"" << Keyed.Says << "\":\n" << Outcome.Said;
			}
		return true;
	}

	// The report's own steps: on the report and on its temporary file,
	// which lies beside it in the work folder.
	bool IsReportStep(const FPlatStep& Step, const std::string& Work)
	{
		const fs::path Subject(Step.Subject);
		const std::string Name = Subject.filename().string();
		return Name == "report.json" || (IsTempFileName(Widen(Name).c_str()) && Subject.parent_path() == fs::path(Work));
	}

	// Every call, or with an earlier report only the report's steps: the
	// others are those of the run without one.
	void FailEveryCallOfARestore(bool bEarlierReport)
	{
		const FCleanRestore Clean = CleanRestore(bEarlierReport);
		const auto Start = std::chrono::steady_clock::now();
		std::function<bool(const FPlatStep&)> Include;
		if (bEarlierReport)
			Include = [&](const FPlatStep& Step) { return IsReportStep(Step, Clean.Work); };
		const int Runs = FailEachCall([&](const FPlatFault& Fault) { return RunFailingRestore(Fault, Clean); }, PlainFaultError, Clean.Steps, FaultLoopMaxPerSubject(), Include);
		const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
		std::printf("%d runs in %.1f s\n", Runs, Seconds);
	}
}

// Every call of a restore fails in turn: no file is lost or changed, no
// partial copy has a real name, no temporary file is left unsaid, the
// cause is said and the exit code is right.
TEST(RestoreFaults, EveryCallOfARestoreFailsSafely)
{
	FailEveryCallOfARestore(false);
}

// The report's steps where an earlier report of the program is replaced.
TEST(RestoreFaults, EveryCallOfARestoreOverAnEarlierReportFailsSafely)
{
	FailEveryCallOfARestore(true);
}

// The steps after which a copy or the report removes its temporary file
// fail, and that removal fails too: the file stays, and a line gives its
// name; nothing else changes.
TEST(RestoreFaults, ATemporaryFileThatCannotBeRemovedAfterAFailureIsSaid)
{
	const FCleanRestore Clean = CleanRestore(false);
	const std::function<bool(const FPlatStep&)> AfterTheTemporaryFile = [](const FPlatStep& Step) {
		for (EPlatCallKind Kind : { PCK_Read, PCK_Write, PCK_FlushFile, PCK_WriteBack, PCK_CopyFileTime, PCK_Close, PCK_MoveFileAt, PCK_MoveFile, PCK_ReplaceFile })
			if (Step.Kind == Kind)
				return true;
		return false;
	};
	for (EPlatCallKind Removal : { PCK_DeleteFileAt, PCK_DeleteFile })
	{
		SCOPED_TRACE(std::string("and ") + PlatCallKindName(Removal) + " 1");
		const std::vector<FPlatFault> Also = { { Removal, 1, PlainFaultError(Removal) } };
		FailEachCall([&](const FPlatFault& Fault) { return RunFailingRestore(Fault, Clean, Also); }, PlainFaultError, Clean.Steps, FaultLoopMaxPerSubject(), AfterTheTemporaryFile);
	}
}
