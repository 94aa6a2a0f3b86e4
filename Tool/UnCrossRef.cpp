// Naming by cross reference: how well one file's exports answer another
// file's imports of a foreign package, and the result line of each file.
#include "FLinkerLoad.h"

BOOL FLinkerLoad::MatchesImport(FExportRecord& Export, FImportRecord& Import, FLinkerLoad* Other)
{
	if (Export.ObjectName != Import.ObjectName)
		return 0;
	if (Export.ClassIndex == 0)
		return Import.ClassName == HN_Class;

	// Same groups of the same names, in the same nesting.
	INT E = Export.PackageIndex, M = Import.PackageIndex;
	const INT MaxSteps = Other->Exports.Num() + Imports.Num();
	for (INT Steps = 0; E > 0; Steps++)
	{
		const FExportRecord* OuterExport = Other->GetExport(E);
		const FImportRecord* OuterImport = GetImport(M);
		if (!OuterExport || !OuterImport || Steps > MaxSteps || OuterExport->ObjectName != OuterImport->ObjectName)
			return 0;
		M = OuterImport->PackageIndex;
		E = OuterExport->PackageIndex;
	}
	const FImportRecord* Package = GetImport(M);
	return Package && Package->PackageIndex == 0;
}

void FLinkerLoad::CrossCheck(FLinkerLoad* Other, FName& Name)
{
	if (Other->Kind == PK_CacheIni || Other->Kind == PK_ScriptSelfRef)
		return;

	FLOAT Best = 0.f;
	INT BestHits = 0, BestMisses = 0;
	for (INT P = FirstForeignPackage; P != -1; P = Imports(P).NextForeignPackage)
	{
		INT Hits = 0, Misses = 0;
		for (INT M = Imports(P).MemberLink; M != -1; M = Imports(M).MemberLink)
		{
			const INT* First = Other->ExportNameMap.Find(Imports(M).ObjectName);
			if (!First)
			{
				Misses++;
				continue;
			}
			for (INT E = *First; E != -1; E = Other->Exports(E).NextSameName)
			{
				if (MatchesImport(Other->Exports(E), Imports(M), Other))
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
				Name = Imports(P).ObjectName;
				BestHits = Hits;
				BestMisses = Misses;
			}
		}
	}

	// 0.8 in single precision lies above the double 0.8, so 4 of 5 qualifies.
	if ((DOUBLE)Best > 0.8)
		Other->AddCandidate(Name, BestHits, BestMisses);
}

// Each count keeps its own maximum over the importers that name the file so.
void FLinkerLoad::AddCandidate(FName Name, INT Hits, INT Misses)
{
	if (FNameCandidate** Found = Candidates.Find(Name))
	{
		if (Hits > (*Found)->Hits)
			(*Found)->Hits = Hits;
		if (Misses > (*Found)->Misses)
			(*Found)->Misses = Misses;
	}
	else
	{
		FNameCandidate* Candidate = new FNameCandidate;
		Candidate->Hits = Hits;
		Candidate->Misses = Misses;
		Candidates.Insert(Name, Candidate);
	}
	bHasNameHint = 1;
}

// The best-scored candidate; a rate found with few hits weighs less.
FName FLinkerLoad::BestCandidate(FLOAT& Score)
{
	FName Best;
	for (INT i = 0; i < Candidates.Pairs.Num(); i++)
	{
		const INT H = Candidates.Pairs(i).Value->Hits, M = Candidates.Pairs(i).Value->Misses;
		const FLOAT A = (FLOAT)H;
		const FLOAT B = 1.f / A;
		const FLOAT C = 2.f - B;
		const FLOAT D = A / (FLOAT)(H + M);
		const FLOAT Candidate = D * C * 0.5f;
		if (i == 0 || Candidate > Score)
		{
			Score = Candidate;
			Best = Candidates.Pairs(i).Key;
		}
	}
	return Best;
}

void FLinkerLoad::ReportName()
{
	if (Kind == PK_CacheIni || Kind == PK_ScriptSelfRef)
	{
		FString Text = FString(Extension.GetText()) + (Kind == PK_CacheIni ? TEXT(" <cache.ini> ") : TEXT(" <ScriptSelfRef> "));
		if (ExtraInfo.Length())
			Text += FString(TEXT("(")) + ExtraInfo + TEXT(")");
		GLog->Logf(TEXT("EXACT MATCH %s=%s.%s"), *Filename, *RealName, *Text);
		return;
	}
	if (Candidates.Num() == 0)
	{
		GLog->Logf(TEXT("%s is unknown (ext: %s extrainfo:%s)"), *Filename, Extension.GetText(), *ExtraInfo);
		return;
	}
	FLOAT Score = 0.f;
	const FName Best = BestCandidate(Score);
	FString Text = Extension.GetText();
	if (ExtraInfo.Length())
		Text += FString(TEXT(" (")) + ExtraInfo + TEXT(")");
	const FLOAT Percent = Score * 100.f;
	GLog->Logf(TEXT("%f rate of %s=%s.%s"), (DOUBLE)Percent, *Filename, Best.GetText(), *Text);
}
