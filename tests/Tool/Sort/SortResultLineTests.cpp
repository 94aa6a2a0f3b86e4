// The sort's result lines, on records made in memory.
#include <gtest/gtest.h>

#include "SortResultLine.h"
#include "TestEnvironment.h"

namespace
{
	// Each Report() adds its line to Log, so a test can change Record or Candidates between calls
	// and compare the whole text at the end.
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
		// GLog holds the address of the member Log, so the device must go before the fixture is
		// destroyed.
		void TearDown() override { GLog->RemoveDevice(&Log); }
		void Report() { ReportName(Record, NamingOf(Record, Candidates)); }
	};
}

TEST_F(ReportTest, ExactMatches)
{
	Record.NameSource = NS_CacheIni;
	Record.RealName = TEXT("Walls");
	Report();
	// RealName stays from the first report; the brackets appear only once ExtraInfo is not empty.
	Record.NameSource = NS_ScriptSelfRef;
	Record.ExtraInfo = TEXT(" A B");
	Report();
	EXPECT_EQ(Log.Lines,
		"Log: EXACT MATCH C:\\Cache\\0123.uxx=Walls.utx <cache.ini> \n"
		"Log: EXACT MATCH C:\\Cache\\0123.uxx=Walls.utx <ScriptSelfRef> ( A B)\n");
}

TEST_F(ReportTest, UnknownAndRated)
{
	Report();
	Record.ExtraInfo = TEXT(" Wall");
	Candidates.Add(FName(TEXT("Few")), 1, 0);
	// Many and Equal tie at 4 hits, and the one added first is reported, with (4 - 0.5) / 4 = 87.5
	// percent.
	Candidates.Add(FName(TEXT("Many")), 4, 0);
	Candidates.Add(FName(TEXT("Equal")), 4, 0);
	Report();
	EXPECT_EQ(Log.Lines,
		"Log: C:\\Cache\\0123.uxx is unknown (ext: utx extrainfo:)\n"
		"Log: 87.500000 rate of C:\\Cache\\0123.uxx=Many.utx ( Wall)\n");
}

// The figures fit 100 * (hits - 0.5) / (hits + misses): 4 hits and 1 miss give 3.5 / 5, or 70.
// Digits such as 74.999992 for 4.5 / 6 come from float rounding, so reordering the arithmetic can
// change them.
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
