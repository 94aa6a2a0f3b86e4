// Folders and the current folder on POSIX, with Windows error numbers.
#include "PosixInternal.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

int PlatRealCreateDirectory(const char16_t* Path)
{
	const FPosixPath Native(Path);
	if (!Native.Ok())
		return 0;
	if (mkdir(Native.Get(), 0777) != 0)
		return PosixFailErrno(errno, Native.Get());
	return 1;
}

int PlatRealRemoveDirectory(const char16_t* Path)
{
	const FPosixPath Native(Path);
	if (!Native.Ok())
		return 0;
	if (rmdir(Native.Get()) == 0)
		return 1;
	const int Err = errno;
	switch (Err)
	{
	case ENOTEMPTY:
	case EEXIST: // some systems report a non-empty folder this way
		return PosixFail(PLAT_ERROR_DIR_NOT_EMPTY);
	case ENOTDIR:
	{
		// A file named as the folder, or a file on the way to it.
		struct stat Info;
		if (lstat(Native.Get(), &Info) == 0 && !S_ISDIR(Info.st_mode))
			return PosixFail(POSIX_ERROR_DIRECTORY);
		return PosixFail(PLAT_ERROR_PATH_NOT_FOUND);
	}
	default:
		return PosixFailErrno(Err, Native.Get());
	}
}

int PlatRealSetCurrentDirectory(const char16_t* Path)
{
	const FPosixPath Native(Path);
	if (!Native.Ok())
		return 0;
	if (chdir(Native.Get()) != 0)
		return PosixFailErrno(errno, Native.Get());
	return 1;
}

uint32_t PlatRealGetCurrentDirectory(char16_t* Buffer, uint32_t Size)
{
	if (!Buffer || Size == 0)
		return PosixFail(PLAT_ERROR_INVALID_PARAMETER);
	Buffer[0] = 0;
	char* Current = getcwd(nullptr, 0);
	if (!Current)
		return PosixFailErrno(errno, nullptr);
	uint32_t Length = 0;
	if (PlatUtf8WideLength(Current) >= Size)
		PosixFail(PLAT_ERROR_FILENAME_EXCED_RANGE);
	else
		Length = static_cast<uint32_t>(PlatUtf8ToWide(Current, Buffer, Size));
	free(Current);
	return Length;
}
