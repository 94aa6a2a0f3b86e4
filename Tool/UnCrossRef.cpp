// Naming by cross reference: how well one file's exports answer another
// file's imports of a foreign package, and the name each record ends with.
#include "FCacheRecord.h"

BOOL FCacheRecord::MatchesImport(const FKeptExport& Export, const FKeptImport& Import, const FCacheRecord& Other) const
{
	if (Export.ObjectName != Import.ObjectName)
		return 0;
	if (Export.bIsClass)
		return Import.ClassName == HN_Class;

	// Same groups of the same names, in the same nesting.
	INT E = Export.PackageIndex, M = Import.PackageIndex;
	const INT MaxSteps = Other.Tables.Exports.Num() + Tables.Imports.Num();
	for (INT Steps = 0; E > 0; Steps++)
	{
		const FKeptExport* OuterExport = Other.Tables.GetExport(E);
		const FKeptImport* OuterImport = Tables.GetImport(M);
		if (!OuterExport || !OuterImport || Steps > MaxSteps || OuterExport->ObjectName != OuterImport->ObjectName)
			return 0;
		M = OuterImport->PackageIndex;
		E = OuterExport->PackageIndex;
	}
	const FKeptImport* Package = Tables.GetImport(M);
	return Package && Package->PackageIndex == 0;
}

void FCacheRecord::CrossCheck(FCacheRecord& Other) const
{
	if (IsExactNameSource(Other.NameSource))
		return;

	FLOAT Best = 0.f;
	FName Name;
	INT BestHits = 0, BestMisses = 0;
	for (INT P = ForeignPackages.First(); P != -1; P = ForeignPackages.Next(P))
	{
		INT Hits = 0, Misses = 0;
		for (INT i = 0; i < ForeignPackages.NumMembers(P); i++)
		{
			const INT M = ForeignPackages.Member(P, i);
			const INT First = Other.FindExport(Tables.Imports(M).ObjectName);
			if (First == -1)
			{
				Misses++;
				continue;
			}
			for (INT E = First; E != -1; E = Other.NextSameName(E))
			{
				if (MatchesImport(Other.Tables.Exports(E), Tables.Imports(M), Other))
				{
					Hits++;
					break;
				}
			}
		}
		if (Hits > 0)
		{
			const FLOAT Rate = (FLOAT)Hits / (FLOAT)(Hits + Misses);
			if (Rate > Best)
			{
				Best = Rate;
				Name = Tables.Imports(ForeignPackages.Import(P)).ObjectName;
				BestHits = Hits;
				BestMisses = Misses;
			}
		}
	}

	// 0.8 in single precision lies above the double 0.8, so 4 of 5 qualifies.
	if ((DOUBLE)Best > 0.8)
		Other.AddCandidate(Name, BestHits, BestMisses);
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
