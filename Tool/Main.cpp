// The program entry: start the framework, run the cache scan on the
// command-line tail, shut down in a fixed order.
#include "Core.h"
#include "FArchive.h"
#include "FOutputDeviceFile.h"
#include "RipCache.h"

namespace
{
enum { ARG_BUFFER_SIZE = 1024 };

BOOL IsEndingCtrlEvent(DWORD Event)
{
	return Event == PLAT_CTRL_CLOSE || Event == PLAT_CTRL_LOGOFF || Event == PLAT_CTRL_SHUTDOWN;
}

// Runs on the working thread, at the first line logged after the event.
// Ctrl+C and Ctrl+Break only leave a line; the run goes on.
void ConsoleCtrlHandler(DWORD Event)
{
	appRequestExit(0);
	PlatPostQuitMessage();
	if (IsEndingCtrlEvent(Event))
	{
		GLogFile.Flush();
		PlatEndAfterCtrlEvent(Event);
	}
}

// The command line after the program name and the blanks after it. The
// program name ends at the first blank: quotes are not interpreted. A
// longer tail is cut to the buffer.
void BuildArgumentTail(TCHAR* Buffer, uint32_t Size)
{
	const char* Tail = PlatCommandLine();
	while (*Tail && *Tail != ' ')
		Tail++;
	while (*Tail == ' ')
		Tail++;
	PlatAnsiToWide(Tail, Buffer, Size);
}

void FlushLogFile()
{
	if (GLogFile.Writer)
		GLogFile.Writer->Flush();
}

// A thrown message that no fatal error recorded goes into the history,
// so the report on the console says what stopped the run.
void RecordThrownMessage(const TCHAR* Message)
{
	if (!GCriticalError && Message)
		appStrncat(GErrorHistory, Message, ERROR_HISTORY_SIZE);
}

void ReportFailure()
{
	GCatchFatalErrors = 0;
	if (GError)
		GError->HandleError();
}
} // namespace

int main(int ArgCount, char** Args)
{
	PlatSetArguments(ArgCount, Args);
	GCtrlEventHandler = ConsoleCtrlHandler;
	PlatInstallCtrlHandler();

	INT ExitCode = 0;
	TCHAR ArgBuffer[ARG_BUFFER_SIZE];
	ArgBuffer[0] = 0;
	try
	{
		GCatchFatalErrors = 1;
		BuildArgumentTail(ArgBuffer, ARG_BUFFER_SIZE);
		appStartup(ArgBuffer);
		GLog->Logf(HN_Title, TEXT("Vellimor tool"));
		GFeedback->Logf(HN_Init, TEXT("Vellimor tool v1.0"));
		FlushLogFile();
		RipCache(ArgBuffer);
		GLog->Logf(HN_Exit, TEXT("Preparing to exit."));
		appPrepareExit();
		FlushLogFile();
		GCatchFatalErrors = 0;
	}
	catch (const TCHAR* Message)
	{
		ExitCode = 1;
		RecordThrownMessage(Message);
		ReportFailure();
	}
	catch (...)
	{
		ExitCode = 1;
		ReportFailure();
	}

	GLog->Logf(HN_Exit, TEXT("Exiting."));
	if (GConfig)
	{
		GConfig->Exit();
		delete GConfig;
		GConfig = nullptr;
	}
	FName::StaticShutdown();
	GLog->TearDown();
	// Nothing logs from here on.
	GLog = nullptr;
	PlatSleep(1000);
	return ExitCode;
}
