// What the restore program tells about a run: the closing summary on the
// console and the JSON report.
#pragma once

#include <string>
#include "FRestore.h"

// "cache.ini", "self reference", "cross reference", "known package" or "none".
const TCHAR* NameSourceText(ENameSource Source);
// The summary's column for an entry: its extension, "-" when unread, "."
// for an empty extension.
FString SummaryColumnOf(const FRestoreEntry& Entry);

// The table of outcomes (rows) per extension (columns), with totals, and
// the temporary files found in the game's folders.
void PrintRestoreSummary(const FRestore& Restore, const FRestoreOptions& Options);

// The report as JSON text in UTF-8; with bAscii every character beyond
// ASCII is escaped.
std::string RestoreReportText(const FRestore& Restore, const FRestoreOptions& Options, BOOL bAscii);
