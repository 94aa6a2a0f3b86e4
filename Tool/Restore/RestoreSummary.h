// The closing summary of a restore run on the console.
#pragma once

#include "RestoreReport.h"

// The table of outcomes (rows) per extension (columns), with totals, then
// the temporary files found in the game's folders, the files passed over,
// and how long the game keeps its cache files.
void PrintRestoreSummary(const FRestoreCounts& Counts, const FRestoreFacts& Facts);
