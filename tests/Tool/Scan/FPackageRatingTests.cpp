// The rating rule of the cross references: the best package of one
// importer, and the score by which a file's candidates compare.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FPackageRating.h"
#include "TestText.h"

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
