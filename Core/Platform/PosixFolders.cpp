// Folders opened once on POSIX, and the calls that work through them with
// the *at calls. A folder is held by a descriptor that names the folder
// itself (O_PATH where the system has it, so that a folder the user may
// pass through but not list can still be held and climbed out of); no name
// in it is looked up through a link.
#include "PosixInternal.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
#if defined(O_PATH)
	const int FolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
	const int FolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

	FPlatFolder FolderHandle(int Descriptor)
	{
		return reinterpret_cast<FPlatFolder>(static_cast<intptr_t>(Descriptor) + 1);
	}

	int OpenAt(int Folder, const char* Name, int Flags, mode_t Mode = 0)
	{
		int Fd;
		do
			Fd = openat(Folder, Name, Flags, Mode);
		while (Fd < 0 && errno == EINTR);
		return Fd;
	}

	// A link met where none is followed is refused, as access to it; for
	// something that is no folder where one was wanted the system's own
	// reason is kept.
	int FailLink()
	{
		return PosixFail(PLAT_ERROR_ACCESS_DENIED);
	}

	int FailNoFolder()
	{
		PlatSetLastErrorPair({ PLAT_ERROR_PATH_NOT_FOUND, ENOTDIR });
		return 0;
	}

	// What took the place of a folder or a file that could not be opened
	// without following a link: a link (5), something else where a folder
	// was wanted (3), or the error itself.
	int FailOpen(const FPosixAt& At, int Err, bool WantFolder)
	{
		struct stat Info;
		if ((Err == ELOOP || Err == ENOTDIR) && fstatat(At.Folder(), At.Name(), &Info, AT_SYMLINK_NOFOLLOW) == 0)
		{
			if (S_ISLNK(Info.st_mode))
				return FailLink();
			if (WantFolder && !S_ISDIR(Info.st_mode))
				return FailNoFolder();
		}
		return At.Fail(Err);
	}

	FPlatFolder OpenFolder(const FPosixAt& At, int FollowLinks)
	{
		if (!At.Ok())
			return nullptr;
		const int Fd = OpenAt(At.Folder(), At.Name(), FolderFlags | (FollowLinks ? 0 : O_NOFOLLOW));
		if (Fd < 0)
		{
			FailOpen(At, errno, true);
			return nullptr;
		}
		// O_PATH with O_NOFOLLOW may hand out the link itself.
		struct stat Info;
		const bool Stated = fstat(Fd, &Info) == 0;
		if (!Stated || !S_ISDIR(Info.st_mode))
		{
			const bool Link = Stated && S_ISLNK(Info.st_mode);
			close(Fd);
			Link ? FailLink() : FailNoFolder();
			return nullptr;
		}
		return FolderHandle(Fd);
	}
}

int PosixFolderDescriptor(FPlatFolder Folder)
{
	return Folder ? static_cast<int>(reinterpret_cast<intptr_t>(Folder) - 1) : -1;
}

FPosixAt::FPosixAt(const char16_t* Path)
	: FolderFd(AT_FDCWD)
	, Valid(true)
	, Native(Path)
{
}

FPosixAt::FPosixAt(FPlatFolder InFolder, const char16_t* Name, bool AllowParent)
	: FolderFd(PosixFolderDescriptor(InFolder))
	, Valid(InFolder && PlatIsPlainName(Name, AllowParent))
	, Native(Valid ? Name : u"")
{
	if (!InFolder)
		PosixFail(PLAT_ERROR_INVALID_HANDLE);
	else if (!Valid)
		PosixFail(PLAT_ERROR_INVALID_NAME);
}

int FPosixAt::Fail(int Err) const
{
	return PosixFailErrno(Err, Name());
}

FPlatFolder PlatRealOpenFolder(FPlatFolder Parent, const char16_t* Name, int FollowLinks)
{
	if (!Parent)
		return OpenFolder(FPosixAt(Name), FollowLinks);
	return OpenFolder(FPosixAt(Parent, Name, true), FollowLinks);
}

int PlatRealCloseFolder(FPlatFolder Folder)
{
	const int Fd = PosixFolderDescriptor(Folder);
	if (Fd < 0)
		return PosixFail(PLAT_ERROR_INVALID_HANDLE);
	if (close(Fd) != 0 && errno != EINTR)
		return PosixFailErrno(errno, nullptr);
	return 1;
}

int PlatRealGetInfoAt(FPlatFolder Folder, const char16_t* Name, int FollowLinks, FPlatFileInfo* Info)
{
	struct stat Stat;
	if (!Name)
	{
		const int Fd = PosixFolderDescriptor(Folder);
		if (Fd < 0)
			return PosixFail(PLAT_ERROR_INVALID_HANDLE);
		if (fstat(Fd, &Stat) != 0)
			return PosixFailErrno(errno, nullptr);
	}
	else
	{
		const FPosixAt At(Folder, Name);
		if (!At.Ok())
			return 0;
		if (fstatat(At.Folder(), At.Name(), &Stat, FollowLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
			return At.Fail(errno);
	}
	PosixFillInfo(Stat, Info);
	return 1;
}

int PlatRealCreateFolderAt(FPlatFolder Folder, const char16_t* Name)
{
	const FPosixAt At(Folder, Name);
	if (!At.Ok())
		return 0;
	return mkdirat(At.Folder(), At.Name(), 0777) == 0 ? 1 : At.Fail(errno);
}

FPlatFile PlatRealOpenReadAt(FPlatFolder Folder, const char16_t* Name)
{
	const FPosixAt At(Folder, Name);
	if (!At.Ok())
		return nullptr;
	const int Fd = OpenAt(At.Folder(), At.Name(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
	if (Fd < 0)
	{
		FailOpen(At, errno, false);
		return nullptr;
	}
	PosixEndNonBlocking(Fd);
	struct stat Info;
	const int Err = fstat(Fd, &Info) == 0 ? 0 : errno;
	if (Err == 0 && !S_ISDIR(Info.st_mode))
		return PosixFileHandle(Fd);
	close(Fd);
	Err ? PosixFailErrno(Err, nullptr) : PosixFail(PLAT_ERROR_ACCESS_DENIED);
	return nullptr;
}

FPlatFile PlatRealCreateFileAt(FPlatFolder Folder, const char16_t* Name)
{
	const FPosixAt At(Folder, Name);
	if (!At.Ok())
		return nullptr;
	// O_EXCL never follows a link: one that has the name is "exists".
	const int Fd = OpenAt(At.Folder(), At.Name(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
	if (Fd < 0)
	{
		errno == EEXIST ? PosixFail(PLAT_ERROR_FILE_EXISTS) : At.Fail(errno);
		return nullptr;
	}
	PosixEndNonBlocking(Fd);
	return PosixFileHandle(Fd);
}
