// 8-bit text through the ANSI code page, and the 8-bit form of paths.
#include "Win32Internal.h"

#include <cstdlib>
#include <cstring>

namespace
{
	// Bytes of the 8-bit form of Text with its NUL; 0 when the system
	// cannot convert it.
	int AnsiSize(const wchar_t* Text)
	{
		return WideCharToMultiByte(CP_ACP, 0, Text, -1, nullptr, 0, nullptr, nullptr);
	}

	// The system refuses a buffer that is too small instead of cutting,
	// so a text that does not fit is converted one character at a time
	// until the next one would not fit whole.
	void NarrowCut(const char16_t* Text, char* Buffer, uint32_t Size)
	{
		uint32_t Out = 0;
		for (const char16_t* p = Text; *p;)
		{
			const int Units = PlatIsHighSurrogate(p[0]) && PlatIsLowSurrogate(p[1]) ? 2 : 1;
			char Bytes[16];
			const int Count = WideCharToMultiByte(CP_ACP, 0, Win32Wide(p), Units, Bytes, sizeof(Bytes), nullptr, nullptr);
			if (Count <= 0 || Out + static_cast<uint32_t>(Count) > Size - 1)
				break;
			memcpy(Buffer + Out, Bytes, static_cast<size_t>(Count));
			Out += static_cast<uint32_t>(Count);
			p += Units;
		}
		Buffer[Out] = 0;
	}
}

void Win32CopyWide(char16_t* Dest, uint32_t Size, const char16_t* Src)
{
	if (!Dest || Size == 0)
		return;
	const size_t Length = PlatWideLength(Src);
	size_t Count = Length < Size - 1 ? Length : Size - 1;
	if (Count < Length && Count > 0 && PlatIsHighSurrogate(Src[Count - 1]) && PlatIsLowSurrogate(Src[Count]))
		Count--;
	memmove(Dest, Src, Count * sizeof(char16_t));
	Dest[Count] = 0;
}

void PlatAnsiToWide(const char* Text, char16_t* Buffer, uint32_t Size)
{
	if (!Buffer || Size == 0)
		return;
	if (!Text)
		Text = "";
	const int Units = MultiByteToWideChar(CP_ACP, 0, Text, -1, nullptr, 0);
	if (Units <= 0)
	{
		Buffer[0] = 0;
		return;
	}
	if (static_cast<uint32_t>(Units) <= Size)
	{
		if (MultiByteToWideChar(CP_ACP, 0, Text, -1, Win32Wide(Buffer), static_cast<int>(Size)) <= 0)
			Buffer[0] = 0;
		return;
	}
	char16_t* Whole = static_cast<char16_t*>(malloc(static_cast<size_t>(Units) * sizeof(char16_t)));
	if (!Whole)
	{
		Buffer[0] = 0;
		return;
	}
	if (MultiByteToWideChar(CP_ACP, 0, Text, -1, Win32Wide(Whole), Units) > 0)
		Win32CopyWide(Buffer, Size, Whole);
	else
		Buffer[0] = 0;
	free(Whole);
}

void PlatWideToAnsi(const char16_t* Text, char* Buffer, uint32_t Size)
{
	if (!Buffer || Size == 0)
		return;
	if (!Text)
		Text = u"";
	const int Bytes = AnsiSize(Win32Wide(Text));
	if (Bytes > 0 && static_cast<uint32_t>(Bytes) <= Size)
	{
		if (WideCharToMultiByte(CP_ACP, 0, Win32Wide(Text), -1, Buffer, static_cast<int>(Size), nullptr, nullptr) <= 0)
			Buffer[0] = 0;
		return;
	}
	NarrowCut(Text, Buffer, Size);
}

uint32_t PlatWideToAnsiSize(const char16_t* Text)
{
	const int Bytes = AnsiSize(Win32Wide(Text ? Text : u""));
	return Bytes > 0 ? static_cast<uint32_t>(Bytes) : 1;
}

uint32_t PlatAnsiToWideSize(const char* Text)
{
	const int Units = MultiByteToWideChar(CP_ACP, 0, Text ? Text : "", -1, nullptr, 0);
	return Units > 0 ? static_cast<uint32_t>(Units) : 1;
}

// ---------------------------------------------------------------------------

FWin32AnsiText::FWin32AnsiText(const char16_t* Path)
{
	if (!Path)
	{
		SetLastError(ERROR_INVALID_PARAMETER);
		return;
	}
	const int Size = AnsiSize(Win32Wide(Path));
	if (Size <= 0)
		return; // the system set the error
	char* Buffer = static_cast<size_t>(Size) <= sizeof(Inline) ? Inline : static_cast<char*>(malloc(static_cast<size_t>(Size)));
	if (!Buffer)
	{
		SetLastError(ERROR_NOT_ENOUGH_MEMORY);
		return;
	}
	// A character the code page lacks would turn the path into another
	// one (its default character), so such a path is refused instead.
	BOOL UsedDefault = FALSE;
	if (WideCharToMultiByte(CP_ACP, 0, Win32Wide(Path), -1, Buffer, Size, nullptr, &UsedDefault) <= 0 || UsedDefault)
	{
		if (UsedDefault)
			SetLastError(ERROR_INVALID_NAME);
		if (Buffer != Inline)
			free(Buffer);
		return;
	}
	Text = Buffer;
}

FWin32AnsiText::~FWin32AnsiText()
{
	if (Text && Text != Inline)
		free(Text);
}
