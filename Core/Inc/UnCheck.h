// Failed checks and thrown messages.
//
// A problem with the data being read is thrown as its formatted message:
// an exception of type const TCHAR*, pointing at a process-wide buffer.
// A failed check throws "Assertion failed: %s [%s line=%i]" with the
// check's text, the source name and the line that the check states.
#pragma once

#include "Platform.h"

#include "CoreTypes.h"
#include "UnCheckSites.h"

// Formats into the thrown-message buffer (4096 characters, cut there) and
// throws a pointer to it.
[[noreturn]] void appThrowFormatted(const TCHAR* Format, ...);
// The last error as it stood when appThrowFormatted last threw: the catcher
// cannot read it from the system any more (on Windows the unwinding may
// clear it).
FPlatError appLastThrownError();

// Throws the assertion message for a failed check.
[[noreturn]] void appFailAssert(const TCHAR* Expression, const ANSICHAR* Source, INT Line);

// Checks Expr; the message names the site (UnCheckSites.h).
#define checkAt(Expr, Site) \
	do { if (!(Expr)) appFailAssert(TEXT("") #Expr, (Site).Source, (Site).Line); } while (0)
// The same with a message text that differs from the expression.
#define checkTextAt(Expr, Text, Site) \
	do { if (!(Expr)) appFailAssert(Text, (Site).Source, (Site).Line); } while (0)
