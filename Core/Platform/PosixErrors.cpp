// Win32 error numbers on POSIX: the thread's last error, the mapping from
// errno and the English message texts.
#include "PosixInternal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

namespace
{
	// The two halves of the last error. Every function here that records a failure writes both, so
	// the number and the errno describe the same failure. Being thread-local, one thread's failure
	// does not overwrite another's.
	thread_local uint32_t GPosixLastError = PLAT_ERROR_SUCCESS;
	thread_local int32_t GPosixLastErrno = 0;

	// The errno value that stands for each Win32 number, where one does.
	struct FErrnoFor
	{
		uint32_t Code;
		int Errno;
	};

	// Not the inverse of PosixErrorFromErrno: several numbers share an errno (2 and 3 both give
	// ENOENT), and EROFS maps to 5 there while 19 gives EROFS here. A number without a row, such
	// as PLAT_ERROR_NO_MORE_FILES, has no errno.
	const FErrnoFor GErrnoFor[] = {
		{ PLAT_ERROR_FILE_NOT_FOUND, ENOENT },
		{ PLAT_ERROR_PATH_NOT_FOUND, ENOENT },
		{ POSIX_ERROR_TOO_MANY_OPEN_FILES, EMFILE },
		{ PLAT_ERROR_ACCESS_DENIED, EACCES },
		{ PLAT_ERROR_INVALID_HANDLE, EBADF },
		{ PLAT_ERROR_NOT_ENOUGH_MEMORY, ENOMEM },
		{ PLAT_ERROR_NOT_SAME_DEVICE, EXDEV },
		{ PLAT_ERROR_WRITE_PROTECT, EROFS },
		{ PLAT_ERROR_SHARING_VIOLATION, EBUSY },
		{ POSIX_ERROR_NOT_SUPPORTED, ENOTSUP },
		{ PLAT_ERROR_FILE_EXISTS, EEXIST },
		{ PLAT_ERROR_INVALID_PARAMETER, EINVAL },
		{ PLAT_ERROR_DISK_FULL, ENOSPC },
		{ PLAT_ERROR_INVALID_NAME, EINVAL },
		{ PLAT_ERROR_DIR_NOT_EMPTY, ENOTEMPTY },
		{ PLAT_ERROR_ALREADY_EXISTS, EEXIST },
		{ PLAT_ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG },
		{ PLAT_ERROR_FILE_TOO_LARGE, EFBIG },
		{ POSIX_ERROR_DIRECTORY, ENOTDIR },
		{ PLAT_ERROR_OPERATION_ABORTED, ECANCELED },
		{ POSIX_ERROR_IO_DEVICE, EIO },
	};

	// strerror_r comes in two forms: the GNU one returns the text, the
	// POSIX one fills the buffer and returns 0. Inline, so that only the
	// form of this C library is compiled into the program.
	[[maybe_unused]] inline const char* ErrnoText(int Result, const char* Buffer) { return Result == 0 ? Buffer : ""; }
	// Overload resolution on the return type of strerror_r picks the form. The GNU function may
	// return a string of its own and leave the buffer untouched, so the buffer is ignored here.
	[[maybe_unused]] inline const char* ErrnoText(const char* Result, const char*) { return Result ? Result : ""; }

	struct FErrorText
	{
		uint32_t Code;
		const char* Text;
	};

	const FErrorText GErrorTexts[] = {
		{ PLAT_ERROR_SUCCESS, "The operation completed successfully." },
		{ POSIX_ERROR_INVALID_FUNCTION, "Incorrect function." },
		{ PLAT_ERROR_FILE_NOT_FOUND, "The system cannot find the file specified." },
		{ PLAT_ERROR_PATH_NOT_FOUND, "The system cannot find the path specified." },
		{ POSIX_ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file." },
		{ PLAT_ERROR_ACCESS_DENIED, "Access is denied." },
		{ PLAT_ERROR_INVALID_HANDLE, "The handle is invalid." },
		{ PLAT_ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command." },
		{ PLAT_ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive." },
		{ PLAT_ERROR_NO_MORE_FILES, "There are no more files." },
		{ PLAT_ERROR_WRITE_PROTECT, "The media is write protected." },
		{ PLAT_ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process." },
		{ PLAT_ERROR_HANDLE_EOF, "Reached the end of the file." },
		{ POSIX_ERROR_NOT_SUPPORTED, "The request is not supported." },
		{ PLAT_ERROR_FILE_EXISTS, "The file exists." },
		{ PLAT_ERROR_INVALID_PARAMETER, "The parameter is incorrect." },
		{ PLAT_ERROR_DISK_FULL, "There is not enough space on the disk." },
		{ PLAT_ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect." },
		{ PLAT_ERROR_DIR_NOT_EMPTY, "The directory is not empty." },
		{ PLAT_ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists." },
		{ PLAT_ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long." },
		{ PLAT_ERROR_FILE_TOO_LARGE, "The file size exceeds the limit allowed and cannot be saved." },
		{ POSIX_ERROR_DIRECTORY, "The directory name is invalid." },
		{ POSIX_ERROR_IO_DEVICE, "The request could not be performed because of an I/O device error." },
	};

	// Whether the folder that holds the last component of Path exists.
	bool ParentIsFolder(const char* Path)
	{
		// Trailing slashes go first, then the last name, then the slashes before it. "/a/b/"
		// shrinks from 5 to 4, 3 and 2 characters, leaving "/a"; "/b" stops at 1, which keeps the
		// root "/".
		size_t End = strlen(Path);
		while (End > 1 && Path[End - 1] == '/')
			End--;
		while (End > 0 && Path[End - 1] != '/')
			End--;
		if (End == 0)
			return true; // relative name: the current folder
		while (End > 1 && Path[End - 1] == '/')
			End--;

		// The stack buffer serves parents of up to 511 characters, leaving room for the NUL; only
		// a longer one is allocated, and so only that one is freed below. If the allocation fails,
		// the answer is "no folder".
		char Small[512];
		char* Parent = End < sizeof(Small) ? Small : static_cast<char*>(malloc(End + 1));
		if (!Parent)
			return false;
		memcpy(Parent, Path, End);
		Parent[End] = 0;
		struct stat Info;
		// stat follows links, so a link to a folder counts as a folder.
		const bool Result = stat(Parent, &Info) == 0 && S_ISDIR(Info.st_mode);
		if (Parent != Small)
			free(Parent);
		return Result;
	}
}

// Path is used only for ENOENT, which POSIX reports both for a missing file and for a missing
// folder on the way. A null or empty Path gives PLAT_ERROR_PATH_NOT_FOUND.
uint32_t PosixErrorFromErrno(int Err, const char* Path)
{
	switch (Err)
	{
	case 0: return PLAT_ERROR_SUCCESS;
	case ENOENT:
		return Path && *Path && ParentIsFolder(Path) ? PLAT_ERROR_FILE_NOT_FOUND : PLAT_ERROR_PATH_NOT_FOUND;
	case ENOTDIR: return PLAT_ERROR_PATH_NOT_FOUND;
	case EACCES:
	case EPERM:
	case EROFS:
	case EISDIR:
	case ENXIO:
		return PLAT_ERROR_ACCESS_DENIED;
	case EEXIST: return PLAT_ERROR_ALREADY_EXISTS;
	case ENOTEMPTY: return PLAT_ERROR_DIR_NOT_EMPTY;
	case ENOSPC:
	case EDQUOT:
	case EFBIG:
		return PLAT_ERROR_DISK_FULL;
	case ENAMETOOLONG: return PLAT_ERROR_FILENAME_EXCED_RANGE;
	case EBADF: return PLAT_ERROR_INVALID_HANDLE;
	case ENOMEM: return PLAT_ERROR_NOT_ENOUGH_MEMORY;
	case EXDEV: return PLAT_ERROR_NOT_SAME_DEVICE;
	case EINVAL:
	case EOVERFLOW:
		return PLAT_ERROR_INVALID_PARAMETER;
	case ELOOP: return PLAT_ERROR_INVALID_NAME;
	case EBUSY:
	case ETXTBSY:
		return PLAT_ERROR_SHARING_VIOLATION;
	case EMFILE:
	case ENFILE:
		return POSIX_ERROR_TOO_MANY_OPEN_FILES;
	case EIO: return POSIX_ERROR_IO_DEVICE;
	case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
	// Where both names have the same value, a second case label would not compile.
	case EOPNOTSUPP:
#endif
		return POSIX_ERROR_NOT_SUPPORTED;
	default: return POSIX_ERROR_INVALID_FUNCTION;
	}
}

// Keeps the errno itself beside its number: EROFS is stored as 5 with EROFS, so the text shown
// still speaks of a read-only file system. Err is a copy, so the stat made while mapping ENOENT
// cannot change what is stored. The 0 lets callers fail in one return statement.
int PosixFailErrno(int Err, const char* Path)
{
	GPosixLastError = PosixErrorFromErrno(Err, Path);
	GPosixLastErrno = Err;
	return 0;
}

// For failures decided by number alone; the errno comes from GErrnoFor, so 5 is stored with
// EACCES.
int PosixFail(uint32_t Code)
{
	PlatSetLastError(Code);
	return 0;
}

uint32_t PlatGetLastError()
{
	return GPosixLastError;
}

void PlatSetLastError(uint32_t Code)
{
	GPosixLastError = Code;
	GPosixLastErrno = PlatSystemErrorFor(Code);
}

FPlatError PlatGetLastErrorPair()
{
	return { GPosixLastError, GPosixLastErrno };
}

// Restores both halves as saved. Going through PlatSetLastError instead would derive the errno
// anew and turn a saved 5 with EROFS into 5 with EACCES.
void PlatSetLastErrorPair(FPlatError Error)
{
	GPosixLastError = Error.Code;
	GPosixLastErrno = Error.System;
}

int32_t PlatSystemErrorFor(uint32_t Code)
{
	for (const FErrnoFor& Entry : GErrnoFor)
		if (Entry.Code == Code)
			return Entry.Errno;
	return 0;
}

void PlatErrorText(uint32_t Code, char16_t* Buffer, uint32_t Size)
{
	if (!Buffer || Size == 0)
		return;
	// Stays empty for a number without a row, such as PLAT_ERROR_OPERATION_ABORTED.
	const char* Text = "";
	for (const FErrorText& Entry : GErrorTexts)
		if (Entry.Code == Code)
			Text = Entry.Text;
	PlatUtf8ToWide(Text, Buffer, Size);
}

void PlatSystemErrorText(FPlatError Error, char16_t* Buffer, uint32_t Size)
{
	if (!Buffer || Size == 0)
		return;
	// No errno goes with this failure, as with PLAT_ERROR_HANDLE_EOF, so the Win32 text is the
	// only one to give.
	if (Error.System == 0)
	{
		PlatErrorText(Error.Code, Buffer, Size);
		return;
	}
	char Text[256] = "";
	PlatUtf8ToWide(ErrnoText(strerror_r(Error.System, Text, sizeof(Text)), Text), Buffer, Size);
}
