/*
 * Writes log lines to standard error as UTF-8, counts errors and warnings, and passes lines on to
 * GLog; titles are dropped and progress stays out of the log.
 */
#include "RestoreConsole.h"
#include "UnUtf8.h"

#include <cstdio>

FFeedbackContextStdErr GFeedbackStdErr;

namespace
{
	void WriteError(const TCHAR* Text)
	{
		const std::string Bytes = appToUtf8(FString(Text));
		std::fwrite(Bytes.data(), 1, Bytes.size(), stderr);
	}
}

void FFeedbackContextStdErr::Serialize(const TCHAR* Text, EHardcodedName Event)
{
	if (Event == HN_Title)
		return;
	if (Event == HN_Progress)
	{
		// Never in the log: the pending control events are delivered here.
		appDispatchCtrlEvents();
		WriteError(Text);
		WriteError(TEXT("\r"));
		std::fflush(stderr);
		return;
	}
	if (Event == HN_Error)
		ErrorCount++;
	else if (Event == HN_Warning)
		WarningCount++;
	WriteError(Text);
	WriteError(TEXT("\n"));
	std::fflush(stderr);
	// A GLog that holds this device would send the line straight back here.
	if (GLog && !GLog->HasDevice(this))
		GLog->Serialize(Text, Event);
}
