// The entry of vellimor-restore: the arguments, the framework, the run and
// the shut-down. It keeps no log file: the folder it is run from may well be
// the game's, and a dry run writes nothing anywhere.
#include "Core.h"
#include "UnConsole.h"
#include "FOutputDeviceFile.h"
#include "FFeedbackContextAnsi.h"
#include "RestoreRun.h"
#include "ToolCommandLine.h"
#include "ToolShutdown.h"

namespace
{
	enum { EXIT_DONE = 0, EXIT_FAILED = 1, EXIT_USAGE = TOOL_EXIT_USAGE, MAX_ARGUMENTS = 256 };

	// Runs on the working thread, at the first line after the event. Every
	// event ends the run, Ctrl+C too: a copy is either complete under its
	// name or not there (the file manager's copy stops between chunks on an
	// ending request and removes its temporary file), and a report of half
	// a run is not put in place.
	void RestoreCtrlHandler(DWORD Event)
	{
		if (GFeedback)
			GFeedback->Logf(HN_Error, TEXT("Stopped on request: the files copied so far are complete; no report was written"));
		FRestoreReportFile::AbandonActive();
		PlatEndAfterCtrlEvent(Event);
		// Ctrl+C and Ctrl+Break, which Windows leaves to the program.
		PlatExitProcess(EXIT_FAILED);
	}

	const TCHAR* const RestoreVersionText = TEXT("vellimor-restore, ");
	const TCHAR* const RestoreProgram = TEXT("vellimor-restore");

	void PrintVersion()
	{
		ToolPrint(RestoreVersionText);
		ToolPrint(GToolVersionText);
		ToolPrint(TEXT("\n"));
	}
}

int main(int ArgCount, char** Args)
{
	PlatReserveStandardStreams();
	PlatSetArguments(ArgCount, Args);
	GCtrlEventHandler = RestoreCtrlHandler;
	PlatInstallCtrlHandler();
	const TCHAR* Arguments[MAX_ARGUMENTS];
	INT Count = 0;
	while (Count < MAX_ARGUMENTS && PlatArgument(Count + 1))
	{
		Arguments[Count] = PlatArgument(Count + 1);
		Count++;
	}
	if (PlatArgument(Count + 1))
	{
		ToolUsageError(RestoreProgram, TEXT("too many arguments"));
		return appConsoleExitCode(RestoreProgram, EXIT_USAGE);
	}
	// Help and version need nothing started.
	const ERestoreCommand Request = RestoreRequestOf(Arguments, Count);
	if (Request == ERestoreCommand::Help)
	{
		ToolPrint(GRestoreUsageText);
		return appConsoleExitCode(RestoreProgram, EXIT_DONE);
	}
	if (Request == ERestoreCommand::Version)
	{
		PrintVersion();
		return appConsoleExitCode(RestoreProgram, EXIT_DONE);
	}

	INT ExitCode = EXIT_DONE;
	try
	{
		GCatchFatalErrors = 1;
		GLogFile.KeepClosed();
		// Restore keeps no log: the clock of the platform report would
		// cost every run 0.6 s for nothing.
		appStartup(TEXT(""), STARTUP_NoClock);
		// Standard output carries the result lines and the summary, for a
		// file or a pipe; errors, warnings and progress go beside them.
		GFeedbackAnsi.SetStreams(PLAT_STANDARD_OUTPUT, PLAT_STANDARD_ERROR);
		TArray<FString> Words;
		for (INT i = 0; i < Count; i++)
			Words.Append(FString(Arguments[i]));
		FRestoreOptions Options;
		FString Error;
		if (ParseRestoreArguments(Words, Options, Error) == ERestoreCommand::Usage)
		{
			// The cause alone: the help would bury it.
			ToolUsageError(RestoreProgram, *Error);
			ExitCode = EXIT_USAGE;
		}
		else
		{
			// Standard output carries the report: the lines go beside it.
			if (!appStrcmp(*Options.JsonPath, TEXT("-")))
				GFeedbackAnsi.SetStreams(PLAT_STANDARD_ERROR, PLAT_STANDARD_ERROR);
			GFeedback->Logf(HN_Init, TEXT("%s%s"), RestoreVersionText, GToolBannerText);
			FRestoreRun Restore(Options);
			ExitCode = Restore.Run();
		}
		GCatchFatalErrors = 0;
	}
	catch (const TCHAR* Message)
	{
		ExitCode = EXIT_FAILED;
		ToolReportFailure(Message);
	}
	catch (...)
	{
		ExitCode = EXIT_FAILED;
		ToolReportFailure(nullptr);
	}
	ToolShutDown();
	// A console that did not take every line (or the report) fails the run.
	return appConsoleExitCode(RestoreProgram, ExitCode);
}
