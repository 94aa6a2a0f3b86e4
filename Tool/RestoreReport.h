// What the restore program tells about a run: the closing summary on the
// console and the JSON report.
#pragma once

#include "FRestore.h"

class FArchive;

// "cache.ini", "self reference", "cross reference" or "none".
const TCHAR* NameSourceText(ENameSource Source);
// "code", "map", "textures", ... : what the file holds.
const TCHAR* KindText(EPackageKind Kind);
// The summary's column for an entry: its extension, "-" when unread.
FString SummaryColumnOf(const FRestoreEntry& Entry);

// The table of outcomes (rows) per extension (columns), with totals.
void PrintRestoreSummary(const FRestore& Restore, const FRestoreOptions& Options);

// The report as UTF-8 JSON, written to Out; false when it could not be
// written.
BOOL WriteRestoreJson(FArchive& Out, const FRestore& Restore, const FRestoreOptions& Options);
