/*
 * Lists what a package placed in the game still lacks: a need is kept only when both InGame and
 * RestoredLater deny it.
 */
#include "RestoreNeeds.h"

BOOL IsInGameOutcome(ERestoreOutcome Outcome)
{
	return Outcome == RO_Copied || Outcome == RO_AlreadyThere || Outcome == RO_AlreadyInstalled;
}

TArray<FString> NeedsNotInGame(const FPlannedFile& File, ERestoreOutcome Outcome, FNeedFacts& Facts)
{
	TArray<FString> Missing;
	if (!IsInGameOutcome(Outcome))
		return Missing;
	for (INT i = 0; i < File.Needs.Num(); i++)
		if (!Facts.InGame(File.Needs(i)) && !Facts.RestoredLater(File.Needs(i)))
			Missing.Append(File.Needs(i));
	return Missing;
}
