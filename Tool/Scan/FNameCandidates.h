// The names under which other cache files import one file, each with its
// counts: what the cross references find for the file, kept apart from the
// file's record, and what the naming (FNaming.h) picks the best name from.
#pragma once

#include "Core.h"

// How well one package name fits a file, over all files that import it
// under that name.
struct FNameCandidate
{
	INT Hits = 0;
	INT Misses = 0;
};

/// A candidate's score, by which a file's candidates are compared and the
/// rate is printed: its rate, weighed down when found with few hits (one
/// hit halves it, two take a quarter off, and so on).
FLOAT CandidateScore(const FNameCandidate& Counts);

class FNameCandidates
{
public:
	/// Takes Name as a candidate that one importer rated Hits and Misses;
	/// each count keeps its maximum over the importers.
	void Add(FName Name, INT Hits, INT Misses);

	// In the order the names were first added.
	INT Num() const { return Names.Num(); }
	FName GetName(INT Index) const { return Names.PairAt(Index).Key; }
	const FNameCandidate& GetCounts(INT Index) const { return Names.PairAt(Index).Value; }

	/// The best candidate and its score; false when there is none. An entry
	/// replaces the best so far only when it scores higher, so the first of
	/// equals wins.
	BOOL GetBest(FName& Name, FLOAT& Score) const;

private:
	// The counts live in the map's pairs: most files get one or two names,
	// and a block of their own would cost four times their size.
	TMap<FName, FNameCandidate> Names;
};
