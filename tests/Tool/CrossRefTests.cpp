// Rating, naming and dumping on records made by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FLinkerLoad.h"
#include "TestEnvironment.h"

namespace
{
	// Log is attached to GLog for the length of a test and collects what Record reports. TearDown
	// must detach it, since GLog would otherwise keep a pointer to a destroyed member.
	class ReportTest : public ::testing::Test
	{
	protected:
		FRecordingDevice Log;
		FLinkerLoad Record;

		void SetUp() override
		{
			GLog->AddDevice(&Log);
			Record.Filename = TEXT("C:\\Cache\\0123.uxx");
			Record.Extension = FName(TEXT("utx"));
		}
		void TearDown() override { GLog->RemoveDevice(&Log); }
		void AddCandidate(const TCHAR* Name, INT Hits, INT Misses)
		{
			FNameCandidate* Candidate = new FNameCandidate;
			Candidate->Hits = Hits;
			Candidate->Misses = Misses;
			Record.Candidates.Insert(FName(Name), Candidate);
		}
	};
}

// Both reports land in the same Log, so the second comparison text follows the first. The space
// before "A B" is part of ExtraInfo.
TEST_F(ReportTest, ExactMatches)
{
	Record.Kind = PK_CacheIni;
	Record.RealName = TEXT("Walls");
	Record.ReportName();
	Record.Kind = PK_ScriptSelfRef;
	Record.ExtraInfo = TEXT(" A B");
	Record.ReportName();
	EXPECT_EQ(Log.Lines,
		"Log: EXACT MATCH C:\\Cache\\0123.uxx=Walls.utx <cache.ini> \n"
		"Log: EXACT MATCH C:\\Cache\\0123.uxx=Walls.utx <ScriptSelfRef> ( A B)\n");
}

// With no candidates the record is reported as unknown. Otherwise the best score is named: "Many"
// and "Equal" tie at 4 hits, and the one inserted first wins.
TEST_F(ReportTest, UnknownAndRated)
{
	Record.ReportName();
	Record.ExtraInfo = TEXT(" Wall");
	AddCandidate(TEXT("Few"), 1, 0);
	AddCandidate(TEXT("Many"), 4, 0);
	AddCandidate(TEXT("Equal"), 4, 0);
	Record.ReportName();
	EXPECT_EQ(Log.Lines,
		"Log: C:\\Cache\\0123.uxx is unknown (ext: utx extrainfo:)\n"
		"Log: 87.500000 rate of C:\\Cache\\0123.uxx=Many.utx ( Wall)\n");
}

// The expected scores follow hits / (hits + misses) * (1 - 1 / (2 * hits)), as a percentage. For 4
// hits and 1 miss that is 0.8 * 0.875 = 70. So 3 hits without a miss (83.3) rate above 5 hits with
// one (75). Digits such as 86.363640 show float rounding, so reordering the arithmetic can change
// the printed text.
TEST(Score, WeighsFewHitsDown)
{
	// hits, misses, the printed score
	const struct { INT Hits, Misses; const char* Line; } Cases[] = {
		{1, 0, "50.000000"}, {2, 0, "75.000000"}, {4, 1, "70.000000"}, {10, 1, "86.363640"}, {5, 1, "74.999992"}, {3, 0, "83.333328"},
	};
	for (const auto& Case : Cases)
	{
		FRecordingDevice Log;
		GLog->AddDevice(&Log);
		{
			FLinkerLoad Record;
			Record.Filename = TEXT("f");
			Record.Extension = FName(TEXT("u"));
			FNameCandidate* Candidate = new FNameCandidate;
			Candidate->Hits = Case.Hits;
			Candidate->Misses = Case.Misses;
			Record.Candidates.Insert(FName(TEXT("P")), Candidate);
			Record.ReportName();
		}
		GLog->RemoveDevice(&Log);
		EXPECT_EQ(Log.Lines, std::string("Log: ") + Case.Line + " rate of f=P.u\n") << Case.Hits << "/" << Case.Misses;
	}
}

// The target folder is looked up by extension below the file's own place, and only an existing
// folder is used: nothing creates "umx" for the last case.
TEST(Dump, MovesIntoTheFolderOfItsExtension)
{
	FTempFolder Temp;
	const std::string Root = Temp.Path();
	std::filesystem::create_directories(Root + "/utx");
	std::filesystem::create_directories(Root + "/Sub/UTX");
	// Each stream is a temporary that closes at the end of its statement, so the files are
	// complete and not held open when Dump moves them.
	for (const char* File : {"/a.uxx", "/Sub/UTX/b.uxx", "/c.uxx"})
		std::ofstream(Root + File) << File;

	const struct { std::string Path, Extension, After; } Cases[] = {
		{Root + "\\a.uxx", "utx", Root + "/utx/a.uxx"},          // backslash form
		{Root + "/Sub/UTX/b.uxx", "utx", Root + "/Sub/UTX/b.uxx"}, // already sorted, any case
		{Root + "/c.uxx", "umx", Root + "/c.uxx"},               // no such folder: stays
	};
	for (const auto& Case : Cases)
	{
		FLinkerLoad Record;
		Record.Filename = Widen(Case.Path).c_str();
		Record.Extension = FName(Widen(Case.Extension).c_str());
		Record.Dump();
		EXPECT_TRUE(std::filesystem::exists(Case.After)) << Case.Path;
	}
}
