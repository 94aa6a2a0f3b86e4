// The fatal-error device.
// Despite the "Ansi" in its name, the code is portable and serves every platform.
#pragma once

#include "FOutputDevice.h"

class FOutputDeviceError : public FOutputDevice
{
public:
	virtual void HandleError() = 0;
};

class FOutputDeviceAnsiError : public FOutputDeviceError
{
public:
	[[noreturn]] void Serialize(const TCHAR* Message, EHardcodedName Event) override;
	void HandleError() override;
};

enum { ERROR_HISTORY_SIZE = 4096 };

extern FOutputDeviceError* GError;
extern FOutputDeviceAnsiError GAnsiError;
extern TCHAR GErrorHistory[ERROR_HISTORY_SIZE];
extern BOOL GCriticalError;
extern BOOL GCatchFatalErrors;
extern BOOL GIsRunning;

// Reports a fatal error through GError; does not return.
[[noreturn]] void appErrorf(const TCHAR* Format, ...);
// Appends Message to GErrorHistory, its line controls shown escaped
// (UnLineText.h): the history's own line ends are "\r\n".
void appAppendErrorHistory(const TCHAR* Message);
// Force 1: logs "appRequestExit(1)" and ends the process with exit code 1.
// Force 0: the console control handler's form; logs "appRequestExit(0)".
void appRequestExit(BOOL Force);
