// The page of the report program: the summary at the top, then one section
// per cache file, in the order the scan found them. All of it is made from
// the facts; the same facts give the same bytes.
#pragma once

#include <string>
#include "ReportEntry.h"

// The whole page: ASCII, so that it is the same in any encoding.
std::string ReportPageText(const FReportFacts& Facts);

// The counts as the sort's summary gives them: "3 cache files found, 2
// named (1 certain, 1 by rate), 1 unknown, 0 unreadable".
FString ReportSummaryLine(const FReportFacts& Facts);
