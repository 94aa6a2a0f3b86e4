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

FString RestoreLineOf(const FRestoreEntry& Entry, BOOL bDryRun, FLOAT MinRate)
{
	const TCHAR* What = OutcomeName(Entry.Outcome, bDryRun);
	// One decimal is what a person compares; the report keeps the full rate.
	const FString Rate = Entry.bHasRate ? FString::Format(TEXT(", rate %.1f"), Entry.Rate) : FString();
	const FString Detail = Entry.Detail.Length() ? FString::Format(TEXT(" (%s)"), *Entry.Detail) : FString();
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

	INT IndexOf(const TArray<FString>& List, const FString& Text)
	{
		for (INT i = 0; i < List.Num(); i++)
			if (!appStrcmp(*List(i), *Text))
				return i;
		return -1;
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
			if (IndexOf(Met, Column) < 0)
				Met.Append(Column);
		}
		TArray<FString> Columns;
		for (INT i = 0; i < Usual.Num(); i++)
			if (IndexOf(Met, Usual(i)) >= 0)
				Columns.Append(Usual(i));
		for (INT j = 0; j < Met.Num(); j++)
			if (IndexOf(Usual, Met(j)) < 0 && appStrcmp(*Met(j), TEXT("-")))
				Columns.Append(Met(j));
		if (IndexOf(Met, FString(TEXT("-"))) >= 0)
			Columns.Append(FString(TEXT("-")));
		return Columns;
	}
}

INT FRestoreCounts::Of(ERestoreOutcome Outcome, INT Column) const
{
	return Cells((Column < 0 ? Columns.Num() : Column) * (RO_Count + 1) + Outcome);
}

FRestoreCounts CountOutcomes(const TArray<FRestoreEntry>& Entries)
{
	FRestoreCounts Counts;
	Counts.Columns = ColumnsOf(Entries);
	const INT Row = RO_Count + 1;
	for (INT i = 0; i < (Counts.Columns.Num() + 1) * Row; i++)
		Counts.Cells.Append(0);
	const INT Totals = Counts.Columns.Num() * Row;
	for (INT i = 0; i < Entries.Num(); i++)
	{
		const INT Column = IndexOf(Counts.Columns, SummaryColumnOf(Entries(i))) * Row;
		for (const INT At : { Column, Totals })
		{
			Counts.Cells(At + Entries(i).Outcome)++;
			Counts.Cells(At + RO_Count)++;
		}
	}
	return Counts;
}
