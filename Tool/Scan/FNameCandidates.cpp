// The candidate names of one file and their scores (FNameCandidates.h).
#include "FNameCandidates.h"

FLOAT CandidateScore(const FNameCandidate& Counts)
{
	const FLOAT A = (FLOAT)Counts.Hits;
	const FLOAT B = 1.f / A;
	const FLOAT C = 2.f - B;
	const FLOAT D = A / (FLOAT)(Counts.Hits + Counts.Misses);
	return D * C * 0.5f;
}

// Each count keeps its own maximum over the importers that name the file so.
void FNameCandidates::Add(FName Name, INT Hits, INT Misses)
{
	if (FNameCandidate* Found = Names.Find(Name))
	{
		if (Hits > Found->Hits)
			Found->Hits = Hits;
		if (Misses > Found->Misses)
			Found->Misses = Misses;
		return;
	}
	FNameCandidate Candidate;
	Candidate.Hits = Hits;
	Candidate.Misses = Misses;
	Names.Insert(Name, Candidate);
	// Most files are imported under one name only: that one gets no spare
	// slots; a second name grows the pairs as usual.
	if (Names.Num() == 1)
		Names.Trim();
}

BOOL FNameCandidates::GetBest(FName& Name, FLOAT& Score) const
{
	for (INT i = 0; i < Num(); i++)
	{
		const FLOAT Candidate = CandidateScore(GetCounts(i));
		if (i == 0 || Candidate > Score)
		{
			Score = Candidate;
			Name = GetName(i);
		}
	}
	return Num() > 0;
}
