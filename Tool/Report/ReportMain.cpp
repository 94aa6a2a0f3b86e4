// The entry of vellimor-report: the arguments, the framework, the run and
// the shut-down. It keeps no log file and writes nothing but its page.
#include "Core.h"
#include "UnConsole.h"
#include "FOutputDeviceFile.h"
#include "FFeedbackContextAnsi.h"
#include "ReportRun.h"
#include "ToolCommandLine.h"
#include "ToolShutdown.h"

namespace
{
	enum { EXIT_DONE = 0, EXIT_FAILED = 1, EXIT_USAGE = 2, MAX_ARGUMENTS = 256 };

	// Runs on the working thread, at the first line after the event. Every
	// event ends the run: a page of half a run is not put in place.
	void ReportCtrlHandler(DWORD Event)
	{
		if (GFeedback)
			GFeedback->Logf(HN_Error, TEXT("Stopped on request: no page was written"));
		FRestoreReportFile::AbandonActive();
		PlatEndAfterCtrlEvent(Event);
		PlatExitProcess(EXIT_FAILED);
	}

	const TCHAR* const ReportVersionText = TEXT("vellimor-report, ");
	const TCHAR* const ReportProgram = TEXT("vellimor-report");

	void PrintVersion()
	{
		ToolPrint(ReportVersionText);
		ToolPrint(GToolVersionText);
		ToolPrint(TEXT("\n"));
	}
}

int main(int ArgCount, char** Args)
{
	PlatReserveStandardStreams();
	PlatSetArguments(ArgCount, Args);
	GCtrlEventHandler = ReportCtrlHandler;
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
		ToolUsageError(ReportProgram, TEXT("too many arguments"));
		return appConsoleExitCode(ReportProgram, EXIT_USAGE);
	}
	// Help and version need nothing started.
	const EReportCommand Request = ReportRequestOf(Arguments, Count);
	if (Request == EReportCommand::Help)
	{
		ToolPrint(GReportUsageText);
		return appConsoleExitCode(ReportProgram, EXIT_DONE);
	}
	if (Request == EReportCommand::Version)
	{
		PrintVersion();
		return appConsoleExitCode(ReportProgram, EXIT_DONE);
	}

	INT ExitCode = EXIT_DONE;
	try
	{
		GCatchFatalErrors = 1;
		GLogFile.KeepClosed();
		appStartup(TEXT(""), STARTUP_NoClock);
		// Standard output carries the closing line (or the page); errors,
		// warnings and progress go beside it.
		GFeedbackAnsi.SetStreams(PLAT_STANDARD_OUTPUT, PLAT_STANDARD_ERROR);
		TArray<FString> Words;
		for (INT i = 0; i < Count; i++)
			Words.Append(FString(Arguments[i]));
		FReportOptions Options;
		FString Error;
		if (ParseReportArguments(Words, Options, Error) == EReportCommand::Usage)
		{
			GFeedback->Logf(HN_Error, TEXT("vellimor-report: %s; see vellimor-report --help"), *Error);
			ExitCode = EXIT_USAGE;
		}
		else
		{
			if (!appStrcmp(*Options.OutputPath, TEXT("-")))
				GFeedbackAnsi.SetStreams(PLAT_STANDARD_ERROR, PLAT_STANDARD_ERROR);
			GFeedback->Logf(HN_Init, TEXT("%s%s"), ReportVersionText, GToolBannerText);
			FReportRun Report(Options);
			ExitCode = Report.Run();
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
	return appConsoleExitCode(ReportProgram, ExitCode);
}
