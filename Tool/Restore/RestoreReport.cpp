/*
 * Turns finished restore entries into text and numbers: one line per cache file, and a table of
 * outcomes by extension. RestoreLineOf chooses the line's form by outcome and adds where the name
 * came from, the rate and the missing needs where that form has room for them. CountOutcomes first
 * settles the columns, then fills one flat array of cells, which FRestoreCounts::Of reads back
 * with the same index arithmetic. Nothing here changes an entry.
 */
#include "RestoreReport.h"

const TCHAR* NameSourceText(ENameSource Source)
{
	switch (Source)
	{
	case NS_CacheIni: return TEXT("cache.ini");
	case NS_ScriptSelfRef: return TEXT("self reference");
	case NS_CrossReference: return TEXT("cross reference");
	case NS_KnownPackage: return TEXT("known package");
	default: return TEXT("none");
	}
}

namespace
{
	// The entry's detail, then what it needs that the game will not have:
	// "needs FooTex, BarSounds: not in the game".
	FString DetailOf(const FRestoreEntry& Entry)
	{
		if (Entry.NeedsNotInGame.Num() == 0)
			return Entry.Detail;
		FString Needs = TEXT("needs ");
		for (INT i = 0; i < Entry.NeedsNotInGame.Num(); i++)
			Needs += (i ? FString(TEXT(", ")) : FString()) + Entry.NeedsNotInGame(i);
		Needs += TEXT(": not in the game");
		// The separator goes in only when there is an earlier detail, so needs alone do not start
		// with "; ".
		return Entry.Detail.Length() ? Entry.Detail + TEXT("; ") + Needs : Needs;
	}
}

FString RestoreLineOf(const FRestoreEntry& Entry, BOOL bDryRun, FLOAT MinRate)
{
	const TCHAR* What = OutcomeName(Entry.Outcome, bDryRun);
	// One decimal is what a person compares; the report keeps the full rate.
	const FString Rate = Entry.bHasRate ? FString::Format(TEXT(", rate %.1f"), Entry.Rate) : FString();
	const FString Said = DetailOf(Entry);
	const FString Detail = Said.Length() ? FString::Format(TEXT(" (%s)"), *Said) : FString();
	switch (Entry.Outcome)
	{
	case RO_AlreadyInstalled:
		// A file without a name of its own has no destination.
		if (Entry.Destination.Length() == 0)
			return FString::Format(TEXT("%s: %s%s"), What, *Entry.RelativePath, *Detail);
		[[fallthrough]];
	case RO_Copied:
	case RO_AlreadyThere:
	case RO_Conflict:
	case RO_CopyFailed:
	case RO_SourceChanged:
		return FString::Format(TEXT("%s: %s -> %s [%s%s]%s"), What, *Entry.RelativePath, *Entry.Destination, NameSourceText(Entry.NameSource), *Rate, *Detail);
	// The name is only the best candidate, so no destination is shown: "0A.uxx might be FooTex.utx
	// [cross reference, rate 41.7, below 50]" after the outcome. The detail is not printed here.
	case RO_BelowRate:
		return FString::Format(TEXT("%s: %s might be %s.%s [%s%s, below %g]"), What, *Entry.RelativePath, *Entry.Name, *Entry.Extension, NameSourceText(Entry.NameSource), *Rate, MinRate);
	case RO_Unnamed:
		return FString::Format(TEXT("%s: %s (ext: %s extrainfo:%s)"), What, *Entry.RelativePath, *Entry.Extension, *Entry.ExtraInfo);
	default:
		return FString::Format(TEXT("%s: %s%s"), What, *Entry.RelativePath, *Detail);
	}
}

namespace
{
	FString SummaryColumnOf(const FRestoreEntry& Entry)
	{
		if (!Entry.bRead)
			return FString(TEXT("-"));
		return Entry.Extension.Length() ? Entry.Extension : FString(TEXT("."));
	}

	// The kinds' extensions first, then any other met, then "-".
	TArray<FString> ColumnsOf(const TArray<FRestoreEntry>& Entries)
	{
		TArray<FString> Usual;
		GetOutputFolders(Usual);
		TArray<FString> Met;
		for (INT i = 0; i < Entries.Num(); i++)
		{
			const FString Column = SummaryColumnOf(Entries(i));
			if (!Met.Contains(Column))
				Met.Append(Column);
		}
		TArray<FString> Columns;
		for (INT i = 0; i < Usual.Num(); i++)
			if (Met.Contains(Usual(i)))
				Columns.Append(Usual(i));
		// "-" is held back here so that it can come last; "." passes as any other extension.
		for (INT j = 0; j < Met.Num(); j++)
			if (!Usual.Contains(Met(j)) && appStrcmp(*Met(j), TEXT("-")))
				Columns.Append(Met(j));
		if (Met.Contains(FString(TEXT("-"))))
			Columns.Append(FString(TEXT("-")));
		return Columns;
	}
}

INT FRestoreCounts::Of(ERestoreOutcome Outcome, INT Column) const
{
	// Were RO_Count 9 with three columns, a block would be 10 cells, and the total of all files
	// would be cell 3 * 10 + 9 = 39. Cells must have been filled by CountOutcomes.
	return Cells((Column < 0 ? Columns.Num() : Column) * (RO_Count + 1) + Outcome);
}

FRestoreCounts CountOutcomes(const TArray<FRestoreEntry>& Entries)
{
	FRestoreCounts Counts;
	Counts.Columns = ColumnsOf(Entries);
	const INT Row = RO_Count + 1;
	// The extra block is the totals, so a run without entries still has zeros to read.
	for (INT i = 0; i < (Counts.Columns.Num() + 1) * Row; i++)
		Counts.Cells.Append(0);
	const INT Totals = Counts.Columns.Num() * Row;
	for (INT i = 0; i < Entries.Num(); i++)
	{
		// The column is found because ColumnsOf built the list with the same SummaryColumnOf.
		const INT Column = Counts.Columns.Find(SummaryColumnOf(Entries(i))) * Row;
		for (const INT At : { Column, Totals })
		{
			Counts.Cells(At + Entries(i).Outcome)++;
			Counts.Cells(At + RO_Count)++;
		}
		// Adds one per entry, however many packages it lacks.
		Counts.NeedingNotInGame += Entries(i).NeedsNotInGame.Num() > 0;
	}
	return Counts;
}
