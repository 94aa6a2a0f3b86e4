// Attributes, delete, move and copy with Windows rules on POSIX.
// "Read-only" is a missing owner write bit, judged from the mode bits
// rather than access(), so the rules hold for root as well.
#include "PosixInternal.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif

namespace
{
	bool IsReadOnlyMode(mode_t Mode)
	{
		return !(Mode & S_IWUSR);
	}

	// O_NONBLOCK keeps the open from hanging on a FIFO.
	int OpenSource(const char* Path)
	{
		int Fd;
		do
			Fd = open(Path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
		while (Fd < 0 && errno == EINTR);
		if (Fd >= 0)
			PosixEndNonBlocking(Fd);
		return Fd;
	}

	// A copy keeps the source's times, as Windows copies and moves do.
	void CopyTimes(int To, const struct stat& Info)
	{
#if defined(__APPLE__)
		const struct timespec Times[2] = { Info.st_atimespec, Info.st_mtimespec };
#else
		const struct timespec Times[2] = { Info.st_atim, Info.st_mtim };
#endif
		futimens(To, Times);
	}

	// Copies the regular file In (described by Info) into Dest, created
	// with O_EXCL when Exclusive. Read-only destinations are refused and a
	// partly written one is removed. Sets the last error and returns 0 on
	// failure; an existing Dest under Exclusive is error 80.
	int CopyInto(int In, const struct stat& Info, const char* Dest, bool Exclusive)
	{
		int Out;
		do
			Out = open(Dest, O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (Exclusive ? O_EXCL : 0), 0600);
		while (Out < 0 && errno == EINTR);
		if (Out < 0)
			return errno == EEXIST && Exclusive ? PosixFail(PLAT_ERROR_FILE_EXISTS) : PosixFailErrno(errno, Dest);
		fcntl(Out, F_SETFL, fcntl(Out, F_GETFL) & ~O_NONBLOCK);

		struct stat Target;
		if (fstat(Out, &Target) != 0)
		{
			const int Err = errno;
			close(Out);
			return PosixFailErrno(Err, Dest);
		}
		// Copying a file onto itself would truncate the only copy.
		if (Target.st_dev == Info.st_dev && Target.st_ino == Info.st_ino)
		{
			close(Out);
			return PosixFail(PLAT_ERROR_SHARING_VIOLATION);
		}
		if (!Exclusive && IsReadOnlyMode(Target.st_mode))
		{
			close(Out);
			return PosixFail(PLAT_ERROR_ACCESS_DENIED);
		}

		int Err = ftruncate(Out, 0) == 0 ? 0 : errno;
		if (Err == 0 && lseek(In, 0, SEEK_SET) < 0)
			Err = errno;
		if (Err == 0)
			Err = PosixCopyContent(In, Out);
		if (Err == 0)
		{
			CopyTimes(Out, Info);
			if (fchmod(Out, Info.st_mode & 07777) != 0)
				Err = errno;
		}
		if (close(Out) != 0 && Err == 0 && errno != EINTR)
			Err = errno;
		if (Err != 0)
		{
			unlink(Dest);
			return PosixFailErrno(Err, nullptr);
		}
		return 1;
	}

	// Where the file system cannot rename without replacing, a second hard
	// link gives the same guarantee: link() never replaces its target.
	bool LinkNoReplace(int SrcFolder, const char* Src, int DestFolder, const char* Dest)
	{
		if (linkat(SrcFolder, Src, DestFolder, Dest, 0) != 0)
			return false;
		if (unlinkat(SrcFolder, Src, 0) == 0)
			return true;
		const int Err = errno;
		unlinkat(DestFolder, Dest, 0);
		errno = Err;
		return false;
	}

	// Renames in one step without replacing. Returns false and sets errno
	// on failure; ENOTSUP when the file system offers no such step.
	bool RenameNoReplace(int SrcFolder, const char* Src, int DestFolder, const char* Dest)
	{
#if defined(__linux__) && defined(SYS_renameat2)
		const unsigned NoReplace = 1; // RENAME_NOREPLACE
		if (syscall(SYS_renameat2, SrcFolder, Src, DestFolder, Dest, NoReplace) == 0)
			return true;
		if (errno != ENOSYS && errno != EINVAL)
			return false;
#elif defined(__APPLE__) && defined(RENAME_EXCL)
		if (renameatx_np(SrcFolder, Src, DestFolder, Dest, RENAME_EXCL) == 0)
			return true;
		if (errno != ENOTSUP)
			return false;
#endif
		if (LinkNoReplace(SrcFolder, Src, DestFolder, Dest))
			return true;
		// No hard links here either (or a folder): refused rather than
		// risk replacing.
		if (errno == EPERM || errno == EMLINK || errno == EOPNOTSUPP)
			errno = ENOTSUP;
		return false;
	}

	// The Win32 number for a failed move of an existing source.
	int FailMove(int Err, const char* Dest)
	{
		switch (Err)
		{
		case EEXIST:
		case ENOTEMPTY:
			return PosixFail(PLAT_ERROR_ALREADY_EXISTS);
		case ENOENT:
		case ENOTDIR:
			// The source was there, so the destination's folder is missing.
			return PosixFail(PLAT_ERROR_PATH_NOT_FOUND);
		default:
			return PosixFailErrno(Err, Dest);
		}
	}
}

namespace
{
	uint32_t AttributesOfMode(mode_t Mode)
	{
		uint32_t Attributes = 0;
		if (S_ISDIR(Mode))
			Attributes |= PLAT_ATTR_DIRECTORY;
		if (IsReadOnlyMode(Mode))
			Attributes |= PLAT_ATTR_READONLY;
		return Attributes ? Attributes : PLAT_ATTR_NORMAL;
	}

	int64_t Nanoseconds(const struct timespec& Time)
	{
		return (int64_t)Time.tv_sec * 1000000000 + Time.tv_nsec;
	}

	int64_t WriteTimeOf(const struct stat& Info)
	{
#if defined(__APPLE__)
		return Nanoseconds(Info.st_mtimespec);
#else
		return Nanoseconds(Info.st_mtim);
#endif
	}

	int64_t ChangeTimeOf(const struct stat& Info)
	{
#if defined(__APPLE__)
		return Nanoseconds(Info.st_ctimespec);
#else
		return Nanoseconds(Info.st_ctim);
#endif
	}
}

void PosixFillInfo(const struct stat& Info, FPlatFileInfo* Out)
{
	Out->Volume = (uint64_t)Info.st_dev;
	Out->FileId = (uint64_t)Info.st_ino;
	Out->Size = S_ISREG(Info.st_mode) ? (int64_t)Info.st_size : 0;
	Out->WriteTime = WriteTimeOf(Info);
	Out->ChangeTime = ChangeTimeOf(Info);
	Out->Links = (uint32_t)Info.st_nlink;
	Out->Attributes = S_ISLNK(Info.st_mode) ? PLAT_ATTR_REPARSE_POINT : AttributesOfMode(Info.st_mode);
	Out->Regular = S_ISREG(Info.st_mode) ? 1 : 0;
}

uint32_t PosixAttributesAt(int Folder, const char* Name)
{
	struct stat Info;
	if (fstatat(Folder, Name, &Info, AT_SYMLINK_NOFOLLOW) != 0)
		return PLAT_ATTR_INVALID;
	if (!S_ISLNK(Info.st_mode))
		return AttributesOfMode(Info.st_mode);
	struct stat Target;
	const bool ToFolder = fstatat(Folder, Name, &Target, 0) == 0 && S_ISDIR(Target.st_mode);
	return ToFolder ? PLAT_ATTR_REPARSE_POINT | PLAT_ATTR_DIRECTORY : (uint32_t)PLAT_ATTR_REPARSE_POINT;
}

uint32_t PlatRealGetAttributes(const char16_t* Path)
{
	const FPosixPath Native(Path);
	if (!Native.Ok())
		return PLAT_ATTR_INVALID;
	const uint32_t Attributes = PosixAttributesAt(AT_FDCWD, Native.Get());
	if (Attributes == PLAT_ATTR_INVALID)
		PosixFailErrno(errno, Native.Get());
	return Attributes;
}

int PlatRealGetFileInfo(FPlatFile File, FPlatFileInfo* Info)
{
	struct stat Stat;
	if (fstat(PosixFileDescriptor(File), &Stat) != 0)
		return PosixFailErrno(errno, nullptr);
	PosixFillInfo(Stat, Info);
	return 1;
}

int PlatRealGetPathInfo(const char16_t* Path, int FollowLinks, FPlatFileInfo* Info)
{
	const FPosixPath Native(Path);
	if (!Native.Ok())
		return 0;
	struct stat Stat;
	if ((FollowLinks ? stat(Native.Get(), &Stat) : lstat(Native.Get(), &Stat)) != 0)
		return PosixFailErrno(errno, Native.Get());
	PosixFillInfo(Stat, Info);
	return 1;
}

int PlatRealSetAttributesNormal(const char16_t* Path)
{
	const FPosixPath Native(Path);
	if (!Native.Ok())
		return 0;
	struct stat Info;
	if (stat(Native.Get(), &Info) != 0)
		return PosixFailErrno(errno, Native.Get());
	if (!IsReadOnlyMode(Info.st_mode))
		return 1;
	if (chmod(Native.Get(), (Info.st_mode & 07777) | S_IWUSR) != 0)
		return PosixFailErrno(errno, Native.Get());
	return 1;
}

namespace
{
	// Runs Step on both names once the source is known to exist.
	template <typename F>
	int WithExistingSource(const FPosixAt& Src, const FPosixAt& Dest, F Step)
	{
		if (!Src.Ok() || !Dest.Ok())
			return 0;
		struct stat Info;
		if (fstatat(Src.Folder(), Src.Name(), &Info, AT_SYMLINK_NOFOLLOW) != 0)
			return Src.Fail(errno);
		return Step(Src, Dest, Info);
	}

	int Move(const FPosixAt& Src, const FPosixAt& Dest)
	{
		return WithExistingSource(Src, Dest, [](const FPosixAt& From, const FPosixAt& To, const struct stat&) {
			return RenameNoReplace(From.Folder(), From.Name(), To.Folder(), To.Name()) ? 1 : FailMove(errno, To.Name());
		});
	}

	int Replace(const FPosixAt& Src, const FPosixAt& Dest)
	{
		return WithExistingSource(Src, Dest, [](const FPosixAt& From, const FPosixAt& To, const struct stat& Info) {
			// Windows replaces neither a read-only file nor a folder.
			struct stat Target;
			if (S_ISDIR(Info.st_mode) || (fstatat(To.Folder(), To.Name(), &Target, AT_SYMLINK_NOFOLLOW) == 0 && (S_ISDIR(Target.st_mode) || IsReadOnlyMode(Target.st_mode))))
				return PosixFail(PLAT_ERROR_ACCESS_DENIED);
			return renameat(From.Folder(), From.Name(), To.Folder(), To.Name()) == 0 ? 1 : FailMove(errno, To.Name());
		});
	}

	int Delete(const FPosixAt& File)
	{
		if (!File.Ok())
			return 0;
		struct stat Info;
		if (fstatat(File.Folder(), File.Name(), &Info, AT_SYMLINK_NOFOLLOW) != 0)
			return File.Fail(errno);
		if (S_ISDIR(Info.st_mode) || IsReadOnlyMode(Info.st_mode))
			return PosixFail(PLAT_ERROR_ACCESS_DENIED);
		if (unlinkat(File.Folder(), File.Name(), 0) != 0)
			return File.Fail(errno);
		return 1;
	}
}

int PlatRealDeleteFile(const char16_t* Path)
{
	return Delete(FPosixAt(Path));
}

int PlatRealDeleteFileAt(FPlatFolder Folder, const char16_t* Name)
{
	return Delete(FPosixAt(Folder, Name));
}

int PlatRealMoveFile(const char16_t* Src, const char16_t* Dest)
{
	return Move(FPosixAt(Src), FPosixAt(Dest));
}

int PlatRealMoveFileAt(FPlatFolder SrcFolder, const char16_t* SrcName, FPlatFolder DestFolder, const char16_t* DestName)
{
	return Move(FPosixAt(SrcFolder, SrcName), FPosixAt(DestFolder, DestName));
}

int PlatRealReplaceFile(const char16_t* Src, const char16_t* Dest)
{
	return Replace(FPosixAt(Src), FPosixAt(Dest));
}

int PlatRealReplaceFileAt(FPlatFolder SrcFolder, const char16_t* SrcName, FPlatFolder DestFolder, const char16_t* DestName)
{
	return Replace(FPosixAt(SrcFolder, SrcName), FPosixAt(DestFolder, DestName));
}

int PlatRealCopyFile(const char16_t* Src, const char16_t* Dest, int FailIfExists)
{
	const FPosixPath NativeSrc(Src);
	if (!NativeSrc.Ok())
		return 0;
	const FPosixPath NativeDest(Dest);
	if (!NativeDest.Ok())
		return 0;
	const int In = OpenSource(NativeSrc.Get());
	if (In < 0)
		return PosixFailErrno(errno, NativeSrc.Get());
	struct stat Info;
	int Result;
	if (fstat(In, &Info) != 0)
		Result = PosixFailErrno(errno, nullptr);
	else if (S_ISDIR(Info.st_mode))
		Result = PosixFail(PLAT_ERROR_ACCESS_DENIED);
	else
		Result = CopyInto(In, Info, NativeDest.Get(), FailIfExists != 0);
	close(In);
	return Result;
}
