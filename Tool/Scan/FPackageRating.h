// The rating rule of the cross references: how one importer names another
// file. Each foreign package of the importer is rated by its members: a
// hit is a member that the file exports as the same object, a miss one
// whose name the file exports nowhere (a member whose name it exports only
// as other objects counts as neither). The rate is hits over hits and
// misses; the best rate among the importer's packages, the first of equals
// in the order of its foreign package list, names the file when it lies
// above 0.8.
#pragma once

#include "FNameCandidates.h"

// One importer's packages rated against one other file.
class FPackageRating
{
public:
	/// Offers one of the importer's packages with its counts there, in the
	/// order of the foreign package list; one without hits changes nothing.
	void Offer(FName Package, INT Hits, INT Misses);
	/// The best package offered and its counts, when its rate lies above
	/// 0.8: the candidate that the importer gives the file. False when
	/// there is none.
	BOOL GetCandidate(FName& Package, FNameCandidate& Counts) const;

private:
	FLOAT BestRate = 0.f;
	FName BestPackage;
	FNameCandidate BestCounts;
};
