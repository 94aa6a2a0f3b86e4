// The closing summary of a sort run (SortSummary.h).
#include "SortSummary.h"
#include "FFeedbackContext.h"

// Raises exactly one of three counters, the exact source being tested first. The run calls it once
// for each record read, so the three add up to the files found less the unreadable ones.
void FSortSummary::Named(const FNaming& Naming)
{
	if (IsExactNameSource(Naming.Source))
		Certain++;
	else if (Naming.IsKnown())
		ByRate++;
	else
		Unknown++;
}

// MR_AlreadySorted raises no counter; such a file shows only in the left-in-place figure. In a dry
// run MR_Moved means a move that was planned.
void FSortSummary::Dumped(EMoveResult Result)
{
	if (Result == MR_Moved)
		Moved++;
	else if (Result == MR_Failed)
		MoveFailed++;
}

// With 10 files found, 1 unreadable, 6 moved, 2 already sorted and 1 failed, it prints 6 moved, 4
// left in place.
void FSortSummary::Print(const FSortOptions& Options) const
{
	const TCHAR* Head = Options.bDryRun ? TEXT("Summary of the dry run (nothing was moved)") : TEXT("Summary");
	GFeedback->Logf(TEXT("%s: %i cache files found, %i named (%i certain, %i by rate), %i unknown, %i unreadable"),
		Head, Files, Certain + ByRate, Certain, ByRate, Unknown, UnreadableCount);
	// Unreadable files, files already sorted and failed moves stay.
	const INT LeftInPlace = Files - Moved;
	if (Options.bDryRun)
	{
		if (MoveFailed)
			GFeedback->Logf(TEXT("%s: %i would move, %i left in place (%i would not move)"), Head, Moved, LeftInPlace, MoveFailed);
		else
			GFeedback->Logf(TEXT("%s: %i would move, %i left in place"), Head, Moved, LeftInPlace);
	}
	else if (MoveFailed)
		GFeedback->Logf(TEXT("%s: %i moved, %i left in place (%i could not be moved: see %s)"), Head, Moved, LeftInPlace, MoveFailed, *Options.LogFileShort);
	else
		GFeedback->Logf(TEXT("%s: %i moved, %i left in place"), Head, Moved, LeftInPlace);
	if (Options.LogFile.Length())
		GFeedback->Logf(TEXT("%s: log written to %s"), Head, *Options.LogFile);
}
