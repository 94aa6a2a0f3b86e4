// Start-up, shut-down and the process-wide state they set.
#pragma once

#include "CoreTypes.h"
#include "Platform.h"

enum { COMMAND_LINE_SIZE = 4096, BASE_DIRECTORY_SIZE = 260 };

extern TCHAR GCommandLine[COMMAND_LINE_SIZE];
extern TCHAR GBaseDirectory[BASE_DIRECTORY_SIZE];
extern INT GPageSize;
extern DOUBLE GCycleSeconds;
extern FPlatPureCallHandler GPrevPureCallHandler;

// Whether the start-up measures the processor's clock for the platform
// report (three passes of 200 ms of busy work). A program that keeps no log
// and prints no report, such as restore, starts without it.
enum EStartupClock
{
	STARTUP_MeasureClock,
	STARTUP_NoClock,
};

// Installs every service of the framework; ArgTail is the command line
// without the program name.
void appStartup(const TCHAR* ArgTail, EStartupClock Clock = STARTUP_MeasureClock);
// The run sequence's step before the final shut-down (nothing to release today).
void appPrepareExit();
const TCHAR* appCommandLine();
// Copies the words of ArgTail after the first into GCommandLine.
void appRecordCommandLine(const TCHAR* ArgTail);

// The platform report and services.
// Without the clock (STARTUP_NoClock) the report has no "CPU Speed" lines
// and GCycleSeconds stays 1.0.
void appPlatformStartup(EStartupClock Clock = STARTUP_MeasureClock);
BOOL appIsWindowsXPOrLater();
BOOL appIsDebuggerPresent();
const TCHAR* appComputerName();
const TCHAR* appUserName();
void appCpuId(DWORD Leaf, DWORD& A, DWORD& B, DWORD& C, DWORD& D);
FLOAT appFastSqrt(FLOAT X);
// Removes every character that is not an ASCII letter or digit, in place.
void appKeepAlnum(TCHAR* Text);
void appPureCallHandler();
