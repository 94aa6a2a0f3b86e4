// What a package that restore puts in the game (or finds there) needs and
// the game will not have: the packages it imports that lie in none of the
// folders the game searches, are no stock package, and are not restored
// in the same run.
#pragma once

#include "RestorePlacement.h"

// The questions about one needed package, by name.
class FNeedFacts
{
public:
	virtual ~FNeedFacts() {}
	// A package of the name where the game searches, with the copies of
	// this run so far (planned ones in a dry run).
	virtual BOOL InGame(const FString& Package) = 0;
	// A file of the run not placed yet whose plan copies it under the name.
	virtual BOOL RestoredLater(const FString& Package) = 0;
};

// Whether the outcome leaves the package in the game: copied (or a copy
// planned), already there, already installed.
BOOL IsInGameOutcome(ERestoreOutcome Outcome);

// The needs of the file (the stock packages are none of them, see
// FPlannedFile::Needs) that the game will not have, in the plan's order;
// none for a file that the outcome leaves out of the game.
TArray<FString> NeedsNotInGame(const FPlannedFile& File, ERestoreOutcome Outcome, FNeedFacts& Facts);
