// Open files on Windows: CreateFile with read sharing at most, and the
// plain handle calls. A handle of the layer is the Windows handle; the
// failed INVALID_HANDLE_VALUE becomes null.
#include "Win32Internal.h"

namespace
{
	HANDLE HandleOf(FPlatFile File)
	{
		return File ? static_cast<HANDLE>(File) : INVALID_HANDLE_VALUE;
	}

	FPlatFile FileOf(HANDLE Handle)
	{
		return Handle == INVALID_HANDLE_VALUE ? nullptr : static_cast<FPlatFile>(Handle);
	}

	FPlatFile Open(const char16_t* Path, DWORD Access, DWORD Share, DWORD Disposition)
	{
		return FileOf(Win32PathCall(
			Path, INVALID_HANDLE_VALUE,
			[&](const wchar_t* Wide)
			{ return CreateFileW(Wide, Access, Share, nullptr, Disposition, FILE_ATTRIBUTE_NORMAL, nullptr); },
			[&](const char* Ansi)
			{ return CreateFileA(Ansi, Access, Share, nullptr, Disposition, FILE_ATTRIBUTE_NORMAL, nullptr); }));
	}

	// Checks the handle and the counts of a read or write.
	bool CanTransfer(FPlatFile File, const void* Data, int32_t Count, int32_t* Done)
	{
		if (Done)
			*Done = 0;
		if (!File)
			return Win32Fail(ERROR_INVALID_HANDLE);
		if (Count < 0 || (!Data && Count > 0))
			return Win32Fail(ERROR_INVALID_PARAMETER);
		return true;
	}
}

FPlatFile PlatRealOpenRead(const char16_t* Path)
{
	return Open(Path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

FPlatFile PlatRealOpenWrite(const char16_t* Path, EPlatCreate Mode, int AllowRead)
{
	DWORD Disposition;
	switch (Mode)
	{
	case PLAT_CREATE_ALWAYS: Disposition = CREATE_ALWAYS; break;
	case PLAT_CREATE_NEW: Disposition = CREATE_NEW; break;
	case PLAT_OPEN_ALWAYS: Disposition = OPEN_ALWAYS; break;
	default:
		Win32Fail(ERROR_INVALID_PARAMETER);
		return nullptr;
	}
	return Open(Path, GENERIC_WRITE, AllowRead ? FILE_SHARE_READ : 0, Disposition);
}

// The link itself is opened, never what it leads to, and refused; without
// delete sharing the file cannot be renamed or replaced while it is open.
FPlatFile PlatRealOpenExisting(const char16_t* Path)
{
	const DWORD Access = GENERIC_READ | GENERIC_WRITE;
	const DWORD Flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
	const HANDLE Handle = Win32PathCall(
		Path, INVALID_HANDLE_VALUE,
		[&](const wchar_t* Wide) { return CreateFileW(Wide, Access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, Flags, nullptr); },
		[&](const char* Ansi) { return CreateFileA(Ansi, Access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, Flags, nullptr); });
	if (Handle == INVALID_HANDLE_VALUE)
		return nullptr;
	BY_HANDLE_FILE_INFORMATION Info;
	DWORD Code = NO_ERROR;
	if (!GetFileInformationByHandle(Handle, &Info))
		Code = GetLastError();
	else if (Info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
		Code = ERROR_ACCESS_DENIED;
	if (Code == NO_ERROR)
		return FileOf(Handle);
	CloseHandle(Handle);
	Win32Fail(Code);
	return nullptr;
}

int PlatRealRead(FPlatFile File, void* Data, int32_t Count, int32_t* Done)
{
	if (!CanTransfer(File, Data, Count, Done))
		return 0;
	DWORD Read = 0;
	const BOOL Ok = ReadFile(HandleOf(File), Data, static_cast<DWORD>(Count), &Read, nullptr);
	if (Done)
		*Done = static_cast<int32_t>(Read);
	return Ok ? 1 : 0;
}

int PlatRealWrite(FPlatFile File, const void* Data, int32_t Count, int32_t* Done)
{
	if (!CanTransfer(File, Data, Count, Done))
		return 0;
	DWORD Written = 0;
	const BOOL Ok = WriteFile(HandleOf(File), Data, static_cast<DWORD>(Count), &Written, nullptr);
	if (Done)
		*Done = static_cast<int32_t>(Written);
	return Ok ? 1 : 0;
}

int PlatRealSeek(FPlatFile File, int32_t Pos)
{
	if (!File)
		return Win32Fail(ERROR_INVALID_HANDLE);
	// Without the high part the result is a 32-bit offset, and a position
	// below 2 GiB is never INVALID_SET_FILE_POINTER.
	return SetFilePointer(HandleOf(File), Pos, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

int64_t PlatRealSeekEnd(FPlatFile File)
{
	if (!File)
	{
		Win32Fail(ERROR_INVALID_HANDLE);
		return -1;
	}
	LONG High = 0;
	SetLastError(NO_ERROR);
	const DWORD Low = SetFilePointer(HandleOf(File), 0, &High, FILE_END);
	if (Low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
		return -1;
	return (static_cast<int64_t>(High) << 32) | Low;
}

int PlatRealSetEndOfFile(FPlatFile File)
{
	if (!File)
		return Win32Fail(ERROR_INVALID_HANDLE);
	return SetEndOfFile(HandleOf(File)) ? 1 : 0;
}

int64_t PlatRealFileSize(FPlatFile File)
{
	if (!File)
	{
		Win32Fail(ERROR_INVALID_HANDLE);
		return -1;
	}
	DWORD High = 0;
	SetLastError(NO_ERROR);
	const DWORD Low = GetFileSize(HandleOf(File), &High);
	if (Low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
		return -1;
	return (static_cast<int64_t>(High) << 32) | Low;
}

int PlatRealFlushFile(FPlatFile File)
{
	if (!File)
		return Win32Fail(ERROR_INVALID_HANDLE);
	return FlushFileBuffers(HandleOf(File)) ? 1 : 0;
}

// Windows starts no range: the file's data so far is written at once.
int PlatRealWriteBack(FPlatFile File, int64_t /*Offset*/, int64_t /*Length*/)
{
	return PlatRealFlushFile(File);
}

int PlatRealCopyFileTime(FPlatFile From, FPlatFile To)
{
	if (!From || !To)
		return Win32Fail(ERROR_INVALID_HANDLE);
	FILETIME Written;
	if (!GetFileTime(HandleOf(From), nullptr, nullptr, &Written))
		return 0;
	return SetFileTime(HandleOf(To), nullptr, nullptr, &Written) ? 1 : 0;
}

int PlatRealClose(FPlatFile File)
{
	if (!File)
		return Win32Fail(ERROR_INVALID_HANDLE);
	return CloseHandle(HandleOf(File)) ? 1 : 0;
}

namespace
{
	int64_t TimeValue(const FILETIME& Time)
	{
		return (int64_t)(((uint64_t)Time.dwHighDateTime << 32) | Time.dwLowDateTime);
	}

	// The change time (of content or metadata) that the file's basic
	// information holds from Windows Vista on; the query is looked up at run
	// time, as older systems lack it. The last-write time where it is missing.
	int64_t ChangeTimeOf(HANDLE Handle, int64_t WriteTime)
	{
		struct FBasicInfo
		{
			LARGE_INTEGER CreationTime, LastAccessTime, LastWriteTime, ChangeTime;
			DWORD FileAttributes;
		};
		typedef BOOL(WINAPI * FQuery)(HANDLE, int, LPVOID, DWORD);
		static FQuery Query = reinterpret_cast<FQuery>(
			reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFileInformationByHandleEx")));
		const int FileBasicInfoClass = 0;
		FBasicInfo Basic;
		if (!Query || !Query(Handle, FileBasicInfoClass, &Basic, sizeof(Basic)))
			return WriteTime;
		return (int64_t)Basic.ChangeTime.QuadPart;
	}

	int FillInfo(HANDLE Handle, FPlatFileInfo* Info)
	{
		BY_HANDLE_FILE_INFORMATION Data;
		if (!GetFileInformationByHandle(Handle, &Data))
			return 0;
		Info->Volume = Data.dwVolumeSerialNumber;
		Info->FileId = ((uint64_t)Data.nFileIndexHigh << 32) | Data.nFileIndexLow;
		const bool Folder = (Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
		const bool Link = (Data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
		Info->Size = Folder ? 0 : (int64_t)(((uint64_t)Data.nFileSizeHigh << 32) | Data.nFileSizeLow);
		Info->WriteTime = TimeValue(Data.ftLastWriteTime);
		Info->ChangeTime = ChangeTimeOf(Handle, Info->WriteTime);
		Info->Links = Data.nNumberOfLinks ? Data.nNumberOfLinks : 1;
		Info->Attributes = Win32Attributes(Data.dwFileAttributes);
		Info->Regular = !Folder && !Link && GetFileType(Handle) == FILE_TYPE_DISK;
		return 1;
	}
}

int Win32FillInfo(HANDLE Handle, FPlatFileInfo* Info)
{
	return FillInfo(Handle, Info);
}

int PlatRealGetFileInfo(FPlatFile File, FPlatFileInfo* Info)
{
	if (!File)
		return Win32Fail(ERROR_INVALID_HANDLE);
	return FillInfo(HandleOf(File), Info);
}

// Folders open only with backup semantics; a link is opened itself unless
// FollowLinks. Reading attributes alone needs no share rights.
int PlatRealGetPathInfo(const char16_t* Path, int FollowLinks, FPlatFileInfo* Info)
{
	const DWORD Share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
	const DWORD Flags = FILE_FLAG_BACKUP_SEMANTICS | (FollowLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
	const HANDLE Handle = Win32PathCall(
		Path, INVALID_HANDLE_VALUE,
		[&](const wchar_t* Wide) { return CreateFileW(Wide, FILE_READ_ATTRIBUTES, Share, nullptr, OPEN_EXISTING, Flags, nullptr); },
		[&](const char* Ansi) { return CreateFileA(Ansi, FILE_READ_ATTRIBUTES, Share, nullptr, OPEN_EXISTING, Flags, nullptr); });
	if (Handle == INVALID_HANDLE_VALUE)
		return 0;
	const int Result = FillInfo(Handle, Info);
	const DWORD Code = GetLastError();
	CloseHandle(Handle);
	SetLastError(Code);
	return Result;
}
