// The console of a restore run whose standard output carries the report
// (--json -): the same lines, on standard error.
#pragma once

#include "FFeedbackContextAnsi.h"

class FFeedbackContextStdErr : public FFeedbackContextAnsi
{
public:
	void Serialize(const TCHAR* Text, EHardcodedName Event) override;
};

extern FFeedbackContextStdErr GFeedbackStdErr;
