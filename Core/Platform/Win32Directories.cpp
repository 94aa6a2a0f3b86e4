// Folders and the current folder on Windows.
#include "Win32Internal.h"

#include <cstdlib>

// Creating, removing and entering a folder each hand Win32PathCall a wide and an ANSI form of one
// system call, both answering 1 or 0. Reading the current folder chooses between two helpers by
// Win32UseWide instead. Each helper returns the length without the terminator, or 0 with an empty
// buffer.
int PlatRealCreateDirectory(const char16_t* Path)
{
	return Win32PathCall(
		Path, 0,
		[](const wchar_t* Wide) { return CreateDirectoryW(Wide, nullptr) ? 1 : 0; },
		[](const char* Ansi) { return CreateDirectoryA(Ansi, nullptr) ? 1 : 0; });
}

int PlatRealRemoveDirectory(const char16_t* Path)
{
	return Win32PathCall(
		Path, 0,
		[](const wchar_t* Wide) { return RemoveDirectoryW(Wide) ? 1 : 0; },
		[](const char* Ansi) { return RemoveDirectoryA(Ansi) ? 1 : 0; });
}

int PlatRealSetCurrentDirectory(const char16_t* Path)
{
	return Win32PathCall(
		Path, 0,
		[](const wchar_t* Wide) { return SetCurrentDirectoryW(Wide) ? 1 : 0; },
		[](const char* Ansi) { return SetCurrentDirectoryA(Ansi) ? 1 : 0; });
}

namespace
{
	// The system answers a short buffer with the size it needs and
	// leaves the buffer alone; the layer answers 0 and an empty text.
	uint32_t TooLong(char16_t* Buffer)
	{
		Buffer[0] = 0;
		SetLastError(ERROR_FILENAME_EXCED_RANGE);
		return 0;
	}

	uint32_t CurrentWide(char16_t* Buffer, uint32_t Size)
	{
		const DWORD Length = GetCurrentDirectoryW(Size, Win32Wide(Buffer));
		if (Length == 0)
		{
			Buffer[0] = 0;
			return 0;
		}
		// Success gives the length without the terminator, a short buffer the needed size with it.
		// With Size 4, "C:\" gives 3 and fits, while "C:\a" gives 5 and is refused.
		return Length >= Size ? TooLong(Buffer) : Length;
	}

	uint32_t CurrentAnsi(char16_t* Buffer, uint32_t Size)
	{
		Buffer[0] = 0;
		const DWORD Needed = GetCurrentDirectoryA(0, nullptr);
		if (Needed == 0)
			return 0;
		char* Narrow = static_cast<char*>(malloc(Needed + 1));
		if (!Narrow)
			return Win32Fail(ERROR_NOT_ENOUGH_MEMORY);
		const DWORD Length = GetCurrentDirectoryA(Needed + 1, Narrow);
		uint32_t Result = 0;
		// If another thread entered a longer folder since the size was asked, Length exceeds
		// Needed, Narrow holds no usable text and Result stays 0.
		if (Length > 0 && Length <= Needed)
		{
			// Size counts UTF-16 units, not bytes, and a double-byte character can become one
			// unit, so the converted length decides. The -1 makes Units include the terminator.
			const int Units = MultiByteToWideChar(CP_ACP, 0, Narrow, -1, nullptr, 0);
			if (Units > 0 && static_cast<uint32_t>(Units) <= Size)
			{
				PlatAnsiToWide(Narrow, Buffer, Size);
				Result = static_cast<uint32_t>(Units - 1);
			}
			else if (Units > 0)
				TooLong(Buffer);
		}
		free(Narrow);
		return Result;
	}
}

uint32_t PlatRealGetCurrentDirectory(char16_t* Buffer, uint32_t Size)
{
	if (!Buffer || Size == 0)
		return Win32Fail(ERROR_INVALID_PARAMETER);
	return Win32UseWide() ? CurrentWide(Buffer, Size) : CurrentAnsi(Buffer, Size);
}
