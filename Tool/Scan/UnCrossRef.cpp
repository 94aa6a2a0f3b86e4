// Naming by cross reference: the rating rule (FPackageRating.h), the
// candidates a record collects from the files that import it, and the name
// it ends with.
#include "FCacheRecord.h"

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

FLOAT CandidateScore(const FNameCandidate& Counts)
{
	const FLOAT A = (FLOAT)Counts.Hits;
	const FLOAT B = 1.f / A;
	const FLOAT C = 2.f - B;
	const FLOAT D = A / (FLOAT)(Counts.Hits + Counts.Misses);
	return D * C * 0.5f;
}

// Each count keeps its own maximum over the importers that name the file so.
void FCacheRecord::AddCandidate(FName Name, INT Hits, INT Misses)
{
	if (FNameCandidate* Found = Candidates.Find(Name))
	{
		if (Hits > Found->Hits)
			Found->Hits = Hits;
		if (Misses > Found->Misses)
			Found->Misses = Misses;
	}
	else
	{
		FNameCandidate Candidate;
		Candidate.Hits = Hits;
		Candidate.Misses = Misses;
		Candidates.Insert(Name, Candidate);
		// Most files are imported under one name only: that one gets no
		// spare slots; a second name grows the pairs as usual.
		if (Candidates.Num() == 1)
			Candidates.Trim();
	}
	bHasNameHint = 1;
}

BOOL FCacheRecord::GetBestCandidate(FName& Name, FLOAT& Score) const
{
	for (INT i = 0; i < Candidates.Num(); i++)
	{
		const FLOAT Candidate = CandidateScore(Candidates.PairAt(i).Value);
		if (i == 0 || Candidate > Score)
		{
			Score = Candidate;
			Name = Candidates.PairAt(i).Key;
		}
	}
	return Candidates.Num() > 0;
}

ENameSource FCacheRecord::GetNameSource() const
{
	if (IsExactNameSource(NameSource))
		return NameSource;
	return Candidates.Num() ? NS_CrossReference : NS_None;
}

FString FCacheRecord::GetFinalName() const
{
	if (IsExactNameSource(NameSource))
		return RealName;
	FName Best;
	FLOAT Score = 0.f;
	if (GetBestCandidate(Best, Score))
		return FString(Best.GetText());
	return FString();
}
