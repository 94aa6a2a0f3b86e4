#include "Core.h"
#include "UnConsole.h"

namespace
{
	BOOL GFailed = 0;
	FPlatError GFirstError = {};

	void Note(int Written)
	{
		if (Written || GFailed)
			return;
		GFailed = 1;
		GFirstError = PlatGetLastErrorPair();
	}
}

void appConsoleWrite(EPlatStream Stream, const TCHAR* Text)
{
	Note(Stream == PLAT_STANDARD_ERROR ? PlatErrorConsoleWrite(Text) : PlatConsoleWrite(Text));
}

void appConsoleFlush()
{
	Note(PlatConsoleFlush());
}

INT appConsoleExitCode(const TCHAR* Program, INT ExitCode)
{
	appConsoleFlush();
	if (!GFailed)
		return ExitCode;
	TCHAR Reason[1024];
	PlatSystemErrorText(GFirstError, Reason, ARRAY_COUNT(Reason));
	// Said once: a later end finds the console as new.
	GFailed = 0;
	GFirstError = FPlatError();
	// In pieces: nothing here allocates, as a program may end before the
	// framework is started.
	PlatErrorConsoleWrite(Program);
	PlatErrorConsoleWrite(TEXT(": write error: "));
	PlatErrorConsoleWrite(Reason[0] ? Reason : TEXT("unknown error"));
	PlatErrorConsoleWrite(TEXT("\n"));
	return ExitCode ? ExitCode : 1;
}

