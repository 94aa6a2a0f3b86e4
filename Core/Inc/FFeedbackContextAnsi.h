// The console feedback context: prints each line on standard output and
// passes it on to GLog.
// Despite the "Ansi" in its name, the code is portable and serves every platform.
#pragma once

#include "FFeedbackContext.h"

class FFeedbackContextAnsi : public FFeedbackContext
{
public:
	INT SlowTaskCount = 0;
	FWarningContext* Context = nullptr;

	void Serialize(const TCHAR* Text, EHardcodedName Event) override;
	BOOL AskYesNo(const TCHAR* Format, ...) override;
	void BeginSlowTask(const TCHAR* Task, BOOL StatusWindow) override;
	void EndSlowTask() override;
	BOOL UpdateStatus(INT Numerator, INT Denominator, const TCHAR* Format, ...) override;
	void SetContext(FWarningContext* InContext) override;
};

extern FFeedbackContextAnsi GFeedbackAnsi;
