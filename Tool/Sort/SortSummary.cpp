// The closing summary of a sort run (SortSummary.h).
#include "SortSummary.h"
#include "FFeedbackContext.h"

void FSortSummary::Named(const FNaming& Naming)
{
	if (IsExactNameSource(Naming.Source))
		Certain++;
	else if (Naming.IsKnown())
		ByRate++;
	else
		Unknown++;
}

void FSortSummary::Dumped(EMoveResult Result)
{
	if (Result == MR_Moved)
		Moved++;
	else if (Result == MR_Failed)
		MoveFailed++;
}

void FSortSummary::Print(const FSortOptions& Options) const
{
	GFeedback->Logf(TEXT("Summary: %i cache files found, %i named (%i certain, %i by rate), %i unknown, %i unreadable"),
		Files, Certain + ByRate, Certain, ByRate, Unknown, UnreadableCount);
	// Unreadable files, files already sorted and failed moves stay.
	const INT LeftInPlace = Files - Moved;
	if (MoveFailed)
		GFeedback->Logf(TEXT("Summary: %i moved, %i left in place (%i could not be moved: see %s)"), Moved, LeftInPlace, MoveFailed, *Options.LogFileShort);
	else
		GFeedback->Logf(TEXT("Summary: %i moved, %i left in place"), Moved, LeftInPlace);
	if (Options.LogFile.Length())
		GFeedback->Logf(TEXT("Summary: log written to %s"), *Options.LogFile);
}
