// The console feedback context: prints each line on standard output (or
// where the program sends it) and passes it on to GLog; progress lines only
// on a terminal.
// Despite the "Ansi" in its name, the code is portable and serves every platform.
#pragma once

#include "FFeedbackContext.h"
#include "Platform.h"

class FFeedbackContextAnsi : public FFeedbackContext
{
public:
	INT SlowTaskCount = 0;
	FWarningContext* Context = nullptr;
	// Whether progress lines are shown: only on a terminal, so that a file
	// or a pipe gets no carriage returns. -1 until the first progress line
	// asks the platform about the notices' stream.
	INT ShowProgress = -1;

	void Serialize(const TCHAR* Text, EHardcodedName Event) override;
	BOOL AskYesNo(const TCHAR* Format, ...) override;
	void BeginSlowTask(const TCHAR* Task, BOOL StatusWindow) override;
	void EndSlowTask() override;
	BOOL UpdateStatus(INT Numerator, INT Denominator, const TCHAR* Format, ...) override;
	void SetContext(FWarningContext* InContext) override;
	void EndProgress() override;

	// Where the lines go: the ordinary ones, and the notices (errors,
	// warnings and progress). Both go to standard output unless a program
	// chooses otherwise.
	void SetStreams(EPlatStream InLines, EPlatStream InNotices);
	// Writes Text as it stands where the notices go, after the progress
	// line on show (the report of a fatal error).
	void WriteNotice(const TCHAR* Text);

private:
	EPlatStream LineStream = PLAT_STANDARD_OUTPUT;
	EPlatStream NoticeStream = PLAT_STANDARD_OUTPUT;
	enum { PROGRESS_SIZE = 1024 };
	// Characters of the progress line on show; 0 when there is none.
	INT ProgressLength = 0;
	// The phase's last progress line, shown again when it ends after
	// another line took its place.
	TCHAR LastProgress[PROGRESS_SIZE] = {};

	void ShowProgressLine(const TCHAR* Text);
	// Blanks the progress line on show, so that another line takes its place.
	void ClearProgress();
};

extern FFeedbackContextAnsi GFeedbackAnsi;
