// The sort's result line of one cache file, printed from its naming.
#pragma once

#include "FNaming.h"

// The result line of one record with its naming: an exact match, a rated
// name or unknown; to Out (the log, or for a dry run the console and the
// log).
void ReportName(const FCacheRecord& Record, const FNaming& Naming, FOutputDevice& Out = *GLog);
