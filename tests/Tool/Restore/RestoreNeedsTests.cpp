// What a package that restore leaves in the game needs and the game will
// not have: every outcome, and each way a need is met.
#include <gtest/gtest.h>

#include <set>

#include "RestoreNeeds.h"
#include "TestEnvironment.h"

namespace
{
	// The game has the packages InGame; files not placed yet restore Later.
	class FTableNeeds : public FNeedFacts
	{
	public:
		std::set<std::string> Game, Later;
		BOOL InGame(const FString& Package) override { return Game.count(Narrow(Package)) > 0; }
		BOOL RestoredLater(const FString& Package) override { return Later.count(Narrow(Package)) > 0; }
	};

	std::vector<std::string> Listed(const TArray<FString>& Names)
	{
		std::vector<std::string> Result;
		for (INT i = 0; i < Names.Num(); i++)
			Result.push_back(Narrow(Names(i)));
		return Result;
	}
}

TEST(RestoreNeeds, OnlyWhatTheGameWillHaveIsAskedAbout)
{
	FPlannedFile Map;
	Map.bRead = 1;
	Map.Name = FString(TEXT("Arena"));
	for (const TCHAR* Need : {TEXT("InGame"), TEXT("Later"), TEXT("Nowhere"), TEXT("Either")})
		Map.Needs.Append(FString(Need));
	FTableNeeds Facts;
	Facts.Game = {"InGame", "Either"};
	Facts.Later = {"Later", "Either"};
	for (INT Outcome = 0; Outcome < RO_Count; Outcome++)
	{
		const ERestoreOutcome What = (ERestoreOutcome)Outcome;
		const bool bInGame = What == RO_Copied || What == RO_AlreadyThere || What == RO_AlreadyInstalled;
		EXPECT_EQ(IsInGameOutcome(What), bInGame) << Narrow(OutcomeName(What));
		EXPECT_EQ(Listed(NeedsNotInGame(Map, What, Facts)), bInGame ? std::vector<std::string>{"Nowhere"} : std::vector<std::string>{}) << Narrow(OutcomeName(What));
	}
	// A package that needs nothing, or whose every need is met.
	FPlannedFile Plain = Map;
	Plain.Needs.Clear();
	EXPECT_EQ(Listed(NeedsNotInGame(Plain, RO_Copied, Facts)), std::vector<std::string>{});
	Facts.Game.insert("Nowhere");
	EXPECT_EQ(Listed(NeedsNotInGame(Map, RO_Copied, Facts)), std::vector<std::string>{});
}
