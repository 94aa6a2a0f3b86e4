// The sort's result lines and its moves into the folders of the kinds, on
// records made in memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "FFileManager.h"
#include "RipCache.h"
#include "TestEnvironment.h"

namespace
{
	// Checks the text ReportName logs for a naming, and the moves into the folders of the kinds.
	// The fixture adds a recording device to GLog, so a report on its record lands in Log.Lines,
	// and takes it off again before the device is destroyed with the fixture. Report names the
	// record anew each time, so a test can change the record or its candidates between two reports
	// and compare both lines at once. The remaining tests set up their own records.
	class ReportTest : public ::testing::Test
	{
	protected:
		FRecordingDevice Log;
		FCacheRecord Record{nullptr, FString(), FPackageTables()};
		FNameCandidates Candidates;

		void SetUp() override
		{
			GLog->AddDevice(&Log);
			Record.Path = TEXT("C:\\Cache\\0123.uxx");
			Record.Extension = FName(TEXT("utx"));
		}
		void TearDown() override { GLog->RemoveDevice(&Log); }
		void Report() { ReportName(Record, NamingOf(Record, Candidates)); }
	};
}

TEST_F(ReportTest, ExactMatches)
{
	Record.NameSource = NS_CacheIni;
	Record.RealName = TEXT("Walls");
	Report();
	Record.NameSource = NS_ScriptSelfRef;
	Record.ExtraInfo = TEXT(" A B");
	Report();
	// Without extra info the line ends in a blank after the source; with it, the text follows in
	// brackets, its leading blank kept.
	EXPECT_EQ(Log.Lines,
		"Log: EXACT MATCH C:\\Cache\\0123.uxx=Walls.utx <cache.ini> \n"
		"Log: EXACT MATCH C:\\Cache\\0123.uxx=Walls.utx <ScriptSelfRef> ( A B)\n");
}

TEST_F(ReportTest, UnknownAndRated)
{
	Report();
	Record.ExtraInfo = TEXT(" Wall");
	// Few scores 0.5, Many and Equal 0.875 each; on the tie the one added first is reported.
	Candidates.Add(FName(TEXT("Few")), 1, 0);
	Candidates.Add(FName(TEXT("Many")), 4, 0);
	Candidates.Add(FName(TEXT("Equal")), 4, 0);
	Report();
	EXPECT_EQ(Log.Lines,
		"Log: C:\\Cache\\0123.uxx is unknown (ext: utx extrainfo:)\n"
		"Log: 87.500000 rate of C:\\Cache\\0123.uxx=Many.utx ( Wall)\n");
}

TEST(Score, WeighsFewHitsDown)
{
	// hits, misses, the printed score
	const struct { INT Hits, Misses; const char* Line; } Cases[] = {
		{1, 0, "50.000000"}, {2, 0, "75.000000"}, {4, 1, "70.000000"}, {10, 1, "86.363640"}, {5, 1, "74.999992"}, {3, 0, "83.333328"},
	};
	for (const auto& Case : Cases)
	{
		// A new device for each case keeps Lines down to that case's one line.
		FRecordingDevice Log;
		GLog->AddDevice(&Log);
		{
			FCacheRecord Record{nullptr, FString(), FPackageTables()};
			Record.Path = TEXT("f");
			Record.Extension = FName(TEXT("u"));
			FNameCandidates Candidates;
			Candidates.Add(FName(TEXT("P")), Case.Hits, Case.Misses);
			ReportName(Record, NamingOf(Record, Candidates));
		}
		GLog->RemoveDevice(&Log);
		EXPECT_EQ(Log.Lines, std::string("Log: ") + Case.Line + " rate of f=P.u\n") << Case.Hits << "/" << Case.Misses;
	}
}

TEST(MoveToExtensionFolder, MovesIntoTheFolderOfItsExtension)
{
	FTempFolder Temp;
	const std::string Root = Temp.Path();
	std::filesystem::create_directories(Root + "/utx");
	std::filesystem::create_directories(Root + "/Sub/UTX");
	// The stream is a temporary, closed at the end of its statement, so no file is still held open
	// when it is moved.
	for (const char* File : {"/a.uxx", "/Sub/UTX/b.uxx", "/c.uxx"})
		std::ofstream(Root + File) << File;
	std::unique_ptr<FOpenFolder> Top(GFileManager->OpenFolder(Widen(Root).c_str()));
	ASSERT_TRUE(Top);
	std::unique_ptr<FOpenFolder> Sub(GFileManager->OpenFolderIn(*Top, TEXT("Sub")));
	std::unique_ptr<FOpenFolder> Sorted(GFileManager->OpenFolderIn(*Sub, TEXT("UTX")));
	ASSERT_TRUE(Sub && Sorted);
	FKindFolders Kinds;

	const struct { std::string Path, Extension; const FOpenFolder* From; std::string After; EMoveResult Result; } Cases[] = {
		{Root + "\\a.uxx", "utx", Top.get(), Root + "/utx/a.uxx", MR_Moved},          // backslash form
		{Root + "/Sub/UTX/b.uxx", "utx", Sorted.get(), Root + "/Sub/UTX/b.uxx", MR_AlreadySorted}, // any case
		{Root + "/c.uxx", "umx", Top.get(), Root + "/c.uxx", MR_Failed},               // no such folder: stays
	};
	for (const auto& Case : Cases)
	{
		FCacheRecord Record{nullptr, FString(), FPackageTables()};
		Record.Path = Widen(Case.Path).c_str();
		Record.Extension = FName(Widen(Case.Extension).c_str());
		EXPECT_EQ(MoveToExtensionFolder(Record, NamingOf(Record, FNameCandidates()), *Case.From, Kinds), Case.Result) << Case.Path;
		// For the failed move After is the starting path, so this shows that the file was left in
		// place.
		EXPECT_TRUE(std::filesystem::exists(Case.After)) << Case.Path;
	}
}
