#include "RestoreReport.h"
#include "UnFormat.h"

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

FString SummaryColumnOf(const FRestoreEntry& Entry)
{
	if (!Entry.bRead)
		return FString(TEXT("-"));
	return Entry.Extension.Length() ? Entry.Extension : FString(TEXT("."));
}

namespace
{
	BOOL IsIn(const TArray<FString>& List, const FString& Text)
	{
		for (INT i = 0; i < List.Num(); i++)
			if (!appStrcmp(*List(i), *Text))
				return 1;
		return 0;
	}

	// The columns: the kinds' extensions first, then any other met, then
	// "-" for the files not read; only those with files.
	void SummaryColumns(const FRestore& Restore, TArray<FString>& Columns)
	{
		TArray<FString> Usual;
		GetOutputFolders(Usual);
		const TArray<FRestoreEntry>& Entries = Restore.GetEntries();
		TArray<FString> Met;
		for (INT i = 0; i < Entries.Num(); i++)
		{
			const FString Column = SummaryColumnOf(Entries(i));
			BOOL Known = 0;
			for (INT j = 0; j < Met.Num() && !Known; j++)
				Known = !appStrcmp(*Met(j), *Column);
			if (!Known)
				Met.Append(Column);
		}
		for (INT i = 0; i < Usual.Num(); i++)
			if (IsIn(Met, Usual(i)))
				Columns.Append(Usual(i));
		for (INT j = 0; j < Met.Num(); j++)
			if (!IsIn(Usual, Met(j)) && appStrcmp(*Met(j), TEXT("-")))
				Columns.Append(Met(j));
		for (INT j = 0; j < Met.Num(); j++)
			if (!appStrcmp(*Met(j), TEXT("-")))
				Columns.Append(Met(j));
	}

	FString PadLeft(const FString& Text, INT Width)
	{
		FString Result;
		for (INT i = Text.Length(); i < Width; i++)
			Result += TEXT(" ");
		return Result + Text;
	}

	FString PadRight(const FString& Text, INT Width)
	{
		FString Result = Text;
		for (INT i = Text.Length(); i < Width; i++)
			Result += TEXT(" ");
		return Result;
	}

	INT CountOf(const FRestore& Restore, ERestoreOutcome Outcome, const FString* Column)
	{
		INT Count = 0;
		const TArray<FRestoreEntry>& Entries = Restore.GetEntries();
		for (INT i = 0; i < Entries.Num(); i++)
			if ((Outcome == RO_Count || Entries(i).Outcome == Outcome) && (!Column || !appStrcmp(*SummaryColumnOf(Entries(i)), **Column)))
				Count++;
		return Count;
	}

	// Wide enough for the longest outcome's name.
	INT LabelWidth()
	{
		INT Width = 0;
		for (INT Outcome = 0; Outcome < RO_Count; Outcome++)
		{
			const INT Length = appStrlen(OutcomeName((ERestoreOutcome)Outcome));
			Width = Length > Width ? Length : Width;
		}
		return Width + 1;
	}

	void PrintRow(const FString& Label, const TArray<FString>& Cells)
	{
		FString Line = PadRight(Label, LabelWidth());
		for (INT i = 0; i < Cells.Num(); i++)
			Line += FString(TEXT(" ")) + PadLeft(Cells(i), 5);
		GFeedback->Logf(TEXT("%s"), *Line);
	}
}

void PrintRestoreSummary(const FRestore& Restore, const FRestoreOptions& Options)
{
	TArray<FString> Columns;
	SummaryColumns(Restore, Columns);
	GFeedback->Logf(TEXT("Summary%s: %i cache files"), Options.bDryRun ? TEXT(" of the dry run (nothing was written)") : TEXT(""), Restore.GetEntries().Num());
	TArray<FString> Header = Columns;
	Header.Append(FString(TEXT("total")));
	PrintRow(FString(TEXT("outcome")), Header);
	for (INT Outcome = 0; Outcome <= RO_Count; Outcome++)
	{
		const ERestoreOutcome Row = (ERestoreOutcome)Outcome;
		// The failures get a row only when there is one.
		if (IsFailedOutcome(Row) && CountOf(Restore, Row, nullptr) == 0)
			continue;
		TArray<FString> Cells;
		for (INT i = 0; i < Columns.Num(); i++)
			Cells.Append(FString::Format(TEXT("%i"), CountOf(Restore, Row, &Columns(i))));
		Cells.Append(FString::Format(TEXT("%i"), CountOf(Restore, Row, nullptr)));
		PrintRow(FString(Row == RO_Count ? TEXT("total") : OutcomeName(Row, Options.bDryRun)), Cells);
	}
	const TArray<FString>& Temporary = Restore.GetTemporaryFiles();
	if (Temporary.Num())
	{
		GFeedback->Logf(TEXT("Temporary files of a copy in the game folders, left by an interrupted run or one still going (left as they are): %i"), Temporary.Num());
		for (INT i = 0; i < Temporary.Num(); i++)
			GFeedback->Logf(TEXT("  %s"), *Temporary(i));
	}
	const INT InGame = Restore.GetInstalled().PassedOver(PFR_Searched), InKnown = Restore.GetInstalled().PassedOver(PFR_Known);
	if (InGame || InKnown)
		GFeedback->Logf(TEXT("Passed over, as they cannot be read as packages (left as they are): %i files in the game's folders, %i in the known folders"), InGame, InKnown);
	// Last, so that it is seen.
	const FRestoreGameIni& Ini = Restore.GetIni();
	if (Ini.GetPurgeCacheDays() > 0)
		GFeedback->Logf(TEXT("The game deletes cache files unused for %i days (PurgeCacheDays=%i in [%s] of %s); PurgeCacheDays=0 there keeps them"),
			Ini.GetPurgeCacheDays(), Ini.GetPurgeCacheDays(), GGameIniSection, *Ini.GetPath());
}
