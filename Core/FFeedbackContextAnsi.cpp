// The console feedback context: prints each line on standard output (or
// where the program sends it) and passes it on to GLog; progress lines only
// on a terminal.
// Despite the "Ansi" in its name, the code is portable and serves every platform.
#include <cstdarg>
#include "Core.h"
#include "FFeedbackContextAnsi.h"
#include "UnConsole.h"

FFeedbackContextAnsi GFeedbackAnsi;
FFeedbackContext* GFeedback = nullptr;

namespace
{
	enum { LINE_SIZE = 1024, QUESTION_SIZE = 4096 };

	BOOL IsCountedEvent(EHardcodedName Event)
	{
		return Event == HN_Error || Event == HN_Warning || Event == HN_ExecWarning || Event == HN_ScriptWarning;
	}

	void Write(EPlatStream Stream, const TCHAR* Text)
	{
		appConsoleWrite(Stream, Text);
	}

	// Writes a line's text with its line controls shown escaped
	// (UnLineText.h), in pieces of the line buffer.
	void WriteOutside(EPlatStream Stream, const TCHAR* Text)
	{
		TCHAR Piece[LINE_SIZE];
		while (*Text)
		{
			const INT Taken = appEscapeLineText(Piece, LINE_SIZE, Text, LC_Unicode);
			Write(Stream, Piece);
			Text += Taken;
		}
	}

	void WriteBlanks(EPlatStream Stream, INT Count)
	{
		TCHAR Blanks[LINE_SIZE];
		const INT N = Count < LINE_SIZE - 1 ? Count : LINE_SIZE - 1;
		for (INT i = 0; i < N; i++)
			Blanks[i] = ' ';
		Blanks[N] = 0;
		Write(Stream, Blanks);
	}
}

void FFeedbackContextAnsi::Serialize(const TCHAR* Text, EHardcodedName Event)
{
	// Decorated lines are cut to the line buffer.
	TCHAR Line[LINE_SIZE];
	const TCHAR* Out = Text;
	EPlatStream Stream = LineStream;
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
		Stream = NoticeStream;
	}
	else if (Event == HN_Progress)
	{
		// Never in the log, so the pending control events are delivered
		// here: a phase of progress lines alone still ends on request.
		appDispatchCtrlEvents();
		ShowProgressLine(Text);
		return;
	}

	ClearProgress();
	WriteOutside(Stream, Out);
	Write(Stream, TEXT("\n"));
	if (GLog && !GLog->HasDevice(this))
		GLog->Serialize(Out, Event);
	appConsoleFlush();
}

// Transient: the next progress line overwrites it from the line's start,
// with blanks over what a longer one left.
void FFeedbackContextAnsi::ShowProgressLine(const TCHAR* Text)
{
	if (ShowProgress == -1)
		ShowProgress = PlatIsTerminal(NoticeStream);
	if (!ShowProgress)
		return;
	INT Length = 0;
	appEscapeLineText(LastProgress, PROGRESS_SIZE, Text, LC_Unicode, &Length);
	Write(NoticeStream, LastProgress);
	if (Length < ProgressLength)
		WriteBlanks(NoticeStream, ProgressLength - Length);
	Write(NoticeStream, TEXT("\r"));
	appConsoleFlush();
	ProgressLength = Length;
}

void FFeedbackContextAnsi::ClearProgress()
{
	if (!ProgressLength)
		return;
	Write(NoticeStream, TEXT("\r"));
	WriteBlanks(NoticeStream, ProgressLength);
	Write(NoticeStream, TEXT("\r"));
	ProgressLength = 0;
}

void FFeedbackContextAnsi::EndProgress()
{
	if (!ProgressLength && LastProgress[0])
		Write(NoticeStream, LastProgress);
	if (ProgressLength || LastProgress[0])
	{
		Write(NoticeStream, TEXT("\n"));
		appConsoleFlush();
	}
	ProgressLength = 0;
	LastProgress[0] = 0;
}

void FFeedbackContextAnsi::SetStreams(EPlatStream InLines, EPlatStream InNotices)
{
	ClearProgress();
	LineStream = InLines;
	NoticeStream = InNotices;
	ShowProgress = -1;
	LastProgress[0] = 0;
}

void FFeedbackContextAnsi::WriteNotice(const TCHAR* Text)
{
	ClearProgress();
	Write(NoticeStream, Text);
	appConsoleFlush();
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
