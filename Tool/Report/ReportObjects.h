// The second look at each cache file that the scan read: its package
// version, the classes it defines and the packages it needs, and what its
// objects show (pictures, the map's information, music, sounds).
#pragma once

#include "ReportEntry.h"

// How many pictures a texture package shows; the rest are counted.
enum { REPORT_PICTURES_PER_PACKAGE = 24 };

// Fills the object data of every entry that was read; a package that
// cannot be read again gets a note, and the others go on.
void ReadPackageObjects(FReportFacts& Facts, const FString& Cache);
