// The program entry: start the framework, run the cache scan on the
// command-line tail, shut down in a fixed order.
#include "Core.h"
#include "UnConsole.h"
#include "FArchive.h"
#include "FOutputDeviceFile.h"
#include "SortCommandLine.h"
#include "SortRun.h"
#include "ToolCommandLine.h"
#include "ToolShutdown.h"

namespace
{
// The command line after the program name, and its words: more words than
// characters would be a folder path longer than any system takes.
enum { ARG_BUFFER_SIZE = SORT_PATH_SIZE, MAX_ARGUMENTS = SORT_PATH_SIZE };
const TCHAR* const SortProgram = TEXT("vellimor");

const TCHAR* const UsageText = TEXT(
	"Usage: vellimor [--dry-run] [--log FILE] [--] [CACHE]\n"
	"Sorts the download cache CACHE of a game built on the Unreal Engine: reads\n"
	"every *.uxx file in CACHE and in its immediate sub-folders, names each one\n"
	"(from cache.ini, from its script, or by the other files' references to it)\n"
	"and moves it into the folder of its kind: u, unr, umx, uax, utx or usm. The\n"
	"files of CACHE itself go into those folders in CACHE, made when missing. A\n"
	"file in a sub-folder moves into the folder of its kind inside that\n"
	"sub-folder only when that folder exists; otherwise it stays where it is,\n"
	"with a warning in the log. The names found are written to the log file\n"
	"Vellimor.log in the current folder (or FILE), one line per file; the\n"
	"console shows the progress (on a terminal only), the errors and a closing\n"
	"summary, which names the log file.\n"
	"\n"
	"Everything after the options is the folder, blanks included; one pair of\n"
	"double quotes around it is dropped. Without CACHE the current folder is\n"
	"sorted. Files are only moved, never changed. The only file ever removed is\n"
	"a same-content duplicate: when the very same bytes already lie under its\n"
	"name in the folder of its kind, the file takes that place.\n"
	"\n"
	"  --dry-run         read, name and say what would move, on the console;\n"
	"                    make, move and write nothing (no log but FILE)\n"
	"  --log FILE        write the log to FILE instead of Vellimor.log; an\n"
	"                    existing FILE must be an earlier log\n"
	"  --help, -h, /?    this text\n"
	"  --version         the version\n"
	"  --                the words after it are the folder, even when it\n"
	"                    starts with '-' (or write ./-name)\n"
	"\n"
	"Exit code: 0 when the run ended (files that could not be read or moved are\n"
	"in the log and the summary), 1 when a failure stopped it, 2 wrong usage\n"
	"(an unknown option, and no folder of that name). An ending request\n"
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
		PlatRestoreConsoleTitle();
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

// Where the log is, as the errors about it say it.
BOOL IsUsualLogFile()
{
	return appStrcmp(GLogFile.FileName, LOG_FILE_NAME) == 0;
}

// The names found are only in the log: without it nothing is sorted.
BOOL LogFileIsOpen()
{
	if (!GLogFile.OpenError)
		return 1;
	if (GLogFile.OpenRefusal && IsUsualLogFile())
		GFeedback->Logf(TEXT("ERROR: The log file %s in the current folder %s: nothing was sorted"), LOG_FILE_NAME, GLogFile.OpenRefusal);
	else if (GLogFile.OpenRefusal)
		GFeedback->Logf(TEXT("ERROR: The log file %s %s: nothing was sorted"), GLogFile.FileName, GLogFile.OpenRefusal);
	else if (IsUsualLogFile())
		GFeedback->Logf(TEXT("ERROR: The log file %s cannot be written in the current folder: %s (%d): nothing was sorted"), LOG_FILE_NAME,
			appSystemErrorText(GLogFile.OpenError), (INT)GLogFile.OpenError);
	else
		GFeedback->Logf(TEXT("ERROR: The log file %s cannot be written: %s (%d): nothing was sorted"), GLogFile.FileName,
			appSystemErrorText(GLogFile.OpenError), (INT)GLogFile.OpenError);
	return 0;
}

// The log's last lines and its closing come after everything else; when
// they fail, the results may be lost, so the run fails too.
BOOL LogFileWasClosed()
{
	if (!GLogFile.CloseError)
		return 1;
	GFeedback->Logf(TEXT("ERROR: The log file %s could not be written to its end: %s (%d)"), GLogFile.FileName,
		appSystemErrorText(GLogFile.CloseError), (INT)GLogFile.CloseError);
	return 0;
}

BOOL IsAbsolutePath(const TCHAR* Path)
{
	if (appIsPathSeparator(Path[0]))
		return 1;
	const BOOL Letter = (Path[0] >= 'A' && Path[0] <= 'Z') || (Path[0] >= 'a' && Path[0] <= 'z');
	return PlatPathSeparator() == '\\' && Letter && Path[1] == ':';
}

// The log file as the summary names it: the whole path, so that it is
// found from any folder.
FSortOptions SortOptionsOf(const FSortCommandLine& CommandLine, BOOL bLogged)
{
	FSortOptions Options;
	Options.bDryRun = CommandLine.bDryRun;
	if (!bLogged)
		return Options;
	Options.LogFileShort = GLogFile.FileName;
	const FString Current = IsAbsolutePath(GLogFile.FileName) ? FString() : GFileManager->GetDefaultDirectory();
	Options.LogFile = Current.Length() ? Current * GLogFile.FileName : FString(GLogFile.FileName);
	return Options;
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

// The arguments one by one, program name excluded; 0 when there are more
// than Words holds.
BOOL GatherArguments(const TCHAR** Words, INT& Count)
{
	Count = 0;
	while (Count < MAX_ARGUMENTS && PlatArgument(Count + 1))
	{
		Words[Count] = PlatArgument(Count + 1);
		Count++;
	}
	return PlatArgument(Count + 1) == nullptr;
}

// The command line's request besides a run; its answer has been given.
BOOL AnswerRequest(const FSortCommandLine& CommandLine, INT& ExitCode)
{
	switch (CommandLine.Command)
	{
	case ESortCommand::Run:
		return 0;
	case ESortCommand::Usage:
		ToolUsageError(SortProgram, CommandLine.Error, CommandLine.ErrorWord);
		ExitCode = TOOL_EXIT_USAGE;
		break;
	case ESortCommand::Help:
		ToolPrint(UsageText);
		break;
	case ESortCommand::Version:
		ToolPrint(GToolVersionText);
		ToolPrint(TEXT("\n"));
		break;
	}
	return 1;
}
} // namespace

int main(int ArgCount, char** Args)
{
	PlatReserveStandardStreams();
	PlatSetArguments(ArgCount, Args);
	GCtrlEventHandler = ConsoleCtrlHandler;
	PlatInstallCtrlHandler();

	INT ExitCode = 0;
	static TCHAR Tail[ARG_BUFFER_SIZE];
	static FSortCommandLine CommandLine;
	try
	{
		GCatchFatalErrors = 1;
		const uint32_t TailLength = BuildArgumentTail(Tail, ARG_BUFFER_SIZE);
		static const TCHAR* Words[MAX_ARGUMENTS];
		INT Count = 0;
		if (!GatherArguments(Words, Count))
		{
			CommandLine.Command = ESortCommand::Usage;
			CommandLine.Error = TEXT("too many arguments");
		}
		else
			ParseSortCommandLine(Tail, TailLength, Words, Count, CommandLine);
		if (AnswerRequest(CommandLine, ExitCode))
		{
			// Nothing is started: no log file, no pause.
			GCatchFatalErrors = 0;
			return appConsoleExitCode(SortProgram, ExitCode);
		}
		// A dry run writes no log unless one is named: the earlier log
		// stays as it is.
		const BOOL bLogged = !CommandLine.bDryRun || CommandLine.LogPath[0];
		if (CommandLine.LogPath[0])
		{
			GLogFile.SetFileName(CommandLine.LogPath);
			GLogFile.KeepOutOf(CommandLine.Folder);
		}
		if (!bLogged)
			GLogFile.KeepClosed();
		// Without a log nobody reads the clock's report.
		appStartup(Tail, bLogged ? STARTUP_MeasureClock : STARTUP_NoClock);
		GLog->Logf(HN_Title, TEXT("Vellimor tool"));
		GFeedback->Logf(HN_Init, TEXT("%s"), GToolBannerText);
		FlushLogFile();
		if (!LogFileIsOpen() || !FolderPathFits(CommandLine.FolderLength) || !SortCacheFolder(CommandLine.Folder, SortOptionsOf(CommandLine, bLogged)))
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
	ExitCode = appConsoleExitCode(SortProgram, ExitCode);
	PauseBeforeExit();
	return ExitCode;
}
