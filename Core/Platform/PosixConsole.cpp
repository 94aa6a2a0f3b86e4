// Console output, the terminal title and the debugger hooks on POSIX.
#include "PosixInternal.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace
{
	// Writes Text as UTF-8 to Stream, through a stack buffer when it fits.
	void WriteUtf8(FILE* Stream, const char16_t* Text, bool ControlsAsBlanks)
	{
		if (!Text)
			return;
		const size_t Length = PosixWideLength(Text);
		const size_t Size = PosixWideUtf8Length(Text, Length) + 1;
		char Small[1024];
		char* Buffer = Size <= sizeof(Small) ? Small : static_cast<char*>(malloc(Size));
		if (!Buffer)
			return;
		const size_t Bytes = PosixWideToUtf8(Text, Length, Buffer, Size);
		if (ControlsAsBlanks)
			for (size_t i = 0; i < Bytes; i++)
				if (static_cast<unsigned char>(Buffer[i]) < 0x20 || Buffer[i] == 0x7F)
					Buffer[i] = ' ';
		fwrite(Buffer, 1, Bytes, Stream);
		if (Buffer != Small)
			free(Buffer);
	}
}

void PlatConsoleWrite(const char16_t* Text)
{
	WriteUtf8(stdout, Text, false);
}

void PlatConsoleFlush()
{
	fflush(stdout);
}

void PlatSetConsoleTitle(const char16_t* Title)
{
	if (!isatty(STDOUT_FILENO))
		return;
	// Control characters in the title would end the escape sequence early.
	fputs("\033]0;", stdout);
	WriteUtf8(stdout, Title, true);
	fputs("\007", stdout);
	fflush(stdout);
}

void PlatDebugOutput(const char16_t* Text)
{
	if (!PlatIsDebuggerPresent())
		return;
	WriteUtf8(stderr, Text, false);
	fflush(stderr);
}

int PlatIsDebuggerPresent()
{
#if defined(__linux__)
	// The kernel names the tracing process in TracerPid; 0 when there is none.
	uint64_t Tracer = 0;
	return PosixReadProcNumber("/proc/self/status", "TracerPid:", &Tracer) && Tracer != 0;
#else
	return 0;
#endif
}

void PlatDebugBreak()
{
	raise(SIGTRAP);
}
