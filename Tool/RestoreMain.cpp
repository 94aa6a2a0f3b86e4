// The entry of vellimor-restore: the arguments, the framework, the run and
// the shut-down. It keeps no log file: the folder it is run from may well be
// the game's, and a dry run writes nothing anywhere.
#include "Core.h"
#include "FOutputDeviceFile.h"
#include "FRestore.h"
#include "ToolCommandLine.h"
#include "ToolShutdown.h"

namespace
{
	enum { EXIT_DONE = 0, EXIT_FAILED = 1, EXIT_USAGE = 2, MAX_ARGUMENTS = 256 };

	const TCHAR* const RestoreVersionText = TEXT("vellimor-restore, ");

	void PrintVersion()
	{
		ToolPrint(RestoreVersionText);
		ToolPrint(GToolVersionText);
		ToolPrint(TEXT("\n"));
	}
}

int main(int ArgCount, char** Args)
{
	PlatSetArguments(ArgCount, Args);
	const TCHAR* Arguments[MAX_ARGUMENTS];
	INT Count = 0;
	while (Count < MAX_ARGUMENTS && PlatArgument(Count + 1))
	{
		Arguments[Count] = PlatArgument(Count + 1);
		Count++;
	}
	if (PlatArgument(Count + 1))
	{
		ToolPrint(TEXT("vellimor-restore: too many arguments\n"));
		return EXIT_USAGE;
	}
	// Help and version need nothing started.
	const ERestoreCommand Request = RestoreRequestOf(Arguments, Count);
	if (Request == ERestoreCommand::Help)
	{
		ToolPrint(GRestoreUsageText);
		return EXIT_DONE;
	}
	if (Request == ERestoreCommand::Version)
	{
		PrintVersion();
		return EXIT_DONE;
	}

	INT ExitCode = EXIT_DONE;
	try
	{
		GCatchFatalErrors = 1;
		GLogFile.KeepClosed();
		appStartup(TEXT(""));
		TArray<FString> Words;
		for (INT i = 0; i < Count; i++)
			Words.Append(FString(Arguments[i]));
		FRestoreOptions Options;
		FString Error;
		if (ParseRestoreArguments(Words, Options, Error) == ERestoreCommand::Usage)
		{
			GFeedback->Logf(TEXT("vellimor-restore: %s"), *Error);
			ToolPrint(GRestoreUsageText);
			ExitCode = EXIT_USAGE;
		}
		else
		{
			GFeedback->Logf(HN_Init, TEXT("%s%s"), RestoreVersionText, GToolVersionText);
			FRestore Restore(Options);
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
	return ExitCode;
}
