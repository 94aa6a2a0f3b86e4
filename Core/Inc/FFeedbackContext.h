// The feedback context: the output device through which the tool talks to
// the person at the console.
#pragma once

#include "FString.h"
#include "FOutputDevice.h"
#include "FOutputDeviceRedirector.h"

class FWarningContext
{
public:
	virtual FString Describe() = 0;
};

class FFeedbackContext : public FOutputDevice
{
public:
	INT WarningCount = 0;
	INT ErrorCount = 0;
	BOOL WarningsAsErrors = 0;

	virtual BOOL AskYesNo(const TCHAR* Format, ...) = 0;
	virtual void BeginSlowTask(const TCHAR* Task, BOOL StatusWindow) = 0;
	virtual void EndSlowTask() = 0;
	virtual BOOL UpdateStatus(INT Numerator, INT Denominator, const TCHAR* Format, ...) = 0;
	virtual void SetContext(FWarningContext* Context) = 0;
	// The ReservedN operations keep the slot order of the interface;
	// nothing calls them.
	virtual void Reserved1() {}
	virtual void Reserved2() {}
	virtual void Reserved3() {}
	virtual void Reserved4() {}
	virtual void Reserved5(INT, INT, INT) {}
	// Ends the progress line on show, if any, so that it stays in view: the
	// last one of a phase.
	virtual void EndProgress() {}
};

// Discards everything; stands in when the tool runs silent.
class FNullFeedBack : public FFeedbackContext
{
public:
	// Silent, but an ending request still ends the run.
	void Serialize(const TCHAR*, EHardcodedName) override { appDispatchCtrlEvents(); }
	BOOL AskYesNo(const TCHAR*, ...) override { return 1; }
	void BeginSlowTask(const TCHAR*, BOOL) override {}
	void EndSlowTask() override {}
	BOOL UpdateStatus(INT, INT, const TCHAR*, ...) override { return 1; }
	void SetContext(FWarningContext*) override {}
};

extern FFeedbackContext* GFeedback;
