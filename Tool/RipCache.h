// The sort program: scans a cache folder (FCacheScan.h), logs each file's
// name and moves each file into the folder of its kind.
#pragma once

#include "FCacheRecord.h"

void RipCache(const TCHAR* Path);

// The result line of one record: an exact match, a rated name or unknown.
void ReportName(const FCacheRecord& Record);
