// Rating, naming and moving on records made from tables in memory: the
// cross references between small tables (through the tool's index, which
// the pair loop of the tests must agree with), the choice of a name, the
// result lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "FCrossRefIndex.h"
#include "FFileManager.h"
#include "FPackageRating.h"
#include "ReferenceCrossRef.h"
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

TEST(PackageRating, TheBestRateAboveFourFifthsTheFirstOfEquals)
{
	struct FOffer
	{
		const char* Package;
		INT Hits, Misses;
	};
	const struct
	{
		std::vector<FOffer> Offers;
		const char* Candidate; // "Package hits/misses", or "" for none
	} Cases[] = {
		{{{"P", 5, 0}}, "P 5/0"},
		// 4 of 5 is 0.8 in single precision, which lies above the double 0.8.
		{{{"P", 4, 1}}, "P 4/1"},
		{{{"P", 3, 1}}, ""},
		{{{"P", 0, 2}}, ""},
		{{{"P", 0, 0}}, ""},
		{{}, ""},
		{{{"Worse", 4, 1}, {"Better", 5, 0}}, "Better 5/0"},
		{{{"Better", 1, 0}, {"Worse", 9, 1}}, "Better 1/0"},
		{{{"Early", 2, 0}, {"Late", 4, 0}, {"Later", 9, 0}}, "Early 2/0"},
		// A qualifying package that a better one follows, and one that a
		// package without hits follows.
		{{{"Good", 9, 1}, {"Best", 10, 0}}, "Best 10/0"},
		{{{"Good", 9, 1}, {"None", 0, 3}}, "Good 9/1"},
	};
	for (const auto& Case : Cases)
	{
		FPackageRating Rating;
		std::string Offered;
		for (const FOffer& Offer : Case.Offers)
		{
			Rating.Offer(FName(Widen(Offer.Package).c_str()), Offer.Hits, Offer.Misses);
			Offered += std::string(Offer.Package) + " ";
		}
		FName Package;
		FNameCandidate Counts;
		const BOOL Found = Rating.GetCandidate(Package, Counts);
		EXPECT_EQ(Found ? Narrow(Package.GetText()) + " " + std::to_string(Counts.Hits) + "/" + std::to_string(Counts.Misses) : "", Case.Candidate) << Offered;
	}
}

TEST(PackageRating, TheScoreWeighsFewHitsDown)
{
	const struct { INT Hits, Misses; FLOAT Score; } Cases[] = {
		{1, 0, 0.5f}, {2, 0, 0.75f}, {3, 0, 5.f / 6.f}, {4, 1, 0.7f}, {10, 1, 10.f / 11.f * 0.95f}, {1, 3, 0.125f},
	};
	for (const auto& Case : Cases)
	{
		FNameCandidate Counts;
		Counts.Hits = Case.Hits;
		Counts.Misses = Case.Misses;
		EXPECT_FLOAT_EQ(CandidateScore(Counts), Case.Score) << Case.Hits << "/" << Case.Misses;
	}
}
