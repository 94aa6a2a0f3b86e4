// The second look at each cache file that the scan read: its package
// version, the classes it defines and the packages it needs, and what its
// objects show (pictures, the map's information, music, sounds).
#pragma once

#include "ReportEntry.h"

// How many pictures a texture package shows; the rest are counted. How
// many sounds are listed likewise.
enum { REPORT_PICTURES_PER_PACKAGE = 16, REPORT_SOUNDS_PER_PACKAGE = 200 };
// The side a thumbnail is shown at, and the screenshot's: the level shown
// is the smallest at least that large.
enum { REPORT_THUMB_SIZE = 128, REPORT_SCREENSHOT_SIZE = 256 };

// Fills the object data of every entry that was read; a package that
// cannot be read again, or an object of it, gets a note, and the rest goes
// on. Threads as for FPictureEncoder.
void ReadPackageObjects(FReportFacts& Facts, const FString& Cache, INT Threads = 0);
