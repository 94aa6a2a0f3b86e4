// The cross references done the literal way, every pair of records in both
// directions, as the reference that faster ways are compared with.
#pragma once

#include <string>

#include "FCacheRecord.h"

// For i from 1 to the number of records minus 1, for j from 0 to i - 1:
// record i checks record j, then record j checks record i.
void ReferenceCrossReference(TArray<FCacheRecord*>& Records);

// Each record's hint flag and candidates in map order, one line per record:
// "<index> hint=<0|1> <name>:<hits>/<misses> ...".
std::string DescribeCandidates(const TArray<FCacheRecord*>& Records);
