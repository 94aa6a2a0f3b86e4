// The file manager of the running system and its buffered file archives,
// on the platform layer.
// Despite its name it serves every platform: the system calls go through
// the platform layer (Core/Platform), Windows and POSIX alike.
#include <cstring>
#include "FFileManagerWindows.h"
#include "FOutputDeviceRedirector.h"
#include "FFeedbackContext.h"
#include "FOutputDeviceAnsiError.h"
#include "UnCheck.h"
#include "UnString.h"
#include "UnPath.h"
#include "UnCoreGlobals.h"
#include "Platform.h"

namespace
{

	INT Min3(INT A, INT B, INT C)
	{
		const INT AB = A < B ? A : B;
		return AB < C ? AB : C;
	}
}

FFileInfo appFileInfoOf(const FPlatFileInfo& Info)
{
	FFileInfo Result;
	Result.Volume = Info.Volume;
	Result.FileId = Info.FileId;
	Result.Size = Info.Size;
	Result.WriteTime = Info.WriteTime;
	Result.ChangeTime = Info.ChangeTime;
	Result.Links = Info.Links;
	Result.bFolder = (Info.Attributes & PLAT_ATTR_DIRECTORY) ? 1 : 0;
	Result.bLink = (Info.Attributes & PLAT_ATTR_REPARSE_POINT) ? 1 : 0;
	Result.bRegular = Info.Regular ? 1 : 0;
	Result.bReadOnly = (Info.Attributes & PLAT_ATTR_READONLY) ? 1 : 0;
	return Result;
}

// ---------------------------------------------------------------------------
// Reader.

FArchiveFileReader::FArchiveFileReader(void* InHandle, FOutputDevice* InError, INT InSize, const FFileInfo& InInfo)
	: Handle(InHandle), Error(InError), Info(InInfo), Size(InSize), Pos(0), BufferBase(0), BufferCount(0)
{
	IsLoading = 1;
	IsPersistent = 1;
}

FArchiveFileReader::~FArchiveFileReader()
{
	if (Handle)
		PlatClose(Handle);
	Handle = nullptr;
}

void FArchiveFileReader::Precache(INT HintCount)
{
	// The file's pointer stands after the buffered bytes. A fill asked for
	// while some of them are still unread must start reading at Pos.
	if (Pos != BufferBase + BufferCount && !PlatSeek(Handle, Pos))
		appThrowFormatted(TEXT("SetFilePointer Failed %i/%i: %i %s"), Pos, Size, Pos, appSystemErrorText());
	BufferBase = Pos;
	// Never past the next 1024-byte boundary of the file.
	BufferCount = Min3(HintCount, 1024 - (Pos & 1023), Size - Pos);
	if (BufferCount < 0)
		BufferCount = 0;
	INT Done = 0;
	const int Ok = PlatRead(Handle, Buffer, BufferCount, &Done);
	if (!Ok || Done != BufferCount)
	{
		// Nothing of a failed fill is served later, and the file pointer
		// goes back to where the next read expects it.
		const INT Wanted = BufferCount;
		BufferCount = 0;
		const TCHAR* Text = appSystemErrorText();
		SeekBackKeepingTheFailure();
		appThrowFormatted(TEXT("ReadFile failed: Count=%i BufferCount=%i Error=%s"), Done, Wanted, Text);
	}
}

void FArchiveFileReader::SeekBackKeepingTheFailure()
{
	const FPlatError Failure = PlatGetLastErrorPair();
	PlatSeek(Handle, Pos);
	PlatSetLastErrorPair(Failure);
}

void FArchiveFileReader::Serialize(void* Data, INT Length)
{
	BYTE* Dest = (BYTE*)Data;
	while (Length > 0)
	{
		INT Copy = Length < BufferBase + BufferCount - Pos ? Length : BufferBase + BufferCount - Pos;
		if (Copy == 0)
		{
			if (Length >= 1024)
			{
				// Large reads go straight into the caller's memory.
				INT Done = 0;
				const int Ok = PlatRead(Handle, Dest, Length, &Done);
				if (!Ok || Done != Length)
				{
					const TCHAR* Text = appSystemErrorText();
					SeekBackKeepingTheFailure();
					appThrowFormatted(TEXT("ReadFile failed: Count=%i Length=%i Error=%s"), Done, Length, Text);
				}
				// The buffer stays empty at the new position.
				Pos += Length;
				BufferBase = Pos;
				BufferCount = 0;
				return;
			}
			Precache(MAXINT);
			Copy = Length < BufferBase + BufferCount - Pos ? Length : BufferBase + BufferCount - Pos;
			if (Copy <= 0)
				appThrowFormatted(TEXT("ReadFile beyond EOF %i+%i/%i"), Pos, Length, Size);
		}
		std::memcpy(Dest, Buffer + (Pos - BufferBase), Copy);
		Dest += Copy;
		Pos += Copy;
		Length -= Copy;
	}
}

void FArchiveFileReader::Seek(INT InPos)
{
	checkAt(InPos >= 0, CHECK_SeekNotNegative);
	checkAt(InPos <= Size, CHECK_SeekWithinFile);
	// A position the buffer holds needs no system call: the file's pointer
	// stays after the buffered bytes, where the next fill expects it. The
	// package reader jumps between tables that a small file has in one fill.
	if (InPos >= BufferBase && InPos <= BufferBase + BufferCount)
	{
		Pos = InPos;
		return;
	}
	if (!PlatSeek(Handle, InPos))
		appThrowFormatted(TEXT("SetFilePointer Failed %i/%i: %i %s"), InPos, Size, Pos, appSystemErrorText());
	Pos = InPos;
	BufferBase = InPos;
	BufferCount = 0;
}

BOOL FArchiveFileReader::GetFileInfo(FFileInfo& OutInfo)
{
	OutInfo = Info;
	return 1;
}

BOOL FArchiveFileReader::Close()
{
	if (Handle)
		PlatClose(Handle);
	Handle = nullptr;
	return 1;
}

// ---------------------------------------------------------------------------
// Writer.

namespace
{
	// With the system's reason: a full disk and a lost network share call
	// for different remedies.
	// The error stays the last one, for a catcher that keeps the number.
	[[noreturn]] void ThrowWriteFailed()
	{
		const DWORD Code = PlatGetLastError();
		const TCHAR* Text = appSystemErrorText(Code);
		PlatSetLastError(Code);
		appThrowFormatted(TEXT("Write to file failed: %s (%i)"), Text, (INT)Code);
	}
}

FArchiveFileWriter::FArchiveFileWriter(void* InHandle, FOutputDevice* InError, INT InPos)
	: Handle(InHandle), Error(InError), Pos(InPos), BufferCount(0)
{
	IsSaving = 1;
	IsPersistent = 1;
}

FArchiveFileWriter::~FArchiveFileWriter()
{
	if (!Handle)
		return;
	// A destructor must not throw: the buffer gets one last try and the
	// handle is closed whatever happens. Callers that need to know about a
	// failed write call Close first.
	try
	{
		Flush();
	}
	catch (...)
	{
	}
	PlatClose(Handle);
	Handle = nullptr;
	BufferCount = 0;
}

void FArchiveFileWriter::Serialize(void* Data, INT Length)
{
	if (Length <= 0)
		return;
	const BYTE* Src = (const BYTE*)Data;
	Pos += Length;
	while (Length > (INT)sizeof(Buffer) - BufferCount)
	{
		const INT Free = (INT)sizeof(Buffer) - BufferCount;
		std::memcpy(Buffer + BufferCount, Src, Free);
		BufferCount += Free;
		Src += Free;
		Length -= Free;
		Flush();
	}
	std::memcpy(Buffer + BufferCount, Src, Length);
	BufferCount += Length;
}

void FArchiveFileWriter::Flush()
{
	if (BufferCount > 0)
	{
		INT Done = 0;
		const BOOL Ok = PlatWrite(Handle, Buffer, BufferCount, &Done);
		// A write that took only part of the bytes (a full disk, as Wine
		// reports it) has failed too: what follows in the log must not
		// come to pass without its line.
		if (Ok && Done != BufferCount)
			PlatSetLastError(PLAT_ERROR_DISK_FULL);
		if (!Ok || Done != BufferCount)
			ThrowWriteFailed();
	}
	BufferCount = 0;
}

void FArchiveFileWriter::Seek(INT InPos)
{
	Flush();
	if (!PlatSeek(Handle, InPos))
		appThrowFormatted(TEXT("Seek file failed"));
	Pos = InPos;
}

BOOL FArchiveFileWriter::Close()
{
	Flush();
	if (Handle)
	{
		// The handle is gone even when closing fails, so it is never
		// closed a second time.
		const int Ok = PlatClose(Handle);
		Handle = nullptr;
		if (!Ok)
			ThrowWriteFailed();
	}
	return 1;
}

// ---------------------------------------------------------------------------
// File manager.

// Only plain files are read: a device or a pipe (perhaps behind a link)
// could give endless or changing bytes.
namespace
{
	// The reader of a file just opened, or null (the handle closed, the
	// failure kept) when it is no plain file or too large.
	FArchive* ReaderOf(FPlatFile Handle, FOutputDevice* Error)
	{
		// The failure is kept as the call gave it: on Windows a later call
		// that succeeds may clear the last error.
		FPlatFileInfo Info;
		SQWORD Size = -1;
		FPlatError Failure = { PLAT_ERROR_SUCCESS, 0 };
		if (!PlatGetFileInfo(Handle, &Info))
			Failure = PlatGetLastErrorPair();
		else if (!Info.Regular)
			Failure = { PLAT_ERROR_ACCESS_DENIED, PlatSystemErrorFor(PLAT_ERROR_ACCESS_DENIED) };
		else if ((Size = PlatFileSize(Handle)) < 0)
			Failure = PlatGetLastErrorPair();
		// Positions are 32-bit: a file of 2 GiB or more cannot be read.
		else if (Size > MAXINT)
			Failure = { PLAT_ERROR_FILE_TOO_LARGE, PlatSystemErrorFor(PLAT_ERROR_FILE_TOO_LARGE) };
		else
			return new FArchiveFileReader(Handle, Error, (INT)Size, appFileInfoOf(Info));
		PlatClose(Handle);
		PlatSetLastErrorPair(Failure);
		return nullptr;
	}
}

FArchive* FFileManagerWindows::CreateFileReader(const TCHAR* Filename, DWORD ReadFlags, FOutputDevice* Error)
{
	FPlatFile Handle = PlatOpenRead(Filename);
	if (Handle)
		if (FArchive* Reader = ReaderOf(Handle, Error))
			return Reader;
	if (ReadFlags & FR_NoFail)
		appErrorf(TEXT("Failed to read file: %s"), Filename);
	return nullptr;
}

FArchive* FFileManagerWindows::CreateFileReaderIn(const FOpenFolder& Folder, const TCHAR* Name)
{
	FPlatFile Handle = PlatOpenReadAt(Folder.GetHandle(), Name);
	return Handle ? ReaderOf(Handle, nullptr) : nullptr;
}

FArchive* FFileManagerWindows::CreateFileWriter(const TCHAR* Filename, DWORD WriteFlags, FOutputDevice* Error)
{
	if ((WriteFlags & FW_EvenIfReadOnly) && GFileManager->FileSize(Filename) >= 0)
		PlatSetAttributesNormal(Filename);
	const EPlatCreate Mode = (WriteFlags & FW_Append) ? PLAT_OPEN_ALWAYS : (WriteFlags & FW_CreateNew) ? PLAT_CREATE_NEW : PLAT_CREATE_ALWAYS;
	FPlatFile Handle = PlatOpenWrite(Filename, Mode, (WriteFlags & FW_AllowRead) ? 1 : 0);
	if (Handle)
	{
		SQWORD Start = 0;
		if (WriteFlags & FW_Append)
			Start = PlatSeekEnd(Handle);
		// The write position is 32-bit as well.
		if (Start >= 0 && Start <= MAXINT)
			return new FArchiveFileWriter(Handle, Error, (INT)Start);
		PlatClose(Handle);
	}
	if (WriteFlags & FW_NoFail)
		appErrorf(TEXT("Failed to create file: %s"), Filename);
	return nullptr;
}

INT FFileManagerWindows::FileSize(const TCHAR* Filename)
{
	FPlatFile Handle = PlatOpenRead(Filename);
	if (!Handle)
		return -1;
	const SQWORD Size = PlatFileSize(Handle);
	PlatClose(Handle);
	if (Size < 0)
		return -1;
	// A file of 2 GiB or more exists; its size does not fit.
	return Size > MAXINT ? MAXINT : (INT)Size;
}

BOOL FFileManagerWindows::IsReadOnly(const TCHAR* Filename)
{
	if (FileSize(Filename) < 0)
		return 0;
	const DWORD Attributes = PlatGetAttributes(Filename);
	if (Attributes == PLAT_ATTR_INVALID)
	{
		GLog->Logf(HN_Warning, TEXT("Error reading attributes for '%s'"), Filename);
		return 0;
	}
	return (Attributes & PLAT_ATTR_READONLY) ? 1 : 0;
}

BOOL FFileManagerWindows::Delete(const TCHAR* Filename, BOOL RequireExists, BOOL EvenReadOnly)
{
	if (EvenReadOnly)
		PlatSetAttributesNormal(Filename);
	if (PlatDeleteFile(Filename))
		return 1;
	const DWORD Code = PlatGetLastError();
	if (!RequireExists && Code == PLAT_ERROR_FILE_NOT_FOUND)
		return 1;
	GLog->Logf(HN_Warning, TEXT("Error deleting file '%s' (0x%d)"), Filename, Code);
	return 0;
}

DWORD FFileManagerWindows::Copy(const TCHAR* Dest, const TCHAR* Src, BOOL Replace, BOOL EvenIfReadOnly, BOOL Attributes, DWORD Compress, FCopyMonitor* Monitor)
{
	if (EvenIfReadOnly)
		PlatSetAttributesNormal(Dest);
	if (Compress == 0 && !Monitor)
	{
		if (!PlatCopyFile(Src, Dest, !Replace))
			return CR_Failed;
	}
	else
	{
		const DWORD Code = FFileManagerGeneric::Copy(Dest, Src, Replace, EvenIfReadOnly, Attributes, Compress, Monitor);
		if (Code != CR_Ok)
			return Code;
	}
	if (!Attributes)
		PlatSetAttributesNormal(Dest);
	return CR_Ok;
}

BOOL FFileManagerWindows::MakeDirectory(const TCHAR* Path, BOOL Tree)
{
	if (Tree)
		return FFileManagerGeneric::MakeDirectory(Path, Tree);
	return PlatCreateDirectory(Path) || PlatGetLastError() == PLAT_ERROR_ALREADY_EXISTS;
}

BOOL FFileManagerWindows::DeleteDirectory(const TCHAR* Path, BOOL RequireExists, BOOL Tree)
{
	if (Tree)
		return FFileManagerGeneric::DeleteDirectory(Path, RequireExists, Tree);
	if (PlatRemoveDirectory(Path))
		return 1;
	return !RequireExists && PlatGetLastError() == PLAT_ERROR_FILE_NOT_FOUND;
}

namespace
{
	// The folder part of a search pattern, with its separator.
	FString PatternFolder(const TCHAR* Pattern)
	{
		INT FolderLength = 0;
		for (INT i = 0; Pattern[i]; i++)
			if (appIsPathSeparator(Pattern[i]))
				FolderLength = i + 1;
		return FString(Pattern).Left(FolderLength);
	}
}

BOOL FFileManagerWindows::IsExactEntry(const FString& Folder, const FPlatFindData& Data)
{
	if (!Data.Inexact)
		return 1;
	const FString Path = Folder + Data.Name;
	QWORD Hash = 1469598103934665603ull;
	for (INT i = 0; i < Path.Length(); i++)
		Hash = (Hash ^ (QWORD)Path(i)) * 1099511628211ull;
	for (INT i = 0; i < WarnedInexactCount; i++)
		if (WarnedInexact[i] == Hash)
			return 0;
	if (WarnedInexactCount < INEXACT_REMEMBERED)
		WarnedInexact[WarnedInexactCount++] = Hash;
	FOutputDevice* Out = GFeedback ? (FOutputDevice*)GFeedback : (FOutputDevice*)GLog;
	if (Out)
		Out->Logf(HN_Warning, TEXT("Skipping '%s': its name is not valid UTF-8 (each byte that does not fit is shown as \\xNN), so it cannot be opened by its name"), *Path);
	return 0;
}

void FFileManagerWindows::FindFiles(TArray<FString>& Result, const TCHAR* Pattern, BOOL Files, BOOL Directories)
{
	FPlatFindData Data;
	FPlatFind Find = PlatFindFirst(Pattern, &Data);
	if (!Find)
		return;
	do
	{
		Data.Name[ARRAY_COUNT(Data.Name) - 1] = 0;
		if (appStrcmp(Data.Name, TEXT(".")) == 0 || appStrcmp(Data.Name, TEXT("..")) == 0 || !IsExactEntry(PatternFolder(Pattern), Data))
			continue;
		const BOOL IsFolder = (Data.Attributes & PLAT_ATTR_DIRECTORY) ? 1 : 0;
		if (IsFolder ? Directories : Files)
			Result.Append(FString(Data.Name));
	} while (PlatFindNext(Find, &Data));
	PlatFindClose(Find);
}

BOOL FFileManagerWindows::GetFileInfo(const TCHAR* Path, FFileInfo& Info, BOOL FollowLinks)
{
	FPlatFileInfo Data;
	if (!PlatGetPathInfo(Path, FollowLinks ? 1 : 0, &Data))
		return 0;
	Info = appFileInfoOf(Data);
	return 1;
}

// The entries of a search that PlatFindFirst or PlatFindFirstAt began
// (null when it could not) in the folder Folder (ending in a separator, or
// empty). Returns 0, or the error.
DWORD FFileManagerWindows::CollectEntries(void* Find, FPlatFindData& Data, const FString& Folder, TArray<FFolderEntry>& Result)
{
	if (!Find)
	{
		// Nothing matching is an empty listing, not a failure.
		const DWORD Code = PlatGetLastError();
		return Code == PLAT_ERROR_FILE_NOT_FOUND ? 0 : (Code ? Code : PLAT_ERROR_ACCESS_DENIED);
	}
	do
	{
		Data.Name[ARRAY_COUNT(Data.Name) - 1] = 0;
		if (appStrcmp(Data.Name, TEXT(".")) == 0 || appStrcmp(Data.Name, TEXT("..")) == 0 || !IsExactEntry(Folder, Data))
			continue;
		FFolderEntry Entry;
		Entry.Name = Data.Name;
		Entry.bFolder = (Data.Attributes & PLAT_ATTR_DIRECTORY) ? 1 : 0;
		Entry.bLink = (Data.Attributes & PLAT_ATTR_REPARSE_POINT) ? 1 : 0;
		Result.Append(Entry);
	} while (PlatFindNext(Find, &Data));
	// A search that ends before its last entry is a folder that could not
	// be listed, not a shorter folder.
	const DWORD End = PlatGetLastError();
	PlatFindClose(Find);
	return End == PLAT_ERROR_NO_MORE_FILES ? 0 : (End ? End : PLAT_ERROR_ACCESS_DENIED);
}

DWORD FFileManagerWindows::ListFolder(TArray<FFolderEntry>& Result, const TCHAR* Pattern)
{
	FPlatFindData Data;
	PlatSetLastError(0);
	return CollectEntries(PlatFindFirst(Pattern, &Data), Data, PatternFolder(Pattern), Result);
}

DWORD FFileManagerWindows::ListFolderIn(TArray<FFolderEntry>& Result, const FOpenFolder& Folder, const TCHAR* Wildcard)
{
	FPlatFindData Data;
	PlatSetLastError(0);
	return CollectEntries(PlatFindFirstAt(Folder.GetHandle(), Wildcard, &Data), Data, Folder.GetPath() * TEXT(""), Result);
}

BOOL FFileManagerWindows::SetDefaultDirectory()
{
	return PlatSetCurrentDirectory(GBaseDirectory) ? 1 : 0;
}

FString FFileManagerWindows::GetDefaultDirectory()
{
	// The buffer grows until the path fits: the folder may be as deep as
	// the system allows.
	for (uint32_t Size = 1024; Size <= 65536; Size *= 4)
	{
		TArray<TCHAR> Buffer;
		Buffer.AddDefaulted(Size);
		if (PlatGetCurrentDirectory(&Buffer(0), Size))
			return FString(&Buffer(0));
		if (PlatGetLastError() != PLAT_ERROR_FILENAME_EXCED_RANGE)
			break;
	}
	return FString();
}
