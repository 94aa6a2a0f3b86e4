// The console feedback context: prints each line on standard output and
// passes it on to GLog.
// Despite the "Ansi" in its name, the code is portable and serves every platform.
#include <cstdarg>
#include "Core.h"
#include "FFeedbackContextAnsi.h"

FFeedbackContextAnsi GFeedbackAnsi;
FFeedbackContext* GFeedback = nullptr;

namespace
{
	enum { LINE_SIZE = 1024, QUESTION_SIZE = 4096 };

	BOOL IsCountedEvent(EHardcodedName Event)
	{
		return Event == HN_Error || Event == HN_Warning || Event == HN_ExecWarning || Event == HN_ScriptWarning;
	}
}

void FFeedbackContextAnsi::Serialize(const TCHAR* Text, EHardcodedName Event)
{
	// Decorated lines are cut to the line buffer.
	TCHAR Line[LINE_SIZE];
	const TCHAR* Out = Text;
	if (Event == HN_Title)
	{
		return;
	}
	else if (Event == HN_Heading)
	{
		appFormatFixed(Line, TEXT("--------------------%s--------------------"), Text);
		Out = Line;
	}
	else if (Event == HN_SubHeading)
	{
		appFormatFixed(Line, TEXT("%s..."), Text);
		Out = Line;
	}
	else if (IsCountedEvent(Event))
	{
		if (Context)
		{
			const FString Where = Context->Describe();
			appFormatFixed(Line, TEXT("%s : %s, %s"), *Where, appEventName(Event), Text);
			Out = Line;
		}
		if (Event == HN_Error || WarningsAsErrors)
			ErrorCount++;
		else
			WarningCount++;
	}
	else if (Event == HN_Progress)
	{
		// Never in the log, so the pending control events are delivered
		// here: a phase of progress lines alone still ends on request.
		appDispatchCtrlEvents();
		// Transient: the next line overwrites it from the line's start.
		appStrncpy(Line, Text, LINE_SIZE);
		PlatConsoleWrite(Line);
		PlatConsoleWrite(TEXT("\r"));
		PlatConsoleFlush();
		return;
	}

	PlatConsoleWrite(Out);
	PlatConsoleWrite(TEXT("\n"));
	if (GLog && !GLog->HasDevice(this))
		GLog->Serialize(Out, Event);
	PlatConsoleFlush();
}

BOOL FFeedbackContextAnsi::AskYesNo(const TCHAR* Format, ...)
{
	TCHAR Question[QUESTION_SIZE];
	va_list Args;
	va_start(Args, Format);
	appFormatV(Question, QUESTION_SIZE, Format, Args);
	va_end(Args);
	return 1;
}

// A console shows no task window: only the nesting is counted.
void FFeedbackContextAnsi::BeginSlowTask(const TCHAR* /*Task*/, BOOL /*StatusWindow*/)
{
	SlowTaskCount++;
}

void FFeedbackContextAnsi::EndSlowTask()
{
	checkAt(SlowTaskCount>0, CHECK_SlowTaskEnd);
	SlowTaskCount--;
}

BOOL FFeedbackContextAnsi::UpdateStatus(INT /*Numerator*/, INT /*Denominator*/, const TCHAR* Format, ...)
{
	TCHAR Status[QUESTION_SIZE];
	va_list Args;
	va_start(Args, Format);
	appFormatV(Status, QUESTION_SIZE, Format, Args);
	va_end(Args);
	return 1;
}

void FFeedbackContextAnsi::SetContext(FWarningContext* InContext)
{
	Context = InContext;
}
