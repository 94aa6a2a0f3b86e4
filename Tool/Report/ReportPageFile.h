// How a page of the report program begins, and how an earlier page is told
// from any other file: by that beginning, so that -o never replaces a file
// the program did not write.
#pragma once

#include "Core.h"

// The first bytes of every page.
extern const char* const GReportPageOpening;

// Whether the file at Path begins as a page of this program. ReadError
// gets the system's error when it could not be read (0 when it was read).
BOOL IsReportPage(const FString& Path, DWORD* ReadError);
