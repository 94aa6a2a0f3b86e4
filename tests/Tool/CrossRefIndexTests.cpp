// The indexed cross references against the literal pair loop, on random
// caches written by the package writer and read as the scan reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "FCrossRefIndex.h"
#include "RandomCaches.h"
#include "ReferenceCrossRef.h"
#include "TestEnvironment.h"

namespace
{
	class FRecords
	{
	public:
		TArray<FLinkerLoad*> Records;

		// The files that can be read, in order; the others are left out
		// as the scan leaves them out.
		explicit FRecords(const std::vector<std::string>& Paths)
		{
			for (const std::string& Path : Paths)
			{
				FLinkerLoad* Record = new FLinkerLoad;
				try
				{
					Record->Analyze(Widen(Path).c_str());
					Records.Append(Record);
				}
				catch (...)
				{
					delete Record;
				}
			}
		}
		~FRecords()
		{
			for (INT i = 0; i < Records.Num(); i++)
				delete Records(i);
		}

		// Some records named exactly, as by cache.ini or by their script.
		void NameSomeExactly(uint32_t Seed)
		{
			std::mt19937 Rng(Seed * 7 + 1);
			for (INT i = 0; i < Records.Num(); i++)
			{
				const uint32_t Pick = Rng() % 10;
				if (Pick < 2)
				{
					Records(i)->Kind = Pick == 0 ? PK_CacheIni : PK_ScriptSelfRef;
					Records(i)->RealName = TEXT("Exact");
					Records(i)->bHasNameHint = 1;
				}
			}
		}

		// The result lines in the order the dumping reports them.
		std::string ReportLines()
		{
			FRecordingDevice Log;
			GLog->AddDevice(&Log);
			for (INT i = 0; i < Records.Num(); i++)
				if (Records(i)->bHasNameHint)
					Records(i)->ReportName();
			for (INT i = 0; i < Records.Num(); i++)
				if (!Records(i)->bHasNameHint)
					Records(i)->ReportName();
			GLog->RemoveDevice(&Log);
			return Log.Lines;
		}
	};

	void CountRow(INT Row, INT Count, void* Context)
	{
		std::vector<INT>& Rows = *(std::vector<INT>*)Context;
		Rows.push_back(Row);
		EXPECT_EQ(Row, (INT)Rows.size());
		(void)Count;
	}
}

TEST(CrossRefIndex, GivesWhatThePairLoopGivesOnRandomCaches)
{
	FTempFolder Temp;
	int Candidates = 0, RecordsWithSeveral = 0, ScratchSet = 0, Hints = 0;
	for (uint32_t Seed = 1; Seed <= 500; Seed++)
	{
		const std::string Folder = Temp / std::to_string(Seed);
		const std::vector<std::string> Paths = CacheFixtures::WriteRandomCache(Folder, Seed);
		FRecords Reference(Paths), Indexed(Paths);
		Reference.NameSomeExactly(Seed);
		Indexed.NameSomeExactly(Seed);
		ASSERT_EQ(Reference.Records.Num(), Indexed.Records.Num());

		const FName Unset(TEXT("CrossRefIndexUnset"));
		FName ReferenceScratch = Unset, IndexedScratch = Unset;
		ReferenceCrossReference(Reference.Records, ReferenceScratch);
		std::vector<INT> Rows;
		FCrossRefIndex(Indexed.Records).Run(IndexedScratch, CountRow, &Rows);

		const std::string Expected = DescribeCandidates(Reference.Records);
		ASSERT_EQ(DescribeCandidates(Indexed.Records), Expected) << "seed " << Seed;
		ASSERT_EQ(Narrow(IndexedScratch.GetText()), Narrow(ReferenceScratch.GetText())) << "seed " << Seed;
		ASSERT_EQ(Indexed.ReportLines(), Reference.ReportLines()) << "seed " << Seed;
		EXPECT_EQ((INT)Rows.size(), Reference.Records.Num() > 0 ? Reference.Records.Num() - 1 : 0);

		for (INT i = 0; i < Reference.Records.Num(); i++)
		{
			const FLinkerLoad& Record = *Reference.Records(i);
			Candidates += Record.Candidates.Num();
			RecordsWithSeveral += Record.Candidates.Num() > 1;
			Hints += Record.bHasNameHint && Record.Kind != PK_CacheIni && Record.Kind != PK_ScriptSelfRef;
		}
		ScratchSet += ReferenceScratch != Unset;
		std::filesystem::remove_all(Folder);
	}
	// The random caches reach the cases that matter.
	EXPECT_GT(Candidates, 1000);
	EXPECT_GT(RecordsWithSeveral, 200);
	EXPECT_GT(Hints, 500);
	EXPECT_GT(ScratchSet, 300);
}
