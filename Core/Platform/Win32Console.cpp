// Console output, the console title and the debugger hooks on Windows.
//
// A console gets the 16-bit text itself (WriteConsoleW), so every
// character the console's font has is shown. Output that is redirected to
// a file or a pipe is written as UTF-8, byte for byte what the POSIX back
// end writes (a lone surrogate becomes '?'), without turning "\n" into
// "\r\n": the same run gives the same bytes on both systems and nothing is
// lost to the ANSI code page. The text goes to the handle behind the C
// run-time's stdout, around the run-time's buffer and its text mode.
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

	void WriteUtf8(HANDLE Out, const char16_t* Text)
	{
		const FPlatUtf8Text Utf8(Text);
		if (Utf8.Get())
			WriteAll(Out, Utf8.Get(), static_cast<DWORD>(Utf8.Bytes()));
	}

	// In pieces that the console takes in one call, never splitting a pair.
	void WriteConsoleText(HANDLE Out, const char16_t* Text, size_t Length)
	{
		const size_t Piece = 8192;
		while (Length > 0)
		{
			size_t Count = Length < Piece ? Length : Piece;
			if (Count < Length && PlatIsHighSurrogate(Text[Count - 1]))
				Count--;
			DWORD Written = 0;
			if (!WriteConsoleW(Out, Text, static_cast<DWORD>(Count), &Written, nullptr) || Written == 0)
				return;
			Text += Written;
			Length -= Written;
		}
	}
}

namespace
{
	// The handle behind the run-time's standard output, which follows
	// freopen and _dup2 of stdout; the process's handle when it has none.
	HANDLE StandardOutput()
	{
		const intptr_t Handle = _get_osfhandle(_fileno(stdout));
		if (Handle != -1 && Handle != -2)
			return reinterpret_cast<HANDLE>(Handle);
		return GetStdHandle(STD_OUTPUT_HANDLE);
	}
}

void PlatConsoleWrite(const char16_t* Text)
{
	if (!Text || !*Text)
		return;
	// What the run-time still buffers was written first.
	fflush(stdout);
	const HANDLE Out = StandardOutput();
	if (Out == nullptr || Out == INVALID_HANDLE_VALUE)
		return;
	DWORD Mode;
	if (GetConsoleMode(Out, &Mode))
		WriteConsoleText(Out, Text, PlatWideLength(Text));
	else
		WriteUtf8(Out, Text);
}

void PlatConsoleFlush()
{
	// The text above goes to the system unbuffered; what the C run-time
	// holds for others is pushed out so the order stays.
	fflush(stdout);
}

void PlatSetConsoleTitle(const char16_t* Title)
{
	if (!Title)
		return;
	if (Win32UseWide())
	{
		SetConsoleTitleW(Win32Wide(Title));
		return;
	}
	const FWin32AnsiText Narrow(Title);
	if (Narrow.Ok())
		SetConsoleTitleA(Narrow.Get());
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
