// Naming by cross reference: the candidates a record collects from the
// files that import it, and the name it ends with.
#include "FCacheRecord.h"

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

// A rate found with few hits weighs less.
BOOL FCacheRecord::GetBestCandidate(FName& Name, FLOAT& Score) const
{
	for (INT i = 0; i < Candidates.Pairs.Num(); i++)
	{
		const INT H = Candidates.Pairs(i).Value.Hits, M = Candidates.Pairs(i).Value.Misses;
		const FLOAT A = (FLOAT)H;
		const FLOAT B = 1.f / A;
		const FLOAT C = 2.f - B;
		const FLOAT D = A / (FLOAT)(H + M);
		const FLOAT Candidate = D * C * 0.5f;
		if (i == 0 || Candidate > Score)
		{
			Score = Candidate;
			Name = Candidates.Pairs(i).Key;
		}
	}
	return Candidates.Pairs.Num() > 0;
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
