// The thread's last error and the system's message texts.
#include "Win32Internal.h"

#include <cstring>

namespace
{
	// PlatErrorText turns an error code into a single line: the system allocates the message, a
	// helper copies it into the caller's buffer, and the line end is cut off. The other functions
	// read and set the thread's last error. A pair carries the same number in both fields here,
	// and only Code is used when it is set or turned into text.
	const DWORD MessageFlags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
	const DWORD DefaultLanguage = MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT);

	// The system refuses a buffer that is too small instead of cutting,
	// so the text is fetched whole and cut while it is copied.
	void MessageWide(DWORD Code, char16_t* Buffer, uint32_t Size)
	{
		wchar_t* Text = nullptr;
		// With FORMAT_MESSAGE_ALLOCATE_BUFFER the system stores the address of its own block
		// through this argument, hence the cast; LocalFree must release it.
		if (FormatMessageW(MessageFlags, nullptr, Code, DefaultLanguage, reinterpret_cast<wchar_t*>(&Text), 0, nullptr) && Text)
			Win32CopyWide(Buffer, Size, Text);
		if (Text)
			LocalFree(Text);
	}

	void MessageAnsi(DWORD Code, char16_t* Buffer, uint32_t Size)
	{
		char* Text = nullptr;
		if (FormatMessageA(MessageFlags, nullptr, Code, DefaultLanguage, reinterpret_cast<char*>(&Text), 0, nullptr) && Text)
			PlatAnsiToWide(Text, Buffer, Size);
		if (Text)
			LocalFree(Text);
	}

	void CutAt(char16_t* Text, char16_t End)
	{
		for (; *Text; Text++)
			if (*Text == End)
			{
				*Text = 0;
				return;
			}
	}
}

uint32_t PlatGetLastError()
{
	return GetLastError();
}

void PlatSetLastError(uint32_t Code)
{
	SetLastError(Code);
}

FPlatError PlatGetLastErrorPair()
{
	const DWORD Code = GetLastError();
	return { Code, static_cast<int32_t>(Code) };
}

void PlatSetLastErrorPair(FPlatError Error)
{
	SetLastError(Error.Code);
}

int32_t PlatSystemErrorFor(uint32_t Code)
{
	return static_cast<int32_t>(Code);
}

void PlatSystemErrorText(FPlatError Error, char16_t* Buffer, uint32_t Size)
{
	PlatErrorText(Error.Code, Buffer, Size);
}

void PlatErrorText(uint32_t Code, char16_t* Buffer, uint32_t Size)
{
	if (!Buffer || Size == 0)
		return;
	// The lookup may itself change the last error, so it is put back at the end and a caller can
	// still read it.
	const DWORD Saved = GetLastError();
	// Remains the answer when the system has no text for Code.
	Buffer[0] = 0;
	if (Win32UseWide())
		MessageWide(Code, Buffer, Size);
	else
		MessageAnsi(Code, Buffer, Size);
	// "Access is denied.\r\n" becomes "Access is denied."; a message of several lines keeps its
	// first.
	CutAt(Buffer, '\r');
	CutAt(Buffer, '\n');
	SetLastError(Saved);
}
