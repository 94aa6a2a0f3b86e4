// The rating rule of the cross references (FPackageRating.h).
#include "FPackageRating.h"

void FPackageRating::Offer(FName Package, INT Hits, INT Misses)
{
	if (Hits <= 0)
		return;
	const FLOAT Rate = (FLOAT)Hits / (FLOAT)(Hits + Misses);
	if (Rate > BestRate)
	{
		BestRate = Rate;
		BestPackage = Package;
		BestCounts.Hits = Hits;
		BestCounts.Misses = Misses;
	}
}

BOOL FPackageRating::GetCandidate(FName& Package, FNameCandidate& Counts) const
{
	// 0.8 in single precision lies above the double 0.8, so 4 of 5 qualifies.
	if ((DOUBLE)BestRate <= 0.8)
		return 0;
	Package = BestPackage;
	Counts = BestCounts;
	return 1;
}
