/*
 * Sends a cache scan's warnings and progress to GFeedback and the analysis's lines to GLog,
 * keeping no state between calls.
 */
#include "RestoreScanListener.h"

INT ProgressPercent(INT Done, INT Count)
{
	// Multiplied in 64 bits, as Done * 100 could overflow an INT; 2 of 3 gives 66.
	return Count ? (INT)((SQWORD)Done * 100 / Count) : 100;
}

void FScanConsoleListener::PassedOver(const FString& Warning)
{
	GFeedback->Logf(HN_Warning, TEXT("%s"), *Warning);
}

void FScanConsoleListener::AnalysisLine(const FString& Line)
{
	GLog->Logf(TEXT("%s"), *Line);
}

void FScanConsoleListener::ReadingFile(INT Index, INT Count, const FString& /*RelativePath*/)
{
	GFeedback->Logf(HN_Progress, TEXT("Reading cache files %i/%i (%i%%)"), Index + 1, Count, ProgressPercent(Index + 1, Count));
}

void FScanConsoleListener::CrossCheckingRow(INT Row, INT Count)
{
	// The reading's last line stays in view.
	if (Row == 1)
		GFeedback->EndProgress();
	// Row counts from 1, so with Count 5 row 2 shows 2/4 (50%).
	GFeedback->Logf(HN_Progress, TEXT("Cross-checking cache files %i/%i (%i%%)"), Row, Count - 1, ProgressPercent(Row, Count - 1));
}
