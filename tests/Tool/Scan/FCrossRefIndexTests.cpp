// The cross references through the tool's index, which the pair loop of
// the tests must agree with: on small tables made in memory, and on random
// caches written by the package writer and read as the scan reads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "FCacheAnalysis.h"
#include "FCrossRefIndex.h"
#include "RandomCaches.h"
#include "ReferenceCrossRef.h"
#include "SortResultLine.h"
#include "TestEnvironment.h"

namespace
{
	// A package's tables filled in memory, as a package file would give
	// them; each record made from them keeps of them what the analysis keeps.
	class FTables
	{
	public:
		FPackageTables Full;
		// Set on the records as the analysis sets a cache.ini or script name.
		ENameSource NameSource = NS_None;

		// A top-level package import (or a group inside Outer); returns its object index.
		INT Package(const TCHAR* Name, INT Outer = 0) { return Import(TEXT("Package"), Outer, Name); }
		INT Import(const TCHAR* ClassName, INT Outer, const TCHAR* Name)
		{
			FImportRecord Import;
			Import.ClassPackageName = FName(ClassName == std::u16string(u"Texture") ? TEXT("Engine") : TEXT("Core"));
			Import.ClassName = FName(ClassName);
			Import.PackageIndex = Outer;
			Import.ObjectName = FName(Name);
			return -(Full.Imports.Append(Import) + 1);
		}
		// Textures A, B, ... inside Package.
		void Members(INT Package, std::initializer_list<const TCHAR*> Names)
		{
			for (const TCHAR* Name : Names)
				Import(TEXT("Texture"), Package, Name);
		}
		// An object export (class Texture) or, with ClassIndex 0, a class.
		INT Export(const TCHAR* Name, INT Outer = 0, INT ClassIndex = -1)
		{
			FExportRecord Export;
			Export.ClassIndex = ClassIndex;
			Export.PackageIndex = Outer;
			Export.ObjectName = FName(Name);
			return Full.Exports.Append(Export) + 1;
		}
		void Objects(std::initializer_list<const TCHAR*> Names)
		{
			for (const TCHAR* Name : Names)
				Export(Name);
		}
		std::unique_ptr<FCacheRecord> Record() const
		{
			auto Made = std::make_unique<FCacheRecord>(nullptr, FString(), Full);
			Made->NameSource = NameSource;
			if (IsExactNameSource(NameSource))
				Made->RealName = TEXT("Named");
			return Made;
		}
	};

	// Records and the candidates the cross references give each, at its index.
	struct FRecordList
	{
		std::vector<std::unique_ptr<FCacheRecord>> Records;
		std::vector<FNameCandidates> Candidates;

		FNaming NamingOf(size_t Index) const { return ::NamingOf(*Records[Index], Candidates[Index]); }
	};

	// Records of Files, in this order, cross-referenced through the tool's
	// index; the pair loop, on records of their own, must give every record
	// the same candidates and hint.
	FRecordList CrossReference(std::initializer_list<const FTables*> Files)
	{
		FRecordList Indexed;
		std::vector<std::unique_ptr<FCacheRecord>> Paired;
		TArray<const FCacheRecord*> IndexedRecords, PairedRecords;
		for (const FTables* File : Files)
		{
			Indexed.Records.push_back(File->Record());
			Paired.push_back(File->Record());
			IndexedRecords.Append(Indexed.Records.back().get());
			PairedRecords.Append(Paired.back().get());
		}
		Indexed.Candidates.resize(Files.size());
		TArray<FNameCandidates*> Tables;
		for (FNameCandidates& Table : Indexed.Candidates)
			Tables.Append(&Table);
		FCacheScanListener Silent;
		FCrossRefIndex(IndexedRecords, Tables).Run(Silent);
		const std::vector<FNameCandidates> Reference = ReferenceCrossReference(PairedRecords);
		EXPECT_EQ(DescribeCandidates(IndexedRecords, Indexed.Candidates), DescribeCandidates(PairedRecords, Reference));
		return Indexed;
	}

	// The candidates of a record as "Name hits/misses", in map order.
	std::string CandidatesOf(const FNameCandidates& Candidates)
	{
		std::string Text;
		for (INT i = 0; i < Candidates.Num(); i++)
		{
			const FNameCandidate& Candidate = Candidates.GetCounts(i);
			Text += (Text.empty() ? "" : " ") + Narrow(Candidates.GetName(i).GetText()) + " " + std::to_string(Candidate.Hits) + "/" + std::to_string(Candidate.Misses);
		}
		return Text;
	}
}

TEST(CrossReference, RatesTheMembersFoundAndKeepsOnlyStrongCandidates)
{
	const struct
	{
		std::vector<const TCHAR*> Imported, Exported;
		const char* Candidates;
	} Cases[] = {
		{{TEXT("A"), TEXT("B"), TEXT("C"), TEXT("D"), TEXT("E")}, {TEXT("A"), TEXT("B"), TEXT("C"), TEXT("D"), TEXT("E")}, "Pack 5/0"},
		// 4 of 5 lies above 0.8 in single precision; 3 of 4 does not qualify.
		{{TEXT("A"), TEXT("B"), TEXT("C"), TEXT("D"), TEXT("X")}, {TEXT("A"), TEXT("B"), TEXT("C"), TEXT("D")}, "Pack 4/1"},
		{{TEXT("A"), TEXT("B"), TEXT("C"), TEXT("X")}, {TEXT("A"), TEXT("B"), TEXT("C")}, ""},
		{{TEXT("X"), TEXT("Y")}, {TEXT("A")}, ""},
		// Exports the importer does not ask for do not count.
		{{TEXT("A")}, {TEXT("A"), TEXT("B"), TEXT("C")}, "Pack 1/0"},
	};
	for (const auto& Case : Cases)
	{
		FTables Importer, Exporter;
		const INT Pack = Importer.Package(TEXT("Pack"));
		for (const TCHAR* Name : Case.Imported)
			Importer.Import(TEXT("Texture"), Pack, Name);
		for (const TCHAR* Name : Case.Exported)
			Exporter.Export(Name);
		const FRecordList Records = CrossReference({&Importer, &Exporter});
		EXPECT_EQ(CandidatesOf(Records.Candidates[1]), Case.Candidates) << Case.Imported.size() << " imported";
		EXPECT_EQ(Records.NamingOf(1).bNameHint, *Case.Candidates ? 1 : 0);
		EXPECT_EQ(Records.Candidates[0].Num(), 0);
	}
}

TEST(CrossReference, TheBestRatedPackageOfAnImporterIsTheCandidate)
{
	FTables Importer, Exporter;
	// Met first in the foreign package list (reverse table order): Second.
	Importer.Members(Importer.Package(TEXT("First")), {TEXT("A"), TEXT("B"), TEXT("C"), TEXT("D"), TEXT("E")});
	Importer.Members(Importer.Package(TEXT("Second")), {TEXT("A"), TEXT("B"), TEXT("C"), TEXT("D"), TEXT("X")});
	Importer.Members(Importer.Package(TEXT("Core")), {TEXT("A"), TEXT("B")});
	Exporter.Objects({TEXT("A"), TEXT("B"), TEXT("C"), TEXT("D"), TEXT("E")});
	EXPECT_EQ(CandidatesOf(CrossReference({&Importer, &Exporter}).Candidates[1]), "First 5/0");

	// On a tie the package met first keeps its place.
	FTables Tie, Other;
	Tie.Members(Tie.Package(TEXT("Early")), {TEXT("A"), TEXT("B")});
	Tie.Members(Tie.Package(TEXT("Late")), {TEXT("A"), TEXT("B")});
	Other.Objects({TEXT("A"), TEXT("B")});
	EXPECT_EQ(CandidatesOf(CrossReference({&Tie, &Other}).Candidates[1]), "Late 2/0");
}

TEST(CrossReference, TwoImportersKeepTheLargerHitsAndTheLargerMisses)
{
	FTables Ten, FiveOfSix, Exporter;
	std::vector<std::u16string> Names;
	for (int i = 0; i < 10; i++)
		Names.push_back(u"T" + std::u16string(1, char16_t(u'0' + i)));
	const INT TenPack = Ten.Package(TEXT("Pack"));
	const INT SixPack = FiveOfSix.Package(TEXT("Pack"));
	for (int i = 0; i < 10; i++)
	{
		Ten.Import(TEXT("Texture"), TenPack, Names[i].c_str());
		Exporter.Export(Names[i].c_str());
		if (i < 5)
			FiveOfSix.Import(TEXT("Texture"), SixPack, Names[i].c_str());
	}
	FiveOfSix.Import(TEXT("Texture"), SixPack, TEXT("Missing"));
	const FRecordList Records = CrossReference({&Ten, &FiveOfSix, &Exporter});
	EXPECT_EQ(CandidatesOf(Records.Candidates[2]), "Pack 10/1");
	const FNaming Naming = Records.NamingOf(2);
	EXPECT_FLOAT_EQ(Naming.Score, 10.f / 11.f * 0.95f);
	EXPECT_EQ(Naming.Source, NS_CrossReference);
	EXPECT_EQ(Narrow(Naming.Name), "Pack");
}

TEST(CrossReference, AFileNamedExactlyCollectsNoCandidates)
{
	for (ENameSource Source : {NS_CacheIni, NS_ScriptSelfRef})
	{
		FTables Importer, Exporter;
		Importer.Members(Importer.Package(TEXT("Pack")), {TEXT("A")});
		Exporter.Export(TEXT("A"));
		Exporter.NameSource = Source;
		const FRecordList Records = CrossReference({&Importer, &Exporter});
		EXPECT_EQ(CandidatesOf(Records.Candidates[1]), "");
		const FNaming Naming = Records.NamingOf(1);
		EXPECT_EQ(Naming.bNameHint, Source == NS_CacheIni);
		EXPECT_EQ(Naming.Source, Source);
		EXPECT_EQ(Narrow(Naming.Name), "Named");
	}
}

TEST(ReferenceMatchesImport, SameNameInTheSameGroupsAndClassesByName)
{
	FTables Importer, Exporter;
	const INT Pack = Importer.Package(TEXT("Pack"));
	const INT Group = Importer.Package(TEXT("Grp"), Pack);
	const INT InGroup = Importer.Import(TEXT("Texture"), Group, TEXT("A"));
	const INT TopLevel = Importer.Import(TEXT("Texture"), Pack, TEXT("A"));
	const INT ClassImport = Importer.Import(TEXT("Class"), Pack, TEXT("Thing"));
	const INT NotAClass = Importer.Import(TEXT("Texture"), Pack, TEXT("Thing"));
	const INT Outside = Importer.Import(TEXT("Texture"), 0, TEXT("A")); // no package around it

	const INT Grp = Exporter.Export(TEXT("Grp"));
	const INT Other = Exporter.Export(TEXT("Other"));
	const INT AInGrp = Exporter.Export(TEXT("A"), Grp);
	const INT AInOther = Exporter.Export(TEXT("A"), Other);
	const INT ATop = Exporter.Export(TEXT("A"));
	const INT Class = Exporter.Export(TEXT("Thing"), Grp, 0);
	const INT BadOuter = Exporter.Export(TEXT("A"), 1000);

	const auto From = Importer.Record();
	const auto To = Exporter.Record();
	// Every import is a foreign package, a member or a group around one:
	// the record keeps them all, under the same indices.
	ASSERT_EQ(From->Tables.Imports.Num(), Importer.Full.Imports.Num());
	const struct { INT Export, Import; BOOL Matches; } Cases[] = {
		{AInGrp, InGroup, 1}, {AInOther, InGroup, 0}, {ATop, InGroup, 0},
		{ATop, TopLevel, 1}, {AInGrp, TopLevel, 0},
		{Class, ClassImport, 1}, {Class, NotAClass, 0},
		{ATop, Outside, 0}, {BadOuter, InGroup, 0}, {Grp, InGroup, 0},
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(ReferenceMatchesImport(*From, *From->Tables.GetImport(Case.Import), *To, *To->Tables.GetExport(Case.Export)), Case.Matches)
			<< "export " << Case.Export << " import " << Case.Import;
}

TEST(CrossReference, AnyExportOfTheSameNameMayAnswerAnImport)
{
	FTables Importer, Exporter;
	const INT Pack = Importer.Package(TEXT("Pack"));
	Importer.Import(TEXT("Texture"), Importer.Package(TEXT("Grp"), Pack), TEXT("A"));
	Importer.Import(TEXT("Texture"), Pack, TEXT("B"));
	const INT Grp = Exporter.Export(TEXT("Grp"));
	Exporter.Export(TEXT("A"));      // first of the name, in the wrong place
	Exporter.Export(TEXT("A"), 5);   // no such outer
	Exporter.Export(TEXT("A"), Grp); // the one meant
	Exporter.Export(TEXT("B"), Grp); // only in the wrong place: neither hit nor miss
	// 1 of 1 counted.
	EXPECT_EQ(CandidatesOf(CrossReference({&Importer, &Exporter}).Candidates[1]), "Pack 1/0");
}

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
					FCacheScanListener Silent;
					Records.Append(FCacheAnalysis::Analyze(nullptr, Widen(Path).c_str(), FCacheIni(), Silent));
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
