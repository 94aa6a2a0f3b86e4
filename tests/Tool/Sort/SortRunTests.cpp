// Every step of the sort's run, failed in turn by the platform switch, in
// this process: the cache, the kind folders, the reading and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "CacheFixtures.h"
#include "FFeedbackContextAnsi.h"
#include "FOutputDeviceFile.h"
#include "PlatformFaults.h"
#include "SortRun.h"
#include "TestEnvironment.h"
#include "TreeDamage.h"
#include "UnPackageKind.h"

using namespace PackageWriter;
using namespace CacheFixtures;
namespace fs = std::filesystem;

namespace
{
	// The console's lines, passed on to GLog as the console does.
	class FRecordingFeedback : public FFeedbackContextAnsi
	{
	public:
		std::string Lines;
		void Serialize(const TCHAR* Text, EHardcodedName Event) override
		{
			if (Event == HN_Progress)
				return;
			Lines += Narrow(appEventName(Event)) + ": " + Narrow(Text) + "\n";
			GLog->Serialize(Text, Event);
		}
	};

	void ForgetLogFile()
	{
		delete GLogFile.Writer;
		GLogFile.Writer = nullptr;
		GLogFile.WasOpened = 0;
		GLogFile.OpenFailed = 0;
		GLogFile.OpenError = 0;
		GLogFile.OpenRefusal = nullptr;
		GLogFile.CloseError = 0;
		GLogFile.CopyToDebugger = 0;
	}

	std::string FileText(const std::string& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		return In ? std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()) : "<none>";
	}

	void WriteSmallCache(const std::string& Folder)
	{
		fs::create_directories(Folder + "/sub/uax");
		FPackageDesc Map = MakeLevelPackage(std::string("Deck"), std::string("Author"));
		ImportObject(Map, "Walls", {}, "Engine", "Texture", "Plate");
		ImportObject(Map, "Walls", {}, "Engine", "Texture", "Sky");
		WritePackage(Folder + "/" + CacheName("1C"), Map);
		FPackageDesc Walls = NewPackage(69, 2);
		AddObject(Walls, "Engine", "Texture", "Plate");
		AddObject(Walls, "Engine", "Texture", "Sky");
		WritePackage(Folder + "/" + CacheName("2A"), Walls);
		WritePackage(Folder + "/sub/" + CacheName("3E"), MakeObjectPackage("Engine", "Sound", {"Hum"}, 69, 3));
		WriteCacheIni(Folder, {{CacheKey("3E"), "Hums.uax"}});
	}

	// What a sort came to, and everything it said: the console, the log
	// file, the message that stopped it, and the log's failure at the
	// tear-down that the program reports.
	struct FSortOutcome
	{
		BOOL Result = 0;
		std::string Thrown;
		std::string Said;
		std::string Log;
		FTreeContents Cache;
	};

	// The sort as the program runs it, in this process: the log file in the
	// folder "run", SortCacheFolder over "cache", the log torn down.
	FSortOutcome RunSort(const FTempFolder& Folder)
	{
		const fs::path Saved = fs::current_path();
		fs::create_directories(Folder / "run");
		fs::current_path(Folder / "run");
		ForgetLogFile();
		FRecordingFeedback Feedback;
		FFeedbackContext* SavedFeedback = GFeedback;
		GFeedback = &Feedback;
		GLog->AddDevice(&GLogFile);
		FSortOutcome Outcome;
		const std::u16string Cache = Widen(Folder / "cache");
		// The program sorts nothing without its log file: its first line
		// opens it.
		Outcome.Thrown = ThrownMessage([&] {
			GLog->Logf(HN_Init, TEXT("Vellimor tool"));
			FSortOptions Options;
			Options.LogFileShort = LOG_FILE_NAME;
			Outcome.Result = GLogFile.OpenError ? 0 : SortCacheFolder(Cache.c_str(), Options);
		});
		const DWORD OpenError = GLogFile.OpenError;
		GLogFile.TearDown();
		GLog->RemoveDevice(&GLogFile);
		const DWORD CloseError = GLogFile.CloseError;
		ForgetLogFile();
		GFeedback = SavedFeedback;
		fs::current_path(Saved);
		Outcome.Log = FileText(Folder / "run/Vellimor.log");
		Outcome.Said = Feedback.Lines + Outcome.Log + Outcome.Thrown + "\n";
		if (CloseError)
			Outcome.Said += "log not closed (" + std::to_string(CloseError) + ")\n";
		if (OpenError)
			Outcome.Said += "log not opened (" + std::to_string(OpenError) + ")\n";
		Outcome.Cache = ReadTreeContents(Folder / "cache");
		return Outcome;
	}

	// The cache's files by the two hex digits their names start with.
	std::string LeadOf(const std::string& RelativePath)
	{
		const std::string Name = fs::path(RelativePath).filename().string();
		return Name.size() == 36 && Name.compare(32, 4, ".uxx") == 0 ? Name.substr(0, 2) : "";
	}

	// The tree of a run in which the files with the leads in Stays were
	// not moved, and all others as in the clean run.
	FTreeContents WithStaying(const FTreeContents& Clean, const FTreeContents& Before, const std::string& Stays)
	{
		FTreeContents Expected;
		for (const auto& Entry : Clean)
			if (LeadOf(Entry.first).empty() || Stays.find(LeadOf(Entry.first)) == std::string::npos)
				Expected.insert(Entry);
		for (const auto& Entry : Before)
			if (!LeadOf(Entry.first).empty() && Stays.find(LeadOf(Entry.first)) != std::string::npos)
				Expected.insert(Entry);
		return Expected;
	}

	// Whether a line of Lines gives Error as its reason: its system text, or
	// its number in the form the log gives Win32 numbers ("(112)").
	bool NamesCause(const std::vector<std::string>& Lines, uint32_t Error)
	{
		const std::string Text = Narrow(appSystemErrorText(FPlatError{ Error, PlatSystemErrorFor(Error) }));
		for (const std::string& Line : Lines)
			if (Line.find(Text) != std::string::npos || Line.find("(" + std::to_string(Error) + ")") != std::string::npos)
				return true;
		return false;
	}

	// The steps whose failure shows as another cause: a kind folder that
	// could not be made is said, and each move into it fails as a move
	// into a folder that is not there.
	bool IsFolderOfAMove(const FPlatStep& Step)
	{
		return Step.Kind == PCK_CreateFolderAt;
	}

	// The steps whose failure a line must name in its own words, known by
	// the kind of call and the end of the path it was made on.
	struct FKeyedMessage
	{
		EPlatCallKind Kind;
		const char* SubjectEnd;
		const char* Says;
		const char* OrSays = nullptr;
	};

	const FKeyedMessage KeyedMessages[] = {
		{ PCK_FindFirst, "cache/*", "nothing was sorted" },
		{ PCK_FindFirst, "sub/*.uxx", "Skipping folder" },
		{ PCK_OpenRead, "cache.ini", "cache.ini" },
		{ PCK_MoveFile, ".uxx", "Error moving file" },
		// Its lines: the run stops; its last lines: the program says so.
		{ PCK_Write, "Vellimor.log", "Write to file failed", "log not closed" },
		{ PCK_CreateDirectory, "utx", "could not be made" },
	};

	bool EndsWith(const std::string& Text, const std::string& End)
	{
		return Text.size() >= End.size() && Text.compare(Text.size() - End.size(), End.size(), End) == 0;
	}

	// How the program ends a run: 0 when SortCacheFolder sorted and the log was
	// closed, else 1.
	int ExitCodeOf(const FSortOutcome& Outcome)
	{
		return Outcome.Thrown.empty() && Outcome.Result && Outcome.Said.find("log not closed") == std::string::npos ? 0 : 1;
	}

	// The cache's file whose name starts with Lead, as the lines name it.
	std::string FileOf(const FTreeContents& Tree, const std::string& Lead)
	{
		for (const auto& Entry : Tree)
			if (LeadOf(Entry.first) == Lead)
				return fs::path(Entry.first).filename().string();
		return Lead;
	}

	struct FCleanSort
	{
		FTreeContents Before, After;
		std::vector<FPlatStep> Steps;
		std::string Log;
	};

	// The log's lines that name a file, or say that it has no name, from
	// the cache file's own name on (the runs' folders differ).
	std::vector<std::string> NamingLines(const std::string& Log)
	{
		std::vector<std::string> Result;
		for (const char* Says : {"EXACT MATCH ", " rate of ", " is unknown "})
			for (const std::string& Line : LinesWith(Log, Says))
			{
				const size_t End = Line.find(".uxx");
				Result.push_back(End == std::string::npos || End < 32 ? Line : Line.substr(End - 32));
			}
		return Result;
	}

	FCleanSort CleanSort()
	{
		FTempFolder Folder;
		WriteSmallCache(Folder / "cache");
		FCleanSort Clean;
		Clean.Before = ReadTreeContents(Folder / "cache");
		FSortOutcome Outcome;
		{
			FPlatFaults Counting;
			Outcome = RunSort(Folder);
			Clean.Steps = Counting.Steps();
		}
		Clean.After = Outcome.Cache;
		Clean.Log = Outcome.Log;
		EXPECT_FALSE(NamingLines(Clean.Log).empty()) << Clean.Log;
		EXPECT_EQ(ExitCodeOf(Outcome), 0);
		EXPECT_EQ(Outcome.Said.find("rror"), std::string::npos) << Outcome.Said;
		EXPECT_NE(Clean.After, Clean.Before);
		return Clean;
	}

	// One sort with Fault: whatever step fails, no file is lost or changed,
	// each file is where the clean run put it or where it was, a file moves
	// only with its line in the log, and what did not happen is said with
	// its cause. Returns whether the run reached the call Fault aims at.
	bool RunFailingSort(const FPlatFault& Fault, const FCleanSort& Clean)
	{
		FTempFolder Folder;
		WriteSmallCache(Folder / "cache");
		FSortOutcome Outcome;
		FPlatStep Step;
		{
			FPlatFaults Switch({ Fault });
			Outcome = RunSort(Folder);
			if (!Switch.StepOf(Fault))
				return false;
			Step = *Switch.StepOf(Fault);
		}
		SCOPED_TRACE(DescribeFault(Fault) + " on " + Step.Subject);
		EXPECT_EQ(TreeDamage(Clean.Before, Outcome.Cache), std::vector<std::string>{});
		std::string Stays;
		for (const auto& Entry : Clean.Before)
		{
			const std::string Lead = LeadOf(Entry.first);
			if (!Lead.empty() && Outcome.Cache.count(Entry.first) && !Clean.After.count(Entry.first))
				Stays += Lead + " ";
		}
		EXPECT_EQ(Outcome.Cache, WithStaying(Clean.After, Clean.Before, Stays)) << Outcome.Said;
		// A file moves only after its line is in the log file.
		for (const auto& Entry : Outcome.Cache)
			if (!Clean.Before.count(Entry.first))
			{
				EXPECT_NE(Outcome.Log.find(fs::path(Entry.first).filename().string()), std::string::npos) << Entry.first;
			}
		// Only the log's own failure stops the run with a thrown message.
		if (!Outcome.Thrown.empty())
		{
			EXPECT_EQ(Outcome.Thrown.rfind("Write to file failed", 0), 0u) << Outcome.Thrown;
		}
		const int ExitCode = ExitCodeOf(Outcome);
		if (ExitCode != 0)
		{
			EXPECT_TRUE(NamesCause(LinesWith(Outcome.Said, ""), Fault.Error)) << "the run failed and does not say why:\n" << Outcome.Said;
		}
		// A run that ends well names every file as the clean run did, or
		// says the cause (a file that names another could not be read).
		const std::vector<std::string> Naming = NamingLines(Outcome.Log);
		for (const std::string& Line : NamingLines(Clean.Log))
			if (ExitCode == 0 && std::find(Naming.begin(), Naming.end(), Line) == Naming.end())
			{
				EXPECT_TRUE(NamesCause(LinesWith(Outcome.Said, ""), Fault.Error))
					<< "named otherwise and not said why: " << Line << "\n" << Outcome.Said;
			}
		// A file left where it was: a line names it and the cause, or the
		// run failed as a whole and says why.
		for (size_t At = 0; ExitCode == 0 && At + 2 < Stays.size(); At += 3)
		{
			const std::string Lead = Stays.substr(At, 2);
			const std::vector<std::string> Lines = LinesWith(Outcome.Said, FileOf(Clean.Before, Lead));
			const bool Said = IsFolderOfAMove(Step) ? NamesCause(LinesWith(Outcome.Said, "could not be made"), Fault.Error) && !LinesWith(Outcome.Said, "Error moving file").empty()
				: NamesCause(Lines, Fault.Error) || NamesCause(LinesWith(Outcome.Said, "Warning: "), Fault.Error);
			EXPECT_TRUE(Said) << Lead << " stays and no line says why:\n" << Outcome.Said;
		}
		for (const FKeyedMessage& Keyed : KeyedMessages)
			if (Keyed.Kind == Fault.Kind && EndsWith(Step.Subject, Keyed.SubjectEnd))
			{
				const std::string Said = Outcome.Said + Outcome.Thrown + "\n";
				EXPECT_TRUE(NamesCause(LinesWith(Said, Keyed.Says), Fault.Error) || (Keyed.OrSays && NamesCause(LinesWith(Said, Keyed.OrSays), Fault.Error)))
					<< "no line says \"" << Keyed.Says << "\":\n" << Outcome.Said;
			}
		return true;
	}
}

// Every call of a sort fails in turn (for each kind the first, the
// second, ... until a run makes no more): no file is lost or changed, a
// file is moved only with its line in the log, and the failure is said.
TEST(SortFaults, EveryCallOfASortFailsSafely)
{
	const FCleanSort Clean = CleanSort();
	FailEachCall([&](const FPlatFault& Fault) { return RunFailingSort(Fault, Clean); }, PlainFaultError, Clean.Steps, FaultLoopMaxPerSubject());
}
