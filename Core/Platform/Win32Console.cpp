// Console output on standard output and standard error, the console
// title and the debugger hooks on Windows.
//
// A console gets the 16-bit text itself (WriteConsoleW), so every
// character the console's font has is shown. Output that is redirected to
// a file or a pipe is written as UTF-8, byte for byte what the POSIX back
// end writes (a lone surrogate becomes '?'), without turning "\n" into
// "\r\n": the same run gives the same bytes on both systems and nothing is
// lost to the ANSI code page. The text goes to the handle behind the C
// run-time's stdout or stderr, around the run-time's buffer and its text
// mode.
#include "Win32Internal.h"

#include <cstdio>
#include <io.h>

namespace
{
	bool WriteAll(HANDLE Out, const char* Bytes, DWORD Count)
	{
		while (Count > 0)
		{
			DWORD Written = 0;
			if (!WriteFile(Out, Bytes, Count, &Written, nullptr) || Written == 0)
				return false;
			Bytes += Written;
			Count -= Written;
		}
		return true;
	}

	bool WriteUtf8(HANDLE Out, const char16_t* Text)
	{
		const FPlatUtf8Text Utf8(Text);
		if (!Utf8.Get())
			return Win32Fail(ERROR_NOT_ENOUGH_MEMORY);
		return WriteAll(Out, Utf8.Get(), static_cast<DWORD>(Utf8.Bytes()));
	}

	// In pieces that the console takes in one call, never splitting a pair.
	bool WriteConsoleText(HANDLE Out, const char16_t* Text, size_t Length)
	{
		const size_t Piece = 8192;
		while (Length > 0)
		{
			size_t Count = Length < Piece ? Length : Piece;
			if (Count < Length && PlatIsHighSurrogate(Text[Count - 1]))
				Count--;
			DWORD Written = 0;
			if (!WriteConsoleW(Out, Text, static_cast<DWORD>(Count), &Written, nullptr) || Written == 0)
				return false;
			Text += Written;
			Length -= Written;
		}
		return true;
	}
}

namespace
{
	// The handle behind the run-time's stream, which follows freopen and
	// _dup2 of it; the process's handle when it has none.
	HANDLE StreamHandle(EPlatStream Stream)
	{
		FILE* const File = Stream == PLAT_STANDARD_ERROR ? stderr : stdout;
		const intptr_t Handle = _get_osfhandle(_fileno(File));
		if (Handle != -1 && Handle != -2)
			return reinterpret_cast<HANDLE>(Handle);
		return GetStdHandle(Stream == PLAT_STANDARD_ERROR ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
	}

	// False, with the last error set, when the stream could not take Text.
	bool WriteStream(EPlatStream Stream, const char16_t* Text)
	{
		if (!Text || !*Text)
			return true;
		// What the run-time still buffers was written first.
		fflush(stdout);
		if (Stream == PLAT_STANDARD_ERROR)
			fflush(stderr);
		// A process started without the stream (detached, no console and
		// nothing redirected) has nowhere to write: nothing fails there.
		const HANDLE Out = StreamHandle(Stream);
		if (Out == nullptr || Out == INVALID_HANDLE_VALUE)
			return true;
		DWORD Mode;
		if (GetConsoleMode(Out, &Mode))
			return WriteConsoleText(Out, Text, PlatWideLength(Text));
		return WriteUtf8(Out, Text);
	}

	// Whether a write to standard output has failed since the start.
	bool GOutputFailed = false;
	DWORD GOutputError = ERROR_SUCCESS;
}

int PlatRealConsoleWrite(const char16_t* Text)
{
	if (WriteStream(PLAT_STANDARD_OUTPUT, Text))
		return 1;
	GOutputFailed = true;
	GOutputError = GetLastError();
	return 0;
}

int PlatRealErrorConsoleWrite(const char16_t* Text)
{
	return WriteStream(PLAT_STANDARD_ERROR, Text) ? 1 : 0;
}

int PlatRealConsoleFlush()
{
	// The text above goes to the system unbuffered; what the C run-time
	// holds for others is pushed out so the order stays.
	fflush(stdout);
	return GOutputFailed ? Win32Fail(GOutputError) : 1;
}

int PlatIsTerminal(EPlatStream Stream)
{
	const HANDLE Handle = StreamHandle(Stream);
	DWORD Mode;
	return Handle != nullptr && Handle != INVALID_HANDLE_VALUE && GetConsoleMode(Handle, &Mode) ? 1 : 0;
}

namespace
{
	// The title the first SetConsoleTitle replaced (the console's titles
	// are at most 64 KB), and whether it is kept.
	enum { TITLE_SIZE = 32768 };
	wchar_t GKeptTitle[TITLE_SIZE];
	bool GTitleKept = false;

	bool SetTitle(const char16_t* Title)
	{
		if (Win32UseWide())
			return SetConsoleTitleW(Win32Wide(Title)) != 0;
		const FWin32AnsiText Narrow(Title);
		return Narrow.Ok() && SetConsoleTitleA(Narrow.Get()) != 0;
	}
}

int PlatRealSetConsoleTitle(const char16_t* Title)
{
	if (!Title)
		return 1;
	if (!GTitleKept)
	{
		// A console with an empty title, or none at all, gives 0: the empty
		// title is given back then.
		SetLastError(ERROR_SUCCESS);
		const DWORD Length = GetConsoleTitleW(GKeptTitle, TITLE_SIZE);
		if (Length == 0 && GetLastError() != ERROR_SUCCESS)
			GKeptTitle[0] = 0;
		GKeptTitle[TITLE_SIZE - 1] = 0;
		GTitleKept = true;
	}
	return SetTitle(Title) ? 1 : Win32Fail(GetLastError());
}

int PlatRealRestoreConsoleTitle()
{
	if (!GTitleKept)
		return 1;
	GTitleKept = false;
	return SetConsoleTitleW(GKeptTitle) ? 1 : Win32Fail(GetLastError());
}

void PlatDebugOutput(const char16_t* Text)
{
	if (Text)
		OutputDebugStringW(Win32Wide(Text));
}

int PlatIsDebuggerPresent()
{
	if (!PlatIsWindowsXPOrLater())
		return 0;
	// Looked up at run time: the system library of old versions lacks it.
	typedef BOOL(WINAPI * FIsDebuggerPresent)();
	const HMODULE Kernel = Win32UseWide() ? LoadLibraryW(L"kernel32.dll") : LoadLibraryA("kernel32.dll");
	if (!Kernel)
		return 0;
	const FIsDebuggerPresent Query = reinterpret_cast<FIsDebuggerPresent>(
		reinterpret_cast<void*>(GetProcAddress(Kernel, "IsDebuggerPresent")));
	const int Result = Query && Query() ? 1 : 0;
	FreeLibrary(Kernel);
	return Result;
}

void PlatDebugBreak()
{
	DebugBreak();
}
