// Open files on POSIX. A handle is the descriptor plus one, so that null
// stays "no file". Share modes have no POSIX counterpart and are not
// enforced; a file without the owner's write bit counts as read-only and
// is refused for writing, as Windows refuses a read-only file.
#include "PosixInternal.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int PosixFileDescriptor(FPlatFile File)
{
	return File ? static_cast<int>(reinterpret_cast<intptr_t>(File) - 1) : -1;
}

FPlatFile PosixFileHandle(int Descriptor)
{
	return reinterpret_cast<FPlatFile>(static_cast<intptr_t>(Descriptor) + 1);
}

void PosixEndNonBlocking(int Descriptor)
{
	fcntl(Descriptor, F_SETFL, fcntl(Descriptor, F_GETFL) & ~O_NONBLOCK);
}

namespace
{
	// O_NONBLOCK keeps the open from hanging on a FIFO; later reads and
	// writes block as usual.
	int OpenFile(const char* Path, int Flags)
	{
		int Fd;
		do
			Fd = open(Path, Flags | O_CLOEXEC | O_NONBLOCK, 0666);
		while (Fd < 0 && errno == EINTR);
		if (Fd >= 0)
			PosixEndNonBlocking(Fd);
		return Fd;
	}

	FPlatFile FailClosing(int Fd, uint32_t Code)
	{
		close(Fd);
		PosixFail(Code);
		return nullptr;
	}

	// Opens an existing file for writing, refusing read-only ones.
	// Returns -2 when the file does not exist.
	int OpenExistingForWrite(const char* Path, bool Truncate)
	{
		const int Fd = OpenFile(Path, O_WRONLY);
		if (Fd < 0)
		{
			if (errno == ENOENT)
				return -2;
			PosixFailErrno(errno, Path);
			return -1;
		}
		struct stat Info;
		if (fstat(Fd, &Info) != 0)
		{
			PosixFailErrno(errno, Path);
			close(Fd);
			return -1;
		}
		if (!(Info.st_mode & S_IWUSR))
		{
			FailClosing(Fd, PLAT_ERROR_ACCESS_DENIED);
			return -1;
		}
		if (Truncate && S_ISREG(Info.st_mode) && ftruncate(Fd, 0) != 0)
		{
			PosixFailErrno(errno, Path);
			close(Fd);
			return -1;
		}
		return Fd;
	}
}

FPlatFile PlatRealOpenRead(const char16_t* Path)
{
	const FPosixPath Native(Path);
	if (!Native.Ok())
		return nullptr;
	const int Fd = OpenFile(Native.Get(), O_RDONLY);
	if (Fd < 0)
	{
		PosixFailErrno(errno, Native.Get());
		return nullptr;
	}
	struct stat Info;
	if (fstat(Fd, &Info) != 0)
		return FailClosing(Fd, PosixErrorFromErrno(errno, nullptr));
	if (S_ISDIR(Info.st_mode))
		return FailClosing(Fd, PLAT_ERROR_ACCESS_DENIED);
	return PosixFileHandle(Fd);
}

// POSIX files are never locked against readers, so AllowRead has nothing to do.
FPlatFile PlatRealOpenWrite(const char16_t* Path, EPlatCreate Mode, int /*AllowRead*/)
{
	const FPosixPath Native(Path);
	if (!Native.Ok())
		return nullptr;
	if (Mode != PLAT_CREATE_ALWAYS && Mode != PLAT_CREATE_NEW && Mode != PLAT_OPEN_ALWAYS)
	{
		PosixFail(PLAT_ERROR_INVALID_PARAMETER);
		return nullptr;
	}

	// Creating with O_EXCL tells a new file from an existing one, whose
	// read-only state is checked before anything is truncated.
	for (int Attempt = 0; Attempt < 8; Attempt++)
	{
		if (Mode != PLAT_CREATE_NEW)
		{
			const int Fd = OpenExistingForWrite(Native.Get(), Mode == PLAT_CREATE_ALWAYS);
			if (Fd >= 0)
				return PosixFileHandle(Fd);
			if (Fd == -1)
				return nullptr;
		}
		const int Fd = OpenFile(Native.Get(), O_WRONLY | O_CREAT | O_EXCL);
		if (Fd >= 0)
			return PosixFileHandle(Fd);
		if (errno != EEXIST)
		{
			PosixFailErrno(errno, Native.Get());
			return nullptr;
		}
		if (Mode == PLAT_CREATE_NEW)
		{
			PosixFail(PLAT_ERROR_FILE_EXISTS);
			return nullptr;
		}
		// Created by someone else in between: open it as an existing file.
	}
	PosixFail(PLAT_ERROR_SHARING_VIOLATION);
	return nullptr;
}

// O_NOFOLLOW refuses a link at the end of the path (ELOOP); a link, like a
// folder, is access denied as it is where a file is opened in a folder.
FPlatFile PlatRealOpenExisting(const char16_t* Path)
{
	const FPosixPath Native(Path);
	if (!Native.Ok())
		return nullptr;
	const int Fd = OpenFile(Native.Get(), O_RDWR | O_NOFOLLOW | O_NOCTTY);
	if (Fd < 0)
	{
		if (errno == ELOOP || errno == EISDIR)
			PosixFail(PLAT_ERROR_ACCESS_DENIED);
		else
			PosixFailErrno(errno, Native.Get());
		return nullptr;
	}
	struct stat Info;
	if (fstat(Fd, &Info) != 0)
		return FailClosing(Fd, PosixErrorFromErrno(errno, nullptr));
	if (!(Info.st_mode & S_IWUSR))
		return FailClosing(Fd, PLAT_ERROR_ACCESS_DENIED);
	return PosixFileHandle(Fd);
}

namespace
{
	// Moves Count bytes through Io (read or write) in as many calls as it
	// takes; a read that reaches the end of the file stops early.
	template <typename TBuffer, typename TIo>
	int Transfer(FPlatFile File, TBuffer* Data, int32_t Count, int32_t* Done, TIo Io)
	{
		if (Done)
			*Done = 0;
		const int Fd = PosixFileDescriptor(File);
		if (Fd < 0)
			return PosixFail(PLAT_ERROR_INVALID_HANDLE);
		if (Count < 0 || (!Data && Count > 0))
			return PosixFail(PLAT_ERROR_INVALID_PARAMETER);
		int32_t Total = 0;
		int Result = 1;
		while (Total < Count)
		{
			const ssize_t Moved = Io(Fd, Data + Total, static_cast<size_t>(Count - Total));
			if (Moved < 0 && errno == EINTR)
				continue;
			if (Moved < 0)
			{
				Result = PosixFailErrno(errno, nullptr);
				break;
			}
			if (Moved == 0)
				break; // end of file: a short read, not a failure
			Total += static_cast<int32_t>(Moved);
		}
		if (Done)
			*Done = Total;
		return Result;
	}
}

int PlatRealRead(FPlatFile File, void* Data, int32_t Count, int32_t* Done)
{
	return Transfer(File, static_cast<char*>(Data), Count, Done, read);
}

int PlatRealWrite(FPlatFile File, const void* Data, int32_t Count, int32_t* Done)
{
	return Transfer(File, static_cast<const char*>(Data), Count, Done, write);
}

int PlatRealSeek(FPlatFile File, int32_t Pos)
{
	const int Fd = PosixFileDescriptor(File);
	if (Fd < 0)
		return PosixFail(PLAT_ERROR_INVALID_HANDLE);
	if (Pos < 0)
		return PosixFail(PLAT_ERROR_INVALID_PARAMETER);
	if (lseek(Fd, Pos, SEEK_SET) < 0)
		return PosixFailErrno(errno, nullptr);
	return 1;
}

int64_t PlatRealSeekEnd(FPlatFile File)
{
	const int Fd = PosixFileDescriptor(File);
	if (Fd < 0)
	{
		PosixFail(PLAT_ERROR_INVALID_HANDLE);
		return -1;
	}
	const off_t End = lseek(Fd, 0, SEEK_END);
	if (End < 0)
	{
		PosixFailErrno(errno, nullptr);
		return -1;
	}
	return End;
}

int PlatRealSetEndOfFile(FPlatFile File)
{
	const int Fd = PosixFileDescriptor(File);
	if (Fd < 0)
		return PosixFail(PLAT_ERROR_INVALID_HANDLE);
	const off_t At = lseek(Fd, 0, SEEK_CUR);
	if (At < 0)
		return PosixFailErrno(errno, nullptr);
	int Result;
	do
		Result = ftruncate(Fd, At);
	while (Result != 0 && errno == EINTR);
	return Result == 0 ? 1 : PosixFailErrno(errno, nullptr);
}

int64_t PlatRealFileSize(FPlatFile File)
{
	const int Fd = PosixFileDescriptor(File);
	if (Fd < 0)
	{
		PosixFail(PLAT_ERROR_INVALID_HANDLE);
		return -1;
	}
	struct stat Info;
	if (fstat(Fd, &Info) != 0)
	{
		PosixFailErrno(errno, nullptr);
		return -1;
	}
	return Info.st_size;
}

int PlatRealFlushFile(FPlatFile File)
{
	const int Fd = PosixFileDescriptor(File);
	if (Fd < 0)
		return PosixFail(PLAT_ERROR_INVALID_HANDLE);
	int Result;
	do
		Result = fsync(Fd);
	while (Result != 0 && errno == EINTR);
	return Result == 0 ? 1 : PosixFailErrno(errno, nullptr);
}

int PlatRealWriteBack(FPlatFile File, int64_t Offset, int64_t Length)
{
	const int Fd = PosixFileDescriptor(File);
	if (Fd < 0 || Offset < 0 || Length < 0)
		return PosixFail(Fd < 0 ? PLAT_ERROR_INVALID_HANDLE : PLAT_ERROR_INVALID_PARAMETER);
#if defined(__linux__)
	// The new range is started; what lies before it is waited for, which
	// was started by the calls before.
	int Result = sync_file_range(Fd, Offset, Length, SYNC_FILE_RANGE_WRITE);
	if (Result == 0 && Offset > 0)
		Result = sync_file_range(Fd, 0, Offset, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
	if (Result == 0)
		return 1;
	// A file system that starts no range has its data written at once.
	if (errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != ESPIPE)
		return PosixFailErrno(errno, nullptr);
#endif
	return PlatRealFlushFile(File);
}

int PlatRealCopyFileTime(FPlatFile From, FPlatFile To)
{
	const int In = PosixFileDescriptor(From);
	const int Out = PosixFileDescriptor(To);
	if (In < 0 || Out < 0)
		return PosixFail(PLAT_ERROR_INVALID_HANDLE);
	struct stat Info;
	if (fstat(In, &Info) != 0)
		return PosixFailErrno(errno, nullptr);
	// The access time is left as the system keeps it.
	struct timespec Times[2];
	Times[0].tv_sec = 0;
	Times[0].tv_nsec = UTIME_OMIT;
#if defined(__APPLE__)
	Times[1] = Info.st_mtimespec;
#else
	Times[1] = Info.st_mtim;
#endif
	return futimens(Out, Times) == 0 ? 1 : PosixFailErrno(errno, nullptr);
}

int PlatRealClose(FPlatFile File)
{
	const int Fd = PosixFileDescriptor(File);
	if (Fd < 0)
		return PosixFail(PLAT_ERROR_INVALID_HANDLE);
	// The descriptor is gone even when close reports an error, so it is
	// never retried.
	if (close(Fd) != 0 && errno != EINTR)
		return PosixFailErrno(errno, nullptr);
	return 1;
}

int PosixCopyContent(int In, int Out)
{
	char Buffer[65536];
	for (;;)
	{
		const ssize_t Got = read(In, Buffer, sizeof(Buffer));
		if (Got < 0)
		{
			if (errno == EINTR)
				continue;
			return errno;
		}
		if (Got == 0)
			return 0;
		for (ssize_t Done = 0; Done < Got;)
		{
			const ssize_t Put = write(Out, Buffer + Done, static_cast<size_t>(Got - Done));
			if (Put < 0)
			{
				if (errno == EINTR)
					continue;
				return errno;
			}
			Done += Put;
		}
	}
}
