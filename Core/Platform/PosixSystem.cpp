// System information on POSIX: names, page size and processors, memory
// totals, and the local date and time texts.
#include "PosixInternal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
	// Ends both name queries: 1 with the text in Buffer, or 0 with the last error set. A null or
	// empty Name still leaves an empty text in a usable Buffer, and a name too long for Size is
	// cut but counts as success.
	int NameInto(const char* Name, char16_t* Buffer, uint32_t Size)
	{
		if (!Buffer || Size == 0)
			return PosixFail(PLAT_ERROR_INVALID_PARAMETER);
		Buffer[0] = 0;
		if (!Name || !*Name)
			return PosixFail(PLAT_ERROR_FILE_NOT_FOUND);
		PlatUtf8ToWide(Name, Buffer, Size);
		return 1;
	}

	// The "SwapTotal:" line of /proc/meminfo in bytes; 0 when unknown.
	uint64_t SwapTotal()
	{
		uint64_t Kilobytes = 0;
		// The line counts units of 1024 bytes, so 2048 there gives 2097152.
		return PosixReadProcNumber("/proc/meminfo", "SwapTotal:", &Kilobytes) ? Kilobytes * 1024 : 0;
	}

	// The user part of the address space: the address-space limit when one
	// is set, else what the architecture gives a process.
	uint64_t VirtualTotal()
	{
		struct rlimit Limit;
		if (getrlimit(RLIMIT_AS, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY)
			return Limit.rlim_cur;
#if defined(__x86_64__)
		return uint64_t(1) << 47; // 128 TiB with 4-level paging
#elif defined(__aarch64__)
		return uint64_t(1) << 48;
#else
		// The cast comes before the shift because 3 GiB (3221225472) does not fit a 32-bit int.
		return sizeof(void*) == 8 ? uint64_t(1) << 47 : uint64_t(3) << 30;
#endif
	}

	void LocalTimeText(const char* Format, char16_t* Buffer, uint32_t Size)
	{
		if (!Buffer || Size == 0)
			return;
		const time_t Now = time(nullptr);
		struct tm Local;
		char Text[32] = "";
		// If the conversion fails, Text is still empty and the caller gets an empty text instead
		// of stale buffer content.
		if (localtime_r(&Now, &Local))
			strftime(Text, sizeof(Text), Format, &Local);
		PlatUtf8ToWide(Text, Buffer, Size);
	}
}

// Finds the first occurrence of Key anywhere in the text, so Key needs its colon to stay clear of
// longer names. strtoull skips the blanks after it and stops at the unit. Value is written only on
// success.
bool PosixReadProcNumber(const char* File, const char* Key, uint64_t* Value)
{
	const int Fd = open(File, O_RDONLY | O_CLOEXEC);
	if (Fd < 0)
		return false;
	char Text[8192];
	// A single read takes at most 8191 bytes, which leaves room for the NUL that strstr needs; a
	// key further on is not found.
	const ssize_t Got = read(Fd, Text, sizeof(Text) - 1);
	close(Fd);
	if (Got <= 0)
		return false;
	Text[Got] = 0;
	const char* Line = strstr(Text, Key);
	if (!Line)
		return false;
	*Value = strtoull(Line + strlen(Key), nullptr, 10);
	return true;
}

int PlatIsWindowsXPOrLater()
{
	return 1;
}

int PlatComputerName(char16_t* Buffer, uint32_t Size)
{
	char Name[256] = "";
	if (gethostname(Name, sizeof(Name) - 1) != 0)
		Name[0] = 0;
	// A host name that was cut may come back without its NUL.
	Name[sizeof(Name) - 1] = 0;
	return NameInto(Name, Buffer, Size);
}

int PlatUserName(char16_t* Buffer, uint32_t Size)
{
	struct passwd Entry;
	struct passwd* Found = nullptr;
	char Strings[4096];
	// Found points to Entry, whose texts lie in Strings, so the name must be converted before this
	// function returns. Without an entry or a name in it, the environment decides.
	if (getpwuid_r(geteuid(), &Entry, Strings, sizeof(Strings), &Found) == 0 && Found && Found->pw_name
		&& *Found->pw_name)
		return NameInto(Found->pw_name, Buffer, Size);
	const char* Name = getenv("USER");
	if (!Name || !*Name)
		Name = getenv("LOGNAME");
	return NameInto(Name, Buffer, Size);
}

void PlatSystemInfo(uint32_t* PageSize, uint32_t* Processors)
{
	const long Page = sysconf(_SC_PAGESIZE);
	const long Online = sysconf(_SC_NPROCESSORS_ONLN);
	// sysconf gives -1 for a value it cannot tell, hence the fallbacks of 4096 bytes and one
	// processor.
	if (PageSize)
		*PageSize = Page > 0 ? static_cast<uint32_t>(Page) : 4096;
	if (Processors)
		*Processors = Online > 0 ? static_cast<uint32_t>(Online) : 1;
}

void PlatMemoryStatus(uint64_t* Phys, uint64_t* PageFile, uint64_t* Virtual)
{
	if (Phys)
	{
		// Both factors are widened before multiplying: 1572864 pages of 4096 bytes are 6 GiB, too
		// much for a 32-bit long.
		const long Pages = sysconf(_SC_PHYS_PAGES);
		const long Page = sysconf(_SC_PAGESIZE);
		*Phys = Pages > 0 && Page > 0 ? static_cast<uint64_t>(Pages) * static_cast<uint64_t>(Page) : 0;
	}
	if (PageFile)
		*PageFile = SwapTotal();
	if (Virtual)
		*Virtual = VirtualTotal();
}

void PlatDateText(char16_t* Buffer, uint32_t Size)
{
	LocalTimeText("%m/%d/%y", Buffer, Size);
}

void PlatTimeText(char16_t* Buffer, uint32_t Size)
{
	LocalTimeText("%H:%M:%S", Buffer, Size);
}
