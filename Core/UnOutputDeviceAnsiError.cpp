// The fatal-error device: records the message in the error history and
// either throws to the program entry's catch-all or ends the process.
// Despite the "Ansi" in its name, the code is portable and serves every platform.
#include <cstdarg>
#include <cstdio>
#include "Core.h"
#include "FOutputDeviceAnsiError.h"
#include "FFeedbackContextAnsi.h"

FOutputDeviceError* GError = nullptr;
FOutputDeviceAnsiError GAnsiError;
TCHAR GErrorHistory[ERROR_HISTORY_SIZE];
BOOL GCriticalError = 0;
BOOL GCatchFatalErrors = 0;

void FOutputDeviceAnsiError::Serialize(const TCHAR* Message, EHardcodedName /*Event*/)
{
	if (!GCriticalError)
	{
		GCriticalError = 1;
		if (GLog)
		{
			GLog->Serialize(TEXT("appError called:"), HN_Critical);
			// As text, not as a format: the message may hold '%'.
			GLog->Serialize(Message, HN_Critical);
		}
		GErrorHistory[0] = 0;
		appAppendErrorHistory(Message);
		appStrncat(GErrorHistory, TEXT("\r\n\r\n"), ERROR_HISTORY_SIZE);
		if (GCatchFatalErrors)
			appStrncat(GErrorHistory, TEXT("History: "), ERROR_HISTORY_SIZE);
		else
			HandleError();
	}
	else if (GLog)
	{
		GLog->Logf(HN_Critical, TEXT("Error reentered: %s"), Message);
	}

	if (GCatchFatalErrors)
		throw (INT)1;
	appRequestExit(1);
	PlatExitProcess(1);
}

namespace
{
	// The history with its line ends ("\r\n") in the system's form, which
	// is never longer.
	void WriteHistory()
	{
		const TCHAR* LineEnd = PlatTextFileLineEnd();
		TCHAR Text[ERROR_HISTORY_SIZE];
		INT Out = 0;
		for (const TCHAR* P = GErrorHistory; *P; P++)
		{
			if (P[0] == '\r' && P[1] == '\n')
			{
				for (const TCHAR* End = LineEnd; *End; End++)
					Text[Out++] = *End;
				P++;
			}
			else
				Text[Out++] = *P;
		}
		Text[Out] = 0;
		GFeedbackAnsi.WriteNotice(Text);
	}
}

void FOutputDeviceAnsiError::HandleError()
{
	try
	{
		GCatchFatalErrors = 0;
		GIsRunning = 0;
		GCriticalError = 1;
		GErrorHistory[ERROR_HISTORY_SIZE - 1] = 0;
		// Where the console's errors go.
		WriteHistory();
		GFeedbackAnsi.WriteNotice(TEXT("\n\nExiting due to error\n"));
	}
	catch (...)
	{
	}
}

void appErrorf(const TCHAR* Format, ...)
{
	TCHAR Message[ERROR_HISTORY_SIZE];
	va_list Args;
	va_start(Args, Format);
	appFormatV(Message, ERROR_HISTORY_SIZE, Format, Args);
	va_end(Args);

	if (GError)
		GError->Serialize(Message, HN_Critical);

	// No error device yet (or one that returned): report and stop here.
	TCHAR Shown[ERROR_HISTORY_SIZE];
	appEscapeLineText(Shown, ERROR_HISTORY_SIZE, Message, LC_Unicode);
	char Narrow[3 * ERROR_HISTORY_SIZE + 1];
	PlatWideToAnsi(Shown, Narrow, sizeof(Narrow));
	std::fprintf(stderr, "%s\n", Narrow);
	std::fflush(stderr);
	PlatExitProcess(1);
}

void appAppendErrorHistory(const TCHAR* Message)
{
	const INT Length = appStrlen(GErrorHistory);
	appEscapeLineText(GErrorHistory + Length, ERROR_HISTORY_SIZE - Length, Message, LC_Unicode);
}

void appRequestExit(BOOL Force)
{
	if (GLog)
		GLog->Logf(TEXT("appRequestExit(%i)"), Force);
	if (!Force)
		return;
	// The process ends without its shut-down, so the log file's buffered
	// lines are written out here. Once only: a failing flush reports a
	// fatal error that comes back to this point.
	static BOOL Exiting = 0;
	if (!Exiting)
	{
		Exiting = 1;
		try
		{
			GLogFile.Flush();
		}
		catch (...)
		{
		}
	}
	PlatRestoreConsoleTitle();
	PlatExitProcess(1);
}
