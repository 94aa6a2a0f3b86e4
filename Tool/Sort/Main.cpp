// The program entry: start the framework, run the cache scan on the
// command-line tail, shut down in a fixed order.
#include "Core.h"
#include "UnConsole.h"
#include "FArchive.h"
#include "FOutputDeviceFile.h"
#include "SortRun.h"
#include "ToolCommandLine.h"
#include "ToolShutdown.h"

namespace
{
// The longest folder path of any system, a pair of quotes and the NUL.
enum { ARG_BUFFER_SIZE = 4096 + 2 };

const TCHAR* const UsageText = TEXT(
	"Usage: vellimor [CACHE]\n"
	"Sorts the download cache CACHE of a game built on the Unreal Engine: reads\n"
	"every *.uxx file in CACHE and in its immediate sub-folders, names each one\n"
	"(from cache.ini, from its script, or by the other files' references to it)\n"
	"and moves it into the folder of its kind: u, unr, umx, uax, utx or usm. The\n"
	"files of CACHE itself go into those folders in CACHE, made when missing. A\n"
	"file in a sub-folder moves into the folder of its kind inside that\n"
	"sub-folder only when that folder exists; otherwise it stays where it is,\n"
	"with a warning in the log. The names found are written to the log file\n"
	"Vellimor.log in the current folder, one line per file; the console shows\n"
	"the progress (on a terminal only), the errors and a closing summary.\n"
	"\n"
	"Everything after the program name is the folder, blanks included; one pair\n"
	"of double quotes around it is dropped. Without CACHE the current folder is\n"
	"sorted. Files are only moved, never changed. The only file ever removed is\n"
	"a same-content duplicate: when the very same bytes already lie under its\n"
	"name in the folder of its kind, the file takes that place.\n"
	"\n"
	"  vellimor --help (or -h, /?)   this text\n"
	"  vellimor --version            the version\n"
	"\n"
	"Exit code: 0 when the run ended (files that could not be read or moved are\n"
	"in the log and the summary), 1 when a failure stopped it. An ending request\n"
	"(SIGTERM; on Windows, closing the console) ends the run within a second\n"
	"(exit status 143 after SIGTERM); Ctrl+C leaves a line in the log and the\n"
	"run goes on.\n"
	"\n"
	"To copy the named files to their real names in the game's folders, see\n"
	"vellimor-restore --help.\n");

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
		// The shell's prompt comes on a line of its own.
		if (GFeedback)
			GFeedback->EndProgress();
		GLogFile.Flush();
		PlatEndAfterCtrlEvent(Event);
	}
}

// The command line after the program name and the blanks after it. The
// program name ends at the first blank: quotes are not interpreted.
// Returns the tail's length in characters; a tail that does not fit is
// only good for the start-up's switches, never as a folder path.
uint32_t BuildArgumentTail(TCHAR* Buffer, uint32_t Size)
{
	const char* Tail = PlatCommandLine();
	while (*Tail && *Tail != ' ')
		Tail++;
	while (*Tail == ' ')
		Tail++;
	PlatAnsiToWide(Tail, Buffer, Size);
	return PlatAnsiToWideSize(Tail) - 1;
}

// A cut path could name another folder (a parent of the one meant), so a
// path longer than the system takes is refused.
BOOL FolderPathFits(uint32_t Length)
{
	if (Length <= PlatMaxPathLength())
		return 1;
	GFeedback->Logf(TEXT("ERROR: The folder path is too long (%i characters, at most %i): nothing was sorted"), (INT)Length, (INT)PlatMaxPathLength());
	return 0;
}

// The names found are only in the log: without it nothing is sorted.
BOOL LogFileIsOpen()
{
	if (!GLogFile.OpenError)
		return 1;
	if (GLogFile.OpenRefusal)
		GFeedback->Logf(TEXT("ERROR: The log file %s in the current folder %s: nothing was sorted"), LOG_FILE_NAME, GLogFile.OpenRefusal);
	else
		GFeedback->Logf(TEXT("ERROR: The log file %s cannot be written in the current folder: %s (%d): nothing was sorted"), LOG_FILE_NAME,
			appSystemErrorText(GLogFile.OpenError), (INT)GLogFile.OpenError);
	return 0;
}

// The log's last lines and its closing come after everything else; when
// they fail, the results may be lost, so the run fails too.
BOOL LogFileWasClosed()
{
	if (!GLogFile.CloseError)
		return 1;
	GFeedback->Logf(TEXT("ERROR: The log file %s could not be written to its end: %s (%d)"), LOG_FILE_NAME,
		appSystemErrorText(GLogFile.CloseError), (INT)GLogFile.CloseError);
	return 0;
}

void FlushLogFile()
{
	if (GLogFile.Writer)
		GLogFile.Writer->Flush();
}

// The closing pause of one second, in slices, so that an ending request
// that comes meanwhile is still acted on at once.
void PauseBeforeExit()
{
	for (INT Slice = 0; Slice < 20; Slice++)
	{
		appDispatchCtrlEvents();
		PlatSleep(50);
	}
}
} // namespace

int main(int ArgCount, char** Args)
{
	PlatReserveStandardStreams();
	PlatSetArguments(ArgCount, Args);
	GCtrlEventHandler = ConsoleCtrlHandler;
	PlatInstallCtrlHandler();

	INT ExitCode = 0;
	TCHAR ArgBuffer[ARG_BUFFER_SIZE];
	ArgBuffer[0] = 0;
	try
	{
		GCatchFatalErrors = 1;
		const uint32_t TailLength = BuildArgumentTail(ArgBuffer, ARG_BUFFER_SIZE);
		// A cut tail is no quoted folder and no request.
		const BOOL Whole = TailLength < ARG_BUFFER_SIZE;
		if (Whole)
			StripSurroundingQuotes(ArgBuffer);
		const uint32_t PathLength = Whole ? (uint32_t)appStrlen(ArgBuffer) : TailLength;
		const EToolRequest Request = Whole ? ToolRequestOf(ArgBuffer) : EToolRequest::Run;
		if (Request != EToolRequest::Run)
		{
			// Nothing is started: no log file, no pause.
			GCatchFatalErrors = 0;
			ToolPrint(Request == EToolRequest::Help ? UsageText : GToolVersionText);
			if (Request == EToolRequest::Version)
				ToolPrint(TEXT("\n"));
			return appConsoleExitCode(TEXT("vellimor"), 0);
		}
		appStartup(ArgBuffer);
		GLog->Logf(HN_Title, TEXT("Vellimor tool"));
		GFeedback->Logf(HN_Init, TEXT("%s"), GToolBannerText);
		FlushLogFile();
		if (!LogFileIsOpen() || !FolderPathFits(PathLength) || !SortCacheFolder(ArgBuffer))
			ExitCode = 1;
		GLog->Logf(HN_Exit, TEXT("Preparing to exit."));
		appPrepareExit();
		FlushLogFile();
		GCatchFatalErrors = 0;
	}
	catch (const TCHAR* Message)
	{
		ExitCode = 1;
		ToolReportFailure(Message);
	}
	catch (...)
	{
		ExitCode = 1;
		ToolReportFailure(nullptr);
	}

	GLog->Logf(HN_Exit, TEXT("Exiting."));
	ToolShutDown();
	// Nothing logs from here on; the console still takes a line. A run that
	// failed has said so already.
	if (ExitCode == 0 && !LogFileWasClosed())
		ExitCode = 1;
	// A console that did not take every line fails the run too.
	ExitCode = appConsoleExitCode(TEXT("vellimor"), ExitCode);
	PauseBeforeExit();
	return ExitCode;
}
