// Console output on standard output and standard error, the terminal
// title and the debugger hooks on POSIX.
#include "PosixInternal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace
{
	// Writes Text as UTF-8 to Stream; false, with the last error set, when
	// the stream could not take it.
	bool WriteUtf8(FILE* Stream, const char16_t* Text, bool ControlsAsBlanks)
	{
		const FPlatUtf8Text Utf8(Text);
		char* Bytes = Utf8.Get();
		if (!Bytes)
			return Text == nullptr || PosixFail(PLAT_ERROR_NOT_ENOUGH_MEMORY);
		if (ControlsAsBlanks)
			for (size_t i = 0; i < Utf8.Bytes(); i++)
				if (static_cast<unsigned char>(Bytes[i]) < 0x20 || Bytes[i] == 0x7F)
					Bytes[i] = ' ';
		errno = 0;
		if (fwrite(Bytes, 1, Utf8.Bytes(), Stream) != Utf8.Bytes())
			return PosixFailErrno(errno ? errno : EIO, nullptr);
		return true;
	}

	// The system's error of the first write to standard output that
	// failed: the stream keeps only that one failed, not why.
	int GOutputErrno = 0;

	// Pushes out Stream's buffer; false, with the last error set, when it
	// or anything written to it before could not be written.
	bool Flush(FILE* Stream)
	{
		errno = 0;
		if (fflush(Stream) == 0 && !ferror(Stream))
			return true;
		int Error = errno;
		if (Stream == stdout)
		{
			if (!GOutputErrno)
				GOutputErrno = Error ? Error : EIO;
			Error = GOutputErrno;
		}
		return PosixFailErrno(Error ? Error : EIO, nullptr);
	}
}

int PlatRealConsoleWrite(const char16_t* Text)
{
	return WriteUtf8(stdout, Text, false) ? 1 : 0;
}

int PlatRealErrorConsoleWrite(const char16_t* Text)
{
	// A failure of standard output shows at PlatConsoleFlush.
	Flush(stdout);
	return WriteUtf8(stderr, Text, false) && Flush(stderr) ? 1 : 0;
}

int PlatRealConsoleFlush()
{
	return Flush(stdout) ? 1 : 0;
}

int PlatIsTerminal(EPlatStream Stream)
{
	return isatty(Stream == PLAT_STANDARD_ERROR ? STDERR_FILENO : STDOUT_FILENO) ? 1 : 0;
}

namespace
{
	// Whether the terminal holds a title this program pushed.
	bool GTitlePushed = false;
}

int PlatRealSetConsoleTitle(const char16_t* Title)
{
	if (!Title || !isatty(STDOUT_FILENO))
		return 1;
	// The terminal keeps its own title and icon name on its stack (xterm's
	// window operation 22;0); one that has no stack ignores the sequence.
	if (!GTitlePushed)
		fputs("\033[22;0t", stdout);
	GTitlePushed = true;
	// Control characters in the title would end the escape sequence early.
	fputs("\033]0;", stdout);
	WriteUtf8(stdout, Title, true);
	fputs("\007", stdout);
	return Flush(stdout) ? 1 : 0;
}

int PlatRealRestoreConsoleTitle()
{
	if (!GTitlePushed)
		return 1;
	GTitlePushed = false;
	fputs("\033[23;0t", stdout);
	return Flush(stdout) ? 1 : 0;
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
