// Process services on POSIX: the command line, console control events
// from signals, sleeping, exiting and the pure-call hook.
#include "PosixInternal.h"
#include "SharedPlatform.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// Command line.

namespace
{
	char* GPosixCommandLine = nullptr;
	// The arguments in 16-bit form, null-terminated; null before
	// PlatSetArguments.
	char16_t** GPosixArguments = nullptr;

	void RecordWideArguments(int ArgCount, char** Args)
	{
		char16_t** List = static_cast<char16_t**>(calloc(static_cast<size_t>(ArgCount) + 1, sizeof(char16_t*)));
		if (!List)
			return;
		int Kept = 0;
		for (int i = 0; i < ArgCount; i++)
		{
			if (!Args || !Args[i])
				continue;
			// A UTF-8 text never takes more 16-bit units than it has bytes.
			const size_t Size = strlen(Args[i]) + 1;
			char16_t* Wide = static_cast<char16_t*>(malloc(Size * sizeof(char16_t)));
			if (!Wide)
				break;
			PlatAnsiToWide(Args[i], Wide, static_cast<uint32_t>(Size));
			List[Kept++] = Wide;
		}
		if (GPosixArguments)
		{
			for (char16_t** Old = GPosixArguments; *Old; Old++)
				free(*Old);
			free(GPosixArguments);
		}
		GPosixArguments = List;
	}
}

void PlatReserveStandardStreams()
{
	for (int Fd = STDIN_FILENO; Fd <= STDERR_FILENO; Fd++)
	{
		if (fcntl(Fd, F_GETFD) >= 0 || errno != EBADF)
			continue;
		// The lowest free number is this one, as every lower one is open.
		const int Opened = open("/dev/null", O_RDONLY);
		if (Opened >= 0 && Opened != Fd)
			close(Opened);
	}
}

void PlatSetArguments(int ArgCount, char** Args)
{
	size_t Size = 1;
	for (int i = 0; i < ArgCount; i++)
		if (Args && Args[i])
			Size += strlen(Args[i]) + 1;
	char* Line = static_cast<char*>(malloc(Size));
	if (!Line)
		return; // the previous line stays
	size_t Used = 0;
	for (int i = 0; i < ArgCount; i++)
	{
		if (!Args || !Args[i])
			continue;
		if (Used > 0)
			Line[Used++] = ' ';
		const size_t Length = strlen(Args[i]);
		memcpy(Line + Used, Args[i], Length);
		Used += Length;
	}
	Line[Used] = 0;
	free(GPosixCommandLine);
	GPosixCommandLine = Line;
	RecordWideArguments(ArgCount, Args);
}

const char16_t* PlatArgument(int32_t Index)
{
	if (!GPosixArguments || Index < 0)
		return nullptr;
	for (int32_t i = 0; i < Index; i++)
		if (!GPosixArguments[i])
			return nullptr;
	return GPosixArguments[Index];
}

const char* PlatCommandLine()
{
	return GPosixCommandLine ? GPosixCommandLine : "";
}

// ---------------------------------------------------------------------------
// Console control events. The signal handler only appends to the shared
// lock-free queue; the working thread takes the events from it.

namespace
{
	struct FCtrlSignal
	{
		int Signal;
		uint32_t Event;
	};

	const FCtrlSignal GCtrlSignals[] = {
		{ SIGINT, PLAT_CTRL_C },
		{ SIGQUIT, PLAT_CTRL_BREAK },
		{ SIGHUP, PLAT_CTRL_CLOSE },
		{ SIGTERM, PLAT_CTRL_SHUTDOWN },
	};

	void OnCtrlSignal(int Signal)
	{
		const int SavedErrno = errno;
		for (const FCtrlSignal& Entry : GCtrlSignals)
			if (Entry.Signal == Signal)
				PlatPushCtrlEvent(Entry.Event);
		errno = SavedErrno;
	}
}

void PlatInstallCtrlHandler()
{
	struct sigaction Action;
	memset(&Action, 0, sizeof(Action));
	Action.sa_handler = OnCtrlSignal;
	Action.sa_flags = SA_RESTART;
	// One event at a time: the handler is never interrupted by another of them.
	sigemptyset(&Action.sa_mask);
	for (const FCtrlSignal& Entry : GCtrlSignals)
		sigaddset(&Action.sa_mask, Entry.Signal);
	for (const FCtrlSignal& Entry : GCtrlSignals)
		sigaction(Entry.Signal, &Action, nullptr);
	// A reader that closed the console output must not end the run half
	// way through the sorting: the write fails instead, as on Windows.
	signal(SIGPIPE, SIG_IGN);
}

void PlatEndAfterCtrlEvent(uint32_t Event)
{
	int Signal = 0;
	for (const FCtrlSignal& Entry : GCtrlSignals)
		if (Entry.Event == Event)
			Signal = Entry.Signal;
	if (Event == PLAT_CTRL_LOGOFF)
		Signal = SIGHUP;
	if (Signal == 0)
		return;

	// End the way the signal itself would, so the exit status names it.
	fflush(stdout);
	fflush(stderr);
	struct sigaction Action;
	memset(&Action, 0, sizeof(Action));
	Action.sa_handler = SIG_DFL;
	sigemptyset(&Action.sa_mask);
	sigaction(Signal, &Action, nullptr);
	sigset_t Unblock;
	sigemptyset(&Unblock);
	sigaddset(&Unblock, Signal);
	sigprocmask(SIG_UNBLOCK, &Unblock, nullptr);
	raise(Signal);
	_Exit(128 + Signal);
}

// ---------------------------------------------------------------------------
// Sleeping and exiting.

void PlatPostQuitMessage()
{
	// No message queue on POSIX.
}

void PlatSleep(uint32_t Milliseconds)
{
	struct timespec Left;
	Left.tv_sec = static_cast<time_t>(Milliseconds / 1000);
	Left.tv_nsec = static_cast<long>(Milliseconds % 1000) * 1000000L;
	while (nanosleep(&Left, &Left) != 0 && errno == EINTR)
	{
	}
}

void PlatExitProcess(int32_t Code)
{
	// As ExitProcess: no static destructors, but what was printed is kept.
	fflush(stdout);
	fflush(stderr);
	_Exit(Code);
}

// ---------------------------------------------------------------------------
// Pure virtual calls. The C++ run-time on POSIX offers no hook to replace
// its handler, so the handler is only kept here for the framework to ask.

namespace
{
	FPlatPureCallHandler GPosixPureCallHandler = nullptr;
}

FPlatPureCallHandler PlatSetPureCallHandler(FPlatPureCallHandler Handler)
{
	const FPlatPureCallHandler Previous = GPosixPureCallHandler;
	GPosixPureCallHandler = Handler;
	return Previous;
}
