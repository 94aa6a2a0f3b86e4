// The naming of a file from its record, its candidates and the packages
// known elsewhere: every source, the order among them, ties between
// candidates, and the extension that comes with each name.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "FNaming.h"
#include "TestText.h"

namespace
{
	// Known packages by the first word of their GUID.
	class FKnownStub : public FKnownPackages
	{
	public:
		std::map<DWORD, std::u16string> Files;
		const TCHAR* FileNameOf(const FPackageGuid& Guid) const override
		{
			const auto Found = Files.find(Guid.A);
			return Found == Files.end() ? nullptr : Found->second.c_str();
		}
	};

	struct FCandidateCase
	{
		const char* Name;
		INT Hits, Misses;
	};

	struct FNamingCase
	{
		const char* What;
		// The record: its kind's extension, the name it carries and where
		// from, the cache.ini extension (null: the value had no dot).
		const char* KindExtension;
		ENameSource Carried;
		const char* RealName;
		const char* IniExtension;
		std::vector<FCandidateCase> Candidates;
		// A known package of the record's GUID (null: none).
		const char* Known;
		// The naming.
		ENameSource Source;
		const char* Name;
		const char* Rate; // as the result line prints it; "" without one
		const char* Extension;
		const char* OutputFolder;
		const char* FileExtension;
		BYTE bNameHint;
	};
}

TEST(Naming, FromTheRecordTheCandidatesAndTheKnownPackages)
{
	// "umx" is the spelling of the music folder's name before the cases run.
	FName(TEXT("umx"));
	const FNamingCase Cases[] = {
		{"unknown", "utx", NS_None, "", nullptr, {}, nullptr, NS_None, "", "", "utx", "utx", "utx", 0},
		{"cache.ini without an extension", "utx", NS_CacheIni, "Plain", nullptr, {}, nullptr, NS_CacheIni, "Plain", "", "utx", "utx", "utx", 1},
		{"cache.ini extension", "utx", NS_CacheIni, "Some.Pack", "u", {}, nullptr, NS_CacheIni, "Some.Pack", "", "u", "u", "u", 1},
		{"cache.ini extension of no kind", "utx", NS_CacheIni, "Thing", "xyz", {}, nullptr, NS_CacheIni, "Thing", "", "xyz", "xyz", "xyz", 1},
		{"cache.ini extension spelt otherwise", "uax", NS_CacheIni, "Loud", "UMX", {}, nullptr, NS_CacheIni, "Loud", "", "umx", "umx", "umx", 1},
		{"cache.ini empty extension", "utx", NS_CacheIni, "Dot", "", {}, nullptr, NS_CacheIni, "Dot", "", "None", "None", "", 1},
		{"cache.ini outranks a known package", "utx", NS_CacheIni, "Walls", nullptr, {}, "Other.uax", NS_CacheIni, "Walls", "", "utx", "utx", "utx", 1},
		{"script", "u", NS_ScriptSelfRef, "MyMod", nullptr, {}, nullptr, NS_ScriptSelfRef, "MyMod", "", "u", "u", "u", 0},
		{"script outranks a known package", "u", NS_ScriptSelfRef, "MyMod", nullptr, {}, "Other.u", NS_ScriptSelfRef, "MyMod", "", "u", "u", "u", 0},
		{"one candidate", "utx", NS_None, "", nullptr, {{"Pack", 4, 0}}, nullptr, NS_CrossReference, "Pack", "87.500000", "utx", "utx", "utx", 1},
		{"few hits weigh less", "utx", NS_None, "", nullptr, {{"Pack", 10, 1}}, nullptr, NS_CrossReference, "Pack", "86.363640", "utx", "utx", "utx", 1},
		{"a later better candidate", "utx", NS_None, "", nullptr, {{"Few", 1, 0}, {"More", 2, 0}}, nullptr, NS_CrossReference, "More", "75.000000", "utx", "utx", "utx", 1},
		{"the first of equals", "utx", NS_None, "", nullptr, {{"Few", 1, 0}, {"Many", 4, 0}, {"Equal", 4, 0}}, nullptr, NS_CrossReference, "Many", "87.500000", "utx", "utx", "utx", 1},
		{"a known package outranks candidates", "utx", NS_None, "", nullptr, {{"Pack", 4, 0}}, "Walls.utx", NS_KnownPackage, "Walls", "", "utx", "utx", "utx", 1},
		{"a known package's extension", "u", NS_None, "", nullptr, {}, "Walls.UTX", NS_KnownPackage, "Walls", "", "u", "utx", "utx", 0},
		{"a known package without extension", "uax", NS_None, "", nullptr, {}, "Boom", NS_KnownPackage, "Boom", "", "uax", "uax", "uax", 0},
	};
	for (const FNamingCase& Case : Cases)
	{
		FCacheRecord Record(nullptr, FString(), FPackageTables());
		Record.Guid.A = 7;
		Record.Extension = FName(Widen(Case.KindExtension).c_str());
		Record.NameSource = Case.Carried;
		Record.RealName = Widen(Case.RealName).c_str();
		if (Case.IniExtension)
		{
			Record.bHasIniExtension = 1;
			Record.IniExtension = FName(Widen(Case.IniExtension).c_str());
		}
		FNameCandidates Candidates;
		for (const FCandidateCase& Candidate : Case.Candidates)
			Candidates.Add(FName(Widen(Candidate.Name).c_str()), Candidate.Hits, Candidate.Misses);
		FKnownStub Known;
		Known.Files[8] = u"Elsewhere.utx"; // another GUID's
		if (Case.Known)
			Known.Files[7] = Widen(Case.Known);

		const FNaming Naming = NamingOf(Record, Candidates, &Known);
		EXPECT_EQ(Naming.Source, Case.Source) << Case.What;
		EXPECT_EQ(Narrow(Naming.Name), Case.Name) << Case.What;
		EXPECT_EQ(Naming.HasRate() ? Narrow(FString::Format(TEXT("%f"), (DOUBLE)Naming.Rate)) : "", Case.Rate) << Case.What;
		EXPECT_EQ(Narrow(Naming.Extension.GetText()), Case.Extension) << Case.What;
		EXPECT_EQ(Narrow(Naming.OutputFolder), Case.OutputFolder) << Case.What;
		EXPECT_EQ(Narrow(Naming.FileExtension), Case.FileExtension) << Case.What;
		EXPECT_EQ(Naming.bNameHint, Case.bNameHint) << Case.What;
		// Without known packages the cache's own naming stands.
		if (Case.Source != NS_KnownPackage)
		{
			EXPECT_EQ(Narrow(NamingOf(Record, Candidates).Name), Case.Name) << Case.What;
		}
	}
}

TEST(Naming, TheScoreOfTheBestCandidate)
{
	FNameCandidates Candidates;
	FName Best;
	FLOAT Score = 0.f;
	EXPECT_FALSE(Candidates.GetBest(Best, Score));
	// Each count keeps its maximum over the importers.
	Candidates.Add(FName(TEXT("Pack")), 10, 0);
	Candidates.Add(FName(TEXT("Pack")), 5, 1);
	ASSERT_TRUE(Candidates.GetBest(Best, Score));
	EXPECT_EQ(Narrow(Best.GetText()), "Pack");
	EXPECT_FLOAT_EQ(Score, 10.f / 11.f * 0.95f);
}
