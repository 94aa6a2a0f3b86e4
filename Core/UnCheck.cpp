// Thrown messages and failed checks.
#include <cstdarg>
#include "UnCheck.h"
#include "UnFormat.h"
#include "UnString.h"

enum { THROWN_MESSAGE_SIZE = 4096 };

namespace
{
	FPlatError GThrownError = { PLAT_ERROR_SUCCESS, 0 };
}

FPlatError appLastThrownError()
{
	return GThrownError;
}

void appThrowFormatted(const TCHAR* Format, ...)
{
	// One process-wide buffer: the catcher reads the message from it, and
	// the last error beside it.
	static TCHAR Message[THROWN_MESSAGE_SIZE];
	GThrownError = PlatGetLastErrorPair();
	// Formatted aside first: an argument may be the previous message.
	TCHAR Text[THROWN_MESSAGE_SIZE];
	va_list Args;
	va_start(Args, Format);
	// A longer message is cut to 4095 characters and its NUL.
	appFormatV(Text, THROWN_MESSAGE_SIZE, Format, Args);
	va_end(Args);
	appStrcpy(Message, Text);
	throw (const TCHAR*)Message;
}

void appFailAssert(const TCHAR* Expression, const ANSICHAR* Source, INT Line)
{
	appThrowFormatted(TEXT("Assertion failed: %s [%s line=%i]"), Expression, appWidenAnsi(Source), Line);
}
