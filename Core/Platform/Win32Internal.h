// Helpers shared by the Win32 back end of the platform layer.
//
// Every call that takes or returns text has two forms: the 16-bit one
// when GUseWideApi is set, else the 8-bit one, with the text converted
// through the ANSI code page. The back end never allocates through
// operator new (in the tool the global new goes to the framework
// allocator, which is not in place for the first platform calls);
// buffers come from malloc or the stack.
//
// Only the Win32*.cpp files include this header. It brings in
// <windows.h>, whose BYTE/WORD/INT/DWORD/BOOL clash with the framework's
// own, so these files never include a framework header.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "Platform.h"
#include "SharedPlatform.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "16-bit text is the system's wide text");

inline const wchar_t* Win32Wide(const char16_t* Text)
{
	return reinterpret_cast<const wchar_t*>(Text);
}

inline wchar_t* Win32Wide(char16_t* Text)
{
	return reinterpret_cast<wchar_t*>(Text);
}

inline bool Win32UseWide()
{
	return GUseWideApi != 0;
}

// Sets the last error to Code; returns 0 for the caller's failure.
inline int Win32Fail(DWORD Code)
{
	SetLastError(Code);
	return 0;
}

// Copies the text Src into Dest (Size units with the NUL), cut before
// the last cell and never between the halves of a surrogate pair.
// Nothing is written when Size is 0.
void Win32CopyWide(char16_t* Dest, uint32_t Size, const char16_t* Src);

inline void Win32CopyWide(char16_t* Dest, uint32_t Size, const wchar_t* Src)
{
	Win32CopyWide(Dest, Size, reinterpret_cast<const char16_t*>(Src));
}

// A 16-bit text (mostly a path) in the 8-bit form of the ANSI code page,
// for the 8-bit calls. A text with a character the code page lacks is
// refused (error 123): its default character would name another file.
class FWin32AnsiText
{
public:
	explicit FWin32AnsiText(const char16_t* Path);
	~FWin32AnsiText();
	FWin32AnsiText(const FWin32AnsiText&) = delete;
	FWin32AnsiText& operator=(const FWin32AnsiText&) = delete;

	// False for a null text and when memory ran out; the last error is
	// set then.
	bool Ok() const { return Text != nullptr; }
	const char* Get() const { return Text; }

private:
	char Inline[520];
	char* Text = nullptr;
};

// Calls Wide with the path unchanged or Ansi with its 8-bit form, as
// GUseWideApi selects. Failed is returned when the path cannot be
// converted (the last error is set then).
template <typename TResult, typename TWide, typename TAnsi>
TResult Win32PathCall(const char16_t* Path, TResult Failed, TWide Wide, TAnsi Ansi)
{
	if (!Path)
	{
		SetLastError(ERROR_INVALID_PARAMETER);
		return Failed;
	}
	if (Win32UseWide())
		return Wide(Win32Wide(Path));
	const FWin32AnsiText Narrow(Path);
	if (!Narrow.Ok())
		return Failed;
	return Ansi(Narrow.Get());
}

// The same for calls with two paths.
template <typename TResult, typename TWide, typename TAnsi>
TResult Win32PathCall2(const char16_t* First, const char16_t* Second, TResult Failed, TWide Wide, TAnsi Ansi)
{
	if (!First || !Second)
	{
		SetLastError(ERROR_INVALID_PARAMETER);
		return Failed;
	}
	if (Win32UseWide())
		return Wide(Win32Wide(First), Win32Wide(Second));
	const FWin32AnsiText NarrowFirst(First);
	if (!NarrowFirst.Ok())
		return Failed;
	const FWin32AnsiText NarrowSecond(Second);
	if (!NarrowSecond.Ok())
		return Failed;
	return Ansi(NarrowFirst.Get(), NarrowSecond.Get());
}

// The platform layer's attributes of a Windows attribute word: only
// read-only and folder are reported, normal when neither.
uint32_t Win32Attributes(DWORD Attributes);

// Info for an open file or folder. 0 (and the last error set) on failure.
int Win32FillInfo(HANDLE Handle, FPlatFileInfo* Info);
