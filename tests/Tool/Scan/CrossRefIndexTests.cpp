// The indexed cross references against the literal pair loop, on random
// caches written by the package writer and read as the scan reads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "FCacheAnalysis.h"
#include "FCrossRefIndex.h"
#include "RipCache.h"
#include "RandomCaches.h"
#include "ReferenceCrossRef.h"
#include "TestEnvironment.h"

namespace
{
	class FRecords
	{
	public:
		TArray<FCacheRecord*> Records;
		std::vector<FNameCandidates> Candidates;

		// The files that can be read, in order; the others are left out
		// as the scan leaves them out.
		explicit FRecords(const std::vector<std::string>& Paths)
		{
			for (const std::string& Path : Paths)
			{
				try
				{
					Records.Append(FCacheAnalysis::Analyze(nullptr, Widen(Path).c_str(), nullptr));
				}
				catch (...)
				{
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
					Records(i)->NameSource = Pick == 0 ? NS_CacheIni : NS_ScriptSelfRef;
					Records(i)->RealName = TEXT("Exact");
				}
			}
		}

		// The result lines in the order the dumping reports them.
		std::string ReportLines()
		{
			FRecordingDevice Log;
			GLog->AddDevice(&Log);
			for (int Pass = 0; Pass < 2; Pass++)
				for (INT i = 0; i < Records.Num(); i++)
				{
					const FNaming Naming = NamingOf(*Records(i), Candidates[i]);
					if (Naming.bNameHint == (Pass == 0))
						ReportName(*Records(i), Naming);
				}
			GLog->RemoveDevice(&Log);
			return Log.Lines;
		}

		TArray<const FCacheRecord*> Const() const
		{
			TArray<const FCacheRecord*> Result;
			for (INT i = 0; i < Records.Num(); i++)
				Result.Append(Records(i));
			return Result;
		}
		// The pair loop of the tests.
		void CrossReferenceByPairs() { Candidates = ReferenceCrossReference(Const()); }
		// The tool's index.
		void CrossReferenceByIndex(FCacheScanListener& Listener)
		{
			Candidates.resize(Records.Num());
			TArray<FNameCandidates*> Tables;
			for (FNameCandidates& Table : Candidates)
				Tables.Append(&Table);
			FCrossRefIndex(Const(), Tables).Run(Listener);
		}
		std::string Describe() const { return DescribeCandidates(Const(), Candidates); }
	};

	class FRowListener : public FCacheScanListener
	{
	public:
		std::vector<INT> Rows;
		void CrossCheckingRow(INT Row, INT /*Count*/) override
		{
			Rows.push_back(Row);
			EXPECT_EQ(Row, (INT)Rows.size());
		}
	};
}

TEST(CrossRefIndex, GivesWhatThePairLoopGivesOnRandomCaches)
{
	FTempFolder Temp;
	int Candidates = 0, RecordsWithSeveral = 0, Hints = 0;
	// Fewer under Wine, where every file costs more.
	const uint32_t Seeds = std::getenv("VELLIMOR_WINE") ? 150 : 500;
	for (uint32_t Seed = 1; Seed <= Seeds; Seed++)
	{
		const std::string Folder = Temp / std::to_string(Seed);
		const std::vector<std::string> Paths = CacheFixtures::WriteRandomCache(Folder, Seed);
		FRecords Reference(Paths), Indexed(Paths);
		Reference.NameSomeExactly(Seed);
		Indexed.NameSomeExactly(Seed);
		ASSERT_EQ(Reference.Records.Num(), Indexed.Records.Num());

		Reference.CrossReferenceByPairs();
		FRowListener Listener;
		Indexed.CrossReferenceByIndex(Listener);

		const std::string Expected = Reference.Describe();
		ASSERT_EQ(Indexed.Describe(), Expected) << "seed " << Seed;
		ASSERT_EQ(Indexed.ReportLines(), Reference.ReportLines()) << "seed " << Seed;
		EXPECT_EQ((INT)Listener.Rows.size(), Reference.Records.Num() > 0 ? Reference.Records.Num() - 1 : 0);

		for (INT i = 0; i < Reference.Records.Num(); i++)
		{
			const FNameCandidates& Of = Reference.Candidates[i];
			Candidates += Of.Num();
			RecordsWithSeveral += Of.Num() > 1;
			Hints += NamingOf(*Reference.Records(i), Of).bNameHint && !IsExactNameSource(Reference.Records(i)->NameSource);
		}
		std::filesystem::remove_all(Folder);
	}
	// The random caches reach the cases that matter (about 22, 6 and 10 per seed).
	EXPECT_GT(Candidates, (int)Seeds * 10);
	EXPECT_GT(RecordsWithSeveral, (int)Seeds * 2);
	EXPECT_GT(Hints, (int)Seeds * 5);
}
