// System information on Windows: the version test, names, page size and
// processors, memory totals, and the run-time's date and time texts.
#include "Win32Internal.h"

#include <ctime>
#include <wchar.h>

namespace
{
	// Asks for a name in the 16-bit or the 8-bit form; Wide and Ansi take
	// a buffer and its size in characters (with the NUL) and update it.
	template <typename TWide, typename TAnsi>
	int SystemName(char16_t* Buffer, uint32_t Size, TWide Wide, TAnsi Ansi)
	{
		if (!Buffer || Size == 0)
			return Win32Fail(ERROR_INVALID_PARAMETER);
		// Emptied first, so a failed system call leaves an empty text rather than old contents;
		// its last error is kept for the caller.
		Buffer[0] = 0;
		if (Win32UseWide())
		{
			// The name is fetched whole (up to 256 characters and the NUL) and cut to Size
			// afterwards, because the system calls fail on a short buffer instead of cutting.
			wchar_t Name[257] = L"";
			DWORD Length = 257;
			if (!Wide(Name, &Length))
				return 0;
			Win32CopyWide(Buffer, Size, Name);
		}
		else
		{
			char Name[257] = "";
			DWORD Length = 257;
			if (!Ansi(Name, &Length))
				return 0;
			PlatAnsiToWide(Name, Buffer, Size);
		}
		// An empty result counts as a failure; that includes Size 1, where only the NUL fits.
		return Buffer[0] ? 1 : Win32Fail(ERROR_FILE_NOT_FOUND);
	}
}

// The three fields are compared in order, the next one only when the previous is equal: 6.0 passes
// on its major number although 0 is below 1, while 5.0 fails on the minor.
int PlatIsWindowsXPOrLater()
{
	OSVERSIONINFOEXW Version = {};
	Version.dwOSVersionInfoSize = sizeof(Version);
	Version.dwMajorVersion = 5;
	Version.dwMinorVersion = 1;
	Version.wServicePackMajor = 0;
	ULONGLONG Conditions = 0;
	Conditions = VerSetConditionMask(Conditions, VER_MAJORVERSION, VER_GREATER_EQUAL);
	Conditions = VerSetConditionMask(Conditions, VER_MINORVERSION, VER_GREATER_EQUAL);
	Conditions = VerSetConditionMask(Conditions, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
	// A test that does not hold sets the last error too; restoring it keeps the caller's pending
	// error intact.
	const DWORD Saved = GetLastError();
	const BOOL Result =
		VerifyVersionInfoW(&Version, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, Conditions);
	SetLastError(Saved);
	return Result ? 1 : 0;
}

int PlatComputerName(char16_t* Buffer, uint32_t Size)
{
	return SystemName(
		Buffer, Size, [](wchar_t* Name, DWORD* Length) { return GetComputerNameW(Name, Length); },
		[](char* Name, DWORD* Length) { return GetComputerNameA(Name, Length); });
}

int PlatUserName(char16_t* Buffer, uint32_t Size)
{
	return SystemName(
		Buffer, Size, [](wchar_t* Name, DWORD* Length) { return GetUserNameW(Name, Length); },
		[](char* Name, DWORD* Length) { return GetUserNameA(Name, Length); });
}

void PlatSystemInfo(uint32_t* PageSize, uint32_t* Processors)
{
	SYSTEM_INFO Info = {};
	GetSystemInfo(&Info);
	if (PageSize)
		*PageSize = Info.dwPageSize;
	if (Processors)
		*Processors = Info.dwNumberOfProcessors;
}

void PlatMemoryStatus(uint64_t* Phys, uint64_t* PageFile, uint64_t* Virtual)
{
	MEMORYSTATUSEX Status = {};
	Status.dwLength = sizeof(Status);
	// On failure all three totals are reported as 0.
	if (!GlobalMemoryStatusEx(&Status))
		Status = MEMORYSTATUSEX{};
	if (Phys)
		*Phys = Status.ullTotalPhys;
	if (PageFile)
		*PageFile = Status.ullTotalPageFile;
	if (Virtual)
		*Virtual = Status.ullTotalVirtual;
}

// The run-time writes "MM/DD/YY" and "HH:MM:SS" (9 cells with the NUL).
namespace
{
	// Wide or Ansi fills a local text that is then cut to Size: with Size 6, "12/31/99" arrives as
	// "12/31".
	template <typename TWide, typename TAnsi>
	void RuntimeText(char16_t* Buffer, uint32_t Size, TWide Wide, TAnsi Ansi)
	{
		if (!Buffer || Size == 0)
			return;
		if (Win32UseWide())
		{
			wchar_t Text[16] = L"";
			Wide(Text);
			Win32CopyWide(Buffer, Size, Text);
		}
		else
		{
			char Text[16] = "";
			Ansi(Text);
			PlatAnsiToWide(Text, Buffer, Size);
		}
	}
}

void PlatDateText(char16_t* Buffer, uint32_t Size)
{
	RuntimeText(
		Buffer, Size, [](wchar_t* Text) { _wstrdate(Text); }, [](char* Text) { _strdate(Text); });
}

// Date and time are read by separate calls, so a pair taken around midnight may not belong
// together.
void PlatTimeText(char16_t* Buffer, uint32_t Size)
{
	RuntimeText(
		Buffer, Size, [](wchar_t* Text) { _wstrtime(Text); }, [](char* Text) { _strtime(Text); });
}
