// The JSON report of a restore run (--json FILE), made with nlohmann/json.
#pragma once

#include <string>
#include "RestoreReport.h"

// The report as JSON text in UTF-8; with bAscii every character beyond
// ASCII is escaped.
std::string RestoreReportText(const TArray<FRestoreEntry>& Entries, const FRestoreCounts& Counts, const FRestoreFacts& Facts, BOOL bAscii);
