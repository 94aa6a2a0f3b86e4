/*
 * Turns finished counts and facts into console lines, changing neither. PrintRestoreSummary builds
 * the header and each row as arrays of cell texts, and PrintRow pads them to the same widths, so
 * that the columns line up. The notes after the table depend on their own counts and are left out
 * when there is nothing to tell.
 */
#include "RestoreSummary.h"
#include "RestoreGameIni.h"

namespace
{
	FString PadLeft(const FString& Text, INT Width)
	{
		FString Result;
		// Text longer than Width is returned uncut, so a large number shifts the rest of its row
		// instead of losing digits.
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

	// Wide enough for the longest outcome's name.
	INT LabelWidth()
	{
		INT Width = 0;
		for (INT Outcome = 0; Outcome < RO_Count; Outcome++)
		{
			const INT Length = appStrlen(OutcomeName((ERestoreOutcome)Outcome));
			Width = Length > Width ? Length : Width;
		}
		// One more than the longest name: 25 characters of "changed since it was read" give 26.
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

void PrintRestoreSummary(const FRestoreCounts& Counts, const FRestoreFacts& Facts)
{
	GFeedback->Logf(TEXT("Summary%s: %i cache files"), Facts.bDryRun ? TEXT(" of the dry run (nothing was written)") : TEXT(""), Counts.Files());
	TArray<FString> Header = Counts.Columns;
	Header.Append(FString(TEXT("total")));
	PrintRow(FString(TEXT("outcome")), Header);
	// RO_Count, one past the last outcome, asks Counts.Of for the total row.
	for (INT Outcome = 0; Outcome <= RO_Count; Outcome++)
	{
		const ERestoreOutcome Row = (ERestoreOutcome)Outcome;
		// The failures get a row only when there is one.
		if (IsFailedOutcome(Row) && Counts.Of(Row) == 0)
			continue;
		TArray<FString> Cells;
		// The extra step past the last column passes -1 for the row's total: two columns ask for
		// 0, 1 and -1, matching the header's order.
		for (INT i = 0; i <= Counts.Columns.Num(); i++)
			Cells.Append(FString::Format(TEXT("%i"), Counts.Of(Row, i < Counts.Columns.Num() ? i : -1)));
		PrintRow(FString(Row == RO_Count ? TEXT("total") : OutcomeName(Row, Facts.bDryRun)), Cells);
	}
	if (Counts.NeedingNotInGame)
		GFeedback->Logf(TEXT("Packages that need one the game does not have (in none of its folders, no stock package, not restored in this run; see \"needs\" above): %i"), Counts.NeedingNotInGame);
	const TArray<FString>& Temporary = Facts.TemporaryFiles;
	if (Temporary.Num())
	{
		GFeedback->Logf(TEXT("Temporary files of a copy in the game folders, left by an interrupted run or one still going (left as they are): %i"), Temporary.Num());
		for (INT i = 0; i < Temporary.Num(); i++)
			GFeedback->Logf(TEXT("  %s"), *Temporary(i));
	}
	// Either count brings the line, so one of its numbers may be 0.
	if (Facts.PassedOverInGame || Facts.PassedOverInKnown)
		GFeedback->Logf(TEXT("Passed over, as they cannot be read as packages (left as they are): %i files in the game's folders, %i in the known folders"), Facts.PassedOverInGame, Facts.PassedOverInKnown);
	// Last, so that it is seen.
	if (Facts.PurgeCacheDays > 0)
		GFeedback->Logf(TEXT("The game deletes cache files unused for %i days (PurgeCacheDays=%i in [%s] of %s); PurgeCacheDays=0 there keeps them"),
			Facts.PurgeCacheDays, Facts.PurgeCacheDays, GGameIniSection, *Facts.IniPath);
}
