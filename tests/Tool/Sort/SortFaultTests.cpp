// Every step of the sort's run, failed in turn by the platform switch, in
// this process: the cache, the kind folders, the reading and the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "CacheFixtures.h"
#include "FConfigCacheIni.h"
#include "FFeedbackContextAnsi.h"
#include "FOutputDeviceFile.h"
#include "PlatformFaults.h"
#include "RipCache.h"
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
	// folder "run", RipCache over "cache", the log torn down.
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
		// The names of cache.ini come through the configuration.
		GConfig = FConfigCacheIni::Create();
		FSortOutcome Outcome;
		const std::u16string Cache = Widen(Folder / "cache");
		Outcome.Thrown = ThrownMessage([&] { Outcome.Result = RipCache(Cache.c_str()); });
		delete GConfig;
		GConfig = nullptr;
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

	// A line of Said that holds Says, and "(Number)" unless Number is 0.
	bool SaysIt(const std::string& Said, const std::string& Says, uint32_t Number)
	{
		size_t Start = 0;
		for (size_t End; (End = Said.find('\n', Start)) != std::string::npos; Start = End + 1)
		{
			const std::string Line = Said.substr(Start, End - Start);
			if (Line.find(Says) != std::string::npos && (!Number || Line.find("(" + std::to_string(Number) + ")") != std::string::npos))
				return true;
		}
		return false;
	}

	enum ESortEnd
	{
		SE_Done,    // RipCache returns 1: the run went on
		SE_Refused, // RipCache returns 0 before anything changed
		SE_Stopped, // a thrown failure stopped it: the program exits 1
	};

	// Error numbers that no fallback uses.
	const uint32_t LOCKED = PLAT_ERROR_SHARING_VIOLATION;
	const uint32_t DEVICE = 1117;
	const uint32_t FULL = PLAT_ERROR_DISK_FULL;
	const char* const SYSTEM_TEXT = "<the system's text>";
	const char* const FOLDER_STEP = "<the files of the folder made>";

	// The fixture's files that go into a kind folder of the cache itself.
	const std::map<std::string, std::string> KindFolderFiles = { { "unr", "1C" }, { "utx", "2A" } };

	// The file (by lead) that the Nth folder made would take, or "".
	std::string FilesOfFolderStep(int Nth)
	{
		TArray<FString> Folders;
		GetOutputFolders(Folders);
		const auto Found = Nth <= Folders.Num() ? KindFolderFiles.find(Narrow(Folders(Nth - 1))) : KindFolderFiles.end();
		return Found == KindFolderFiles.end() ? "" : Found->second;
	}

	// The calls of Kind from First to Last fail in turn, with Error. Stays:
	// the files (by lead) that are not moved; Says: what a line says (with
	// the error's system text for SYSTEM_TEXT), with "(Number)" unless it is
	// 0. The fixture's files are read and moved in the order 1C, 2A, 3E.
	struct FSortCase
	{
		EPlatCallKind Kind;
		int First, Last;
		uint32_t Error;
		ESortEnd End;
		const char* Stays;
		const char* Says;
		uint32_t Number;
	};

	const FSortCase SortCases[] = {
		// The folder itself, opened once, its files, then the sub-folder.
		{ PCK_OpenFolder, 1, 1, LOCKED, SE_Refused, "1C 2A 3E", "nothing was sorted", LOCKED },
		{ PCK_FindFirstAt, 1, 2, LOCKED, SE_Refused, "1C 2A 3E", "nothing was sorted", LOCKED },
		{ PCK_OpenFolder, 2, 2, LOCKED, SE_Done, "3E", "which cannot be listed", LOCKED },
		{ PCK_FindFirstAt, 3, 3, LOCKED, SE_Done, "3E", "which cannot be listed", LOCKED },
		// The kind folders, in the order they are made: a missing one shows
		// as the failed move into it (FOLDER_STEP: the files of that kind).
		{ PCK_CreateFolderAt, 1, 6, LOCKED, SE_Done, FOLDER_STEP, "Error moving file", PLAT_ERROR_PATH_NOT_FOUND },
		// cache.ini, read whole before the run; then the cache files.
		{ PCK_OpenRead, 1, 1, LOCKED, SE_Refused, "1C 2A 3E", SYSTEM_TEXT, 0 },
		{ PCK_Read, 1, 1, DEVICE, SE_Refused, "1C 2A 3E", SYSTEM_TEXT, 0 },
		{ PCK_OpenRead, 2, 2, LOCKED, SE_Done, "1C", "ERROR LOADING 1C", 0 },
		{ PCK_Read, 2, 2, DEVICE, SE_Done, "1C", SYSTEM_TEXT, 0 },
		{ PCK_OpenRead, 3, 3, LOCKED, SE_Done, "2A", "ERROR LOADING 2A", 0 },
		{ PCK_Read, 3, 3, DEVICE, SE_Done, "2A", SYSTEM_TEXT, 0 },
		{ PCK_OpenRead, 4, 4, LOCKED, SE_Done, "3E", "ERROR LOADING sub", 0 },
		{ PCK_Read, 4, 4, DEVICE, SE_Done, "3E", SYSTEM_TEXT, 0 },
		{ PCK_Close, 1, 4, DEVICE, SE_Done, "", "", 0 }, // what was read
		// Each kind folder, opened at the first file that goes there; then
		// the moves.
		{ PCK_OpenFolder, 3, 3, LOCKED, SE_Done, "1C", "Error moving file", LOCKED },
		{ PCK_OpenFolder, 4, 4, LOCKED, SE_Done, "2A", "Error moving file", LOCKED },
		{ PCK_OpenFolder, 5, 5, LOCKED, SE_Done, "3E", "Error moving file", LOCKED },
		{ PCK_MoveFileAt, 1, 1, LOCKED, SE_Done, "1C", "Error moving file", LOCKED },
		{ PCK_MoveFileAt, 2, 2, LOCKED, SE_Done, "2A", "Error moving file", LOCKED },
		{ PCK_MoveFileAt, 3, 3, LOCKED, SE_Done, "3E", "Error moving file", LOCKED },
		// The log: its lines, written before the first move and at the
		// tear-down; then its closing.
		{ PCK_Write, 1, 1, FULL, SE_Stopped, "1C 2A 3E", "Write to file failed", FULL },
		{ PCK_Write, 2, 2, FULL, SE_Done, "", "log not closed", FULL },
		{ PCK_Close, 5, 5, DEVICE, SE_Done, "", "log not closed", DEVICE },
	};

	struct FCleanSort
	{
		FPlatCallCounts Counts{};
		FTreeContents Before, After;
	};

	FCleanSort CleanSort()
	{
		FTempFolder Folder;
		WriteSmallCache(Folder / "cache");
		FCleanSort Clean;
		Clean.Before = ReadTreeContents(Folder / "cache");
		FPlatFaults Counting;
		const FSortOutcome Outcome = RunSort(Folder);
		Clean.Counts = Counting.AllCounts();
		Clean.After = Outcome.Cache;
		EXPECT_EQ(Outcome.Result, 1);
		EXPECT_EQ(Outcome.Thrown, "");
		EXPECT_EQ(Outcome.Said.find("rror"), std::string::npos) << Outcome.Said;
		return Clean;
	}

	void RunFailingSort(const FSortCase& Case, const FPlatFault& Fault, const FCleanSort& Clean)
	{
		SCOPED_TRACE(DescribeFault(Fault));
		FTempFolder Folder;
		WriteSmallCache(Folder / "cache");
		FSortOutcome Outcome;
		{
			FPlatFaults Switch({ Fault });
			Outcome = RunSort(Folder);
			EXPECT_TRUE(Switch.Fired(Fault));
		}
		const std::string Stays = Case.Stays == FOLDER_STEP ? FilesOfFolderStep(Fault.Nth) : Case.Stays;
		EXPECT_EQ(TreeDamage(Clean.Before, Outcome.Cache), std::vector<std::string>{});
		EXPECT_EQ(Outcome.Cache, WithStaying(Clean.After, Clean.Before, Stays));
		// A file moves only after its line is in the log file.
		for (const auto& Entry : Outcome.Cache)
		{
			if (!Clean.Before.count(Entry.first))
			{
				EXPECT_NE(Outcome.Log.find(fs::path(Entry.first).filename().string()), std::string::npos) << Entry.first;
			}
		}
		EXPECT_EQ(Outcome.Thrown.empty(), Case.End != SE_Stopped) << Outcome.Thrown;
		if (Case.End != SE_Stopped)
		{
			EXPECT_EQ(Outcome.Result, Case.End == SE_Done);
		}
		// A folder that nothing goes into is not missed.
		if (Stays.empty() && Case.Stays == FOLDER_STEP)
			return;
		const std::string Says = Case.Says == SYSTEM_TEXT ? Narrow(appSystemErrorText(Case.Error)) : Case.Says;
		EXPECT_TRUE(SaysIt(Outcome.Said, Says, Case.Number)) << "no line says \"" << Says << "\" (" << Case.Number << "):\n" << Outcome.Said;
	}
}

// Every step of a sort fails in turn: no file is lost or changed, a file
// is moved only with its line in the log, and the failure is said.
TEST(SortFaults, EveryStepOfASortFailsSafely)
{
	const FCleanSort Clean = CleanSort();
	std::vector<FPlatFault> Tried;
	for (const FSortCase& Case : SortCases)
		for (int Nth = Case.First; Nth <= Case.Last; Nth++)
		{
			Tried.push_back({ Case.Kind, Nth, Case.Error });
			RunFailingSort(Case, Tried.back(), Clean);
		}
	// The program does not start a sort without its log file (the
	// end-to-end tests); every other step is in the table.
	FPlatCallCounts Counts = Clean.Counts;
	EXPECT_EQ(Counts[PCK_OpenWrite], 1);
	Counts[PCK_OpenWrite] = 0;
	EXPECT_EQ(UntriedCalls(OnlyKindsOf(Counts, Tried), {}, Tried), std::vector<std::string>{});
}
