// The sort's result line of one cache file, printed from its naming.
#pragma once

#include "FNaming.h"

// The result line of one record with its naming: an exact match, a rated
// name or unknown.
void ReportName(const FCacheRecord& Record, const FNaming& Naming);
