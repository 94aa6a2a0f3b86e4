// Process services on Windows: the command line, the console control
// handler, the message queue, sleeping, exiting and the pure-call hook.
#include "Win32Internal.h"
#include "SharedPlatform.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

// ---------------------------------------------------------------------------
// Command line.

const char* PlatCommandLine()
{
	const char* Line = GetCommandLineA();
	return Line ? Line : "";
}

void PlatSetArguments(int /*ArgCount*/, char** /*Args*/)
{
	// The system keeps the command line itself.
}

void PlatReserveStandardStreams()
{
	// The standard handles are the values the system keeps for them, not the
	// lowest free numbers: a file opened later never takes their place.
}

const char16_t* PlatArgument(int32_t Index)
{
	static LPWSTR* Arguments = nullptr;
	static int Count = 0;
	if (!Arguments)
		Arguments = CommandLineToArgvW(GetCommandLineW(), &Count);
	if (!Arguments || Index < 0 || Index >= Count)
		return nullptr;
	return reinterpret_cast<const char16_t*>(Arguments[Index]);
}

// ---------------------------------------------------------------------------
// Console control events. The system calls the handler on a thread of its
// own; the handler only appends the event to the shared lock-free queue,
// which the working thread empties at its next log line. After the
// close, log-off and shut-down events the system ends the process as soon
// as the handler returns, so the handler waits (a little less than the
// five seconds the system grants) until the working thread has logged the
// event and ends the process itself.

namespace
{
	const DWORD EndingWaitMilliseconds = 4000;
	// What the system gives a process that a console event ended.
	const UINT CtrlExitCode = 0xC000013A; // STATUS_CONTROL_C_EXIT

	HANDLE GCtrlHandled = nullptr; // set once the working thread took an ending event

	bool IsEndingEvent(DWORD Event)
	{
		return Event == CTRL_CLOSE_EVENT || Event == CTRL_LOGOFF_EVENT || Event == CTRL_SHUTDOWN_EVENT;
	}

	BOOL WINAPI OnCtrlEvent(DWORD Event)
	{
		PlatPushCtrlEvent(Event);
		if (IsEndingEvent(Event) && GCtrlHandled)
			WaitForSingleObject(GCtrlHandled, EndingWaitMilliseconds);
		return TRUE;
	}
}

void PlatInstallCtrlHandler()
{
	if (!GCtrlHandled)
		GCtrlHandled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
	SetConsoleCtrlHandler(OnCtrlEvent, TRUE);
}

void PlatEndAfterCtrlEvent(uint32_t Event)
{
	if (!IsEndingEvent(Event))
		return;
	fflush(stdout);
	fflush(stderr);
	if (GCtrlHandled)
		SetEvent(GCtrlHandled);
	ExitProcess(CtrlExitCode);
}

// ---------------------------------------------------------------------------
// Messages, sleeping and exiting.

void PlatPostQuitMessage()
{
	PostQuitMessage(0);
}

void PlatSleep(uint32_t Milliseconds)
{
	Sleep(Milliseconds);
}

void PlatExitProcess(int32_t Code)
{
	// ExitProcess runs no static destructors; what was printed is kept.
	fflush(stdout);
	fflush(stderr);
	ExitProcess(static_cast<UINT>(Code));
}

// ---------------------------------------------------------------------------
// Pure virtual calls: the run-time's hook. Code built by GCC reports them
// through its own C++ run-time instead, which has no hook to replace.

FPlatPureCallHandler PlatSetPureCallHandler(FPlatPureCallHandler Handler)
{
	return reinterpret_cast<FPlatPureCallHandler>(_set_purecall_handler(reinterpret_cast<_purecall_handler>(Handler)));
}
