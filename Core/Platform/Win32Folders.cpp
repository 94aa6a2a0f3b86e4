// Folders opened once on Windows. A folder is held by a handle opened
// without delete sharing, so that it can be neither renamed nor replaced
// while the run holds it; the calls on it go by path below it, and the
// name they act on is never followed when it is a link (a reparse point).
#include "Win32Internal.h"

#include <cstdlib>
#include <cstring>

namespace
{
	struct FWin32Folder
	{
		HANDLE Handle;
		char16_t* Path; // as opened, for the calls below it
	};

	FWin32Folder* FolderOf(FPlatFolder Folder)
	{
		return static_cast<FWin32Folder*>(Folder);
	}

	// The path of a name in an open folder; a path as it is for no folder.
	class FJoined
	{
	public:
		FJoined(FPlatFolder Folder, const char16_t* Name, bool AllowParent = false)
		{
			if (!Folder)
			{
				Win32Fail(ERROR_INVALID_HANDLE);
				return;
			}
			if (!PlatIsPlainName(Name, AllowParent))
			{
				Win32Fail(ERROR_INVALID_NAME);
				return;
			}
			const char16_t* Base = FolderOf(Folder)->Path;
			const size_t BaseLength = PlatWideLength(Base), NameLength = PlatWideLength(Name);
			const bool Separated = BaseLength && (Base[BaseLength - 1] == '\\' || Base[BaseLength - 1] == '/');
			Text = static_cast<char16_t*>(malloc((BaseLength + 1 + NameLength + 1) * sizeof(char16_t)));
			if (!Text)
			{
				Win32Fail(ERROR_NOT_ENOUGH_MEMORY);
				return;
			}
			memcpy(Text, Base, BaseLength * sizeof(char16_t));
			size_t At = BaseLength;
			if (!Separated)
				Text[At++] = '\\';
			memcpy(Text + At, Name, (NameLength + 1) * sizeof(char16_t));
		}
		~FJoined() { free(Text); }
		FJoined(const FJoined&) = delete;
		FJoined& operator=(const FJoined&) = delete;

		bool Ok() const { return Text != nullptr; }
		const char16_t* Get() const { return Text; }

	private:
		char16_t* Text = nullptr;
	};

	HANDLE Open(const char16_t* Path, DWORD Access, DWORD Share, DWORD Disposition, DWORD Flags)
	{
		return Win32PathCall(
			Path, INVALID_HANDLE_VALUE,
			[&](const wchar_t* Wide) { return CreateFileW(Wide, Access, Share, nullptr, Disposition, Flags, nullptr); },
			[&](const char* Ansi) { return CreateFileA(Ansi, Access, Share, nullptr, Disposition, Flags, nullptr); });
	}

	// Why an opened handle is not what was asked for: a link (5), no folder
	// where one is wanted (3), a folder where a file is wanted (5); 0 when
	// it is.
	DWORD Mismatch(HANDLE Handle, bool WantFolder, bool FollowLinks)
	{
		BY_HANDLE_FILE_INFORMATION Data;
		if (!GetFileInformationByHandle(Handle, &Data))
			return GetLastError();
		if (!FollowLinks && (Data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
			return ERROR_ACCESS_DENIED;
		const bool Folder = (Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
		if (Folder != WantFolder)
			return WantFolder ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED;
		return 0;
	}

	HANDLE Checked(HANDLE Handle, bool WantFolder, bool FollowLinks)
	{
		if (Handle == INVALID_HANDLE_VALUE)
			return Handle;
		if (const DWORD Code = Mismatch(Handle, WantFolder, FollowLinks))
		{
			CloseHandle(Handle);
			SetLastError(Code);
			return INVALID_HANDLE_VALUE;
		}
		return Handle;
	}

	// Traversal counts for sharing, where reading attributes alone would
	// not: others may read and write in the folder, but not delete, rename
	// or replace it.
	FPlatFolder OpenFolder(const char16_t* Path, int FollowLinks)
	{
		const DWORD Flags = FILE_FLAG_BACKUP_SEMANTICS | (FollowLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
		const HANDLE Handle = Checked(Open(Path, FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, Flags), true, FollowLinks != 0);
		if (Handle == INVALID_HANDLE_VALUE)
			return nullptr;
		const size_t Units = PlatWideLength(Path) + 1;
		FWin32Folder* Folder = static_cast<FWin32Folder*>(malloc(sizeof(FWin32Folder)));
		char16_t* Copy = static_cast<char16_t*>(malloc(Units * sizeof(char16_t)));
		if (!Folder || !Copy)
		{
			free(Folder);
			free(Copy);
			CloseHandle(Handle);
			Win32Fail(ERROR_NOT_ENOUGH_MEMORY);
			return nullptr;
		}
		memcpy(Copy, Path, Units * sizeof(char16_t));
		Folder->Handle = Handle;
		Folder->Path = Copy;
		return Folder;
	}

	FPlatFile FileOf(HANDLE Handle)
	{
		return Handle == INVALID_HANDLE_VALUE ? nullptr : static_cast<FPlatFile>(Handle);
	}
}

FPlatFolder PlatRealOpenFolder(FPlatFolder Parent, const char16_t* Name, int FollowLinks)
{
	if (!Parent)
	{
		if (!Name || !*Name)
		{
			Win32Fail(Name ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
			return nullptr;
		}
		return OpenFolder(Name, FollowLinks);
	}
	const FJoined Path(Parent, Name, true);
	return Path.Ok() ? OpenFolder(Path.Get(), FollowLinks) : nullptr;
}

int PlatRealCloseFolder(FPlatFolder Folder)
{
	if (!Folder)
		return Win32Fail(ERROR_INVALID_HANDLE);
	const BOOL Closed = CloseHandle(FolderOf(Folder)->Handle);
	free(FolderOf(Folder)->Path);
	free(Folder);
	return Closed ? 1 : 0;
}

int PlatRealGetInfoAt(FPlatFolder Folder, const char16_t* Name, int FollowLinks, FPlatFileInfo* Info)
{
	if (!Name)
		return Folder ? Win32FillInfo(FolderOf(Folder)->Handle, Info) : Win32Fail(ERROR_INVALID_HANDLE);
	const FJoined Path(Folder, Name);
	return Path.Ok() ? PlatRealGetPathInfo(Path.Get(), FollowLinks, Info) : 0;
}

int PlatRealCreateFolderAt(FPlatFolder Folder, const char16_t* Name)
{
	const FJoined Path(Folder, Name);
	return Path.Ok() ? PlatRealCreateDirectory(Path.Get()) : 0;
}

FPlatFile PlatRealOpenReadAt(FPlatFolder Folder, const char16_t* Name)
{
	const FJoined Path(Folder, Name);
	if (!Path.Ok())
		return nullptr;
	return FileOf(Checked(Open(Path.Get(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT), false, false));
}

// CREATE_NEW fails on any name that is taken, a link's included.
FPlatFile PlatRealCreateFileAt(FPlatFolder Folder, const char16_t* Name)
{
	const FJoined Path(Folder, Name);
	if (!Path.Ok())
		return nullptr;
	return FileOf(Open(Path.Get(), GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT));
}

int PlatRealMoveFileAt(FPlatFolder SrcFolder, const char16_t* SrcName, FPlatFolder DestFolder, const char16_t* DestName)
{
	const FJoined Src(SrcFolder, SrcName);
	if (!Src.Ok())
		return 0;
	const FJoined Dest(DestFolder, DestName);
	return Dest.Ok() ? PlatRealMoveFile(Src.Get(), Dest.Get()) : 0;
}

int PlatRealReplaceFileAt(FPlatFolder SrcFolder, const char16_t* SrcName, FPlatFolder DestFolder, const char16_t* DestName)
{
	const FJoined Src(SrcFolder, SrcName);
	if (!Src.Ok())
		return 0;
	const FJoined Dest(DestFolder, DestName);
	return Dest.Ok() ? PlatRealReplaceFile(Src.Get(), Dest.Get()) : 0;
}

int PlatRealDeleteFileAt(FPlatFolder Folder, const char16_t* Name)
{
	const FJoined Path(Folder, Name);
	return Path.Ok() ? PlatRealDeleteFile(Path.Get()) : 0;
}

FPlatFind PlatRealFindFirstAt(FPlatFolder Folder, const char16_t* Wildcard, FPlatFindData* Data)
{
	const FJoined Pattern(Folder, Wildcard);
	return Pattern.Ok() ? PlatRealFindFirst(Pattern.Get(), Data) : nullptr;
}
