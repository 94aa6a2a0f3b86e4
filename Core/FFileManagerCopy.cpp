// Copying a file without ever replacing anything (FFileManager::CopyNew),
// the temporary names it writes under, and the one comparison of content.
#include <cstring>
#include "FFileManagerWindows.h"
#include "UnPath.h"
#include "UnString.h"
#include "Platform.h"

namespace
{
	enum { CHUNK_SIZE = 32768, TEMP_NAME_TRIES = 64, TEMP_HEX_DIGITS = 8 };
	// A long copy is written back to the disk in steps of this many bytes.
	const SQWORD WRITE_BACK_BYTES = 8 * 1024 * 1024;
	// The buffers below are static: all copies run on the one working thread.

	// Closes a platform file when it goes out of scope.
	struct FPlatFileCloser
	{
		FPlatFile File;
		explicit FPlatFileCloser(FPlatFile InFile) : File(InFile) {}
		~FPlatFileCloser()
		{
			if (File)
				PlatClose(File);
		}
		FPlatFileCloser(const FPlatFileCloser&) = delete;
		FPlatFileCloser& operator=(const FPlatFileCloser&) = delete;
	};

	// Reads Count bytes unless the file ends first; false on a read error.
	bool ReadChunk(FPlatFile File, BYTE* Data, INT Count, INT& Done)
	{
		Done = 0;
		while (Done < Count)
		{
			INT Got = 0;
			if (!PlatRead(File, Data + Done, Count - Done, &Got))
				return false;
			if (Got == 0)
				break;
			Done += Got;
		}
		return true;
	}

	DWORD LastErrorOr(DWORD Fallback)
	{
		const DWORD Code = PlatGetLastError();
		return Code ? Code : Fallback;
	}

	FCopyResult Outcome(ECopyResult Result, DWORD Error = 0)
	{
		FCopyResult Copy;
		Copy.Result = Result;
		Copy.Error = Error;
		return Copy;
	}

	BOOL IsNameTaken(DWORD Code)
	{
		return Code == PLAT_ERROR_FILE_EXISTS || Code == PLAT_ERROR_ALREADY_EXISTS;
	}

	// The folder part of Path with its separator ("" for a bare name).
	FString FolderOf(const TCHAR* Path)
	{
		const FString Whole(Path);
		return Whole.Left(appPathLastSeparator(Whole) + 1);
	}

	// A salt that no other run picks at the same moment.
	DWORD NextSalt()
	{
		static DWORD Counter = 0;
		return (DWORD)PlatReadCycles() ^ (PlatTimeMilliseconds() << 12) ^ (++Counter * 2654435761u);
	}

	// Whether the open source is still as Info saw it when it was opened:
	// the same file, size and times. A write meanwhile (even one whose
	// last-write time was set back) changes its change time.
	FCopyResult CheckUntouched(FPlatFile In, const FPlatFileInfo& Info)
	{
		FPlatFileInfo Now;
		if (!PlatGetFileInfo(In, &Now))
			return Outcome(CR_SourceFailed, LastErrorOr(PLAT_ERROR_ACCESS_DENIED));
		return appFileInfoOf(Now).IsUntouched(appFileInfoOf(Info)) ? Outcome(CR_Ok) : Outcome(CR_ChangedWhileCopied);
	}

	// Copies the open source In (as Info describes it) into the new file
	// Out, flushed to the disk, with the source's last-write time. The data
	// is written back as it goes, so that the last flush is short. Cancels
	// between chunks when an ending request waits. The copy is good only when
	// the source was not touched while it was copied.
	FCopyResult CopyContent(FPlatFile In, FPlatFile Out, const FPlatFileInfo& Info)
	{
		static BYTE Buffer[CHUNK_SIZE];
		SQWORD Total = 0, WrittenBack = 0;
		for (;;)
		{
			if (PlatIsEndingCtrlEventPending())
				return Outcome(CR_Cancelled);
			INT Done = 0, Written = 0;
			if (!ReadChunk(In, Buffer, CHUNK_SIZE, Done))
				return Outcome(CR_SourceFailed, LastErrorOr(PLAT_ERROR_ACCESS_DENIED));
			Total += Done;
			// A file that grows while it is copied is not the file that was read.
			if (Total > Info.Size)
				return Outcome(CR_ChangedWhileCopied);
			if (Done > 0 && (!PlatWrite(Out, Buffer, Done, &Written) || Written != Done))
				return Outcome(CR_DestFailed, LastErrorOr(PLAT_ERROR_DISK_FULL));
			if (Total - WrittenBack >= WRITE_BACK_BYTES)
			{
				if (!PlatWriteBack(Out, WrittenBack, Total - WrittenBack))
					return Outcome(CR_DestFailed, LastErrorOr(PLAT_ERROR_WRITE_PROTECT));
				WrittenBack = Total;
			}
			if (Done < CHUNK_SIZE)
				break;
		}
		if (Total != Info.Size)
			return Outcome(CR_ChangedWhileCopied);
		if (!PlatCopyFileTime(In, Out))
			return Outcome(CR_DestFailed, LastErrorOr(PLAT_ERROR_WRITE_PROTECT));
		// After the time was taken over, so that it is the time of what was read.
		const FCopyResult Source = CheckUntouched(In, Info);
		if (!Source.Ok())
			return Source;
		if (!PlatFlushFile(Out))
			return Outcome(CR_DestFailed, LastErrorOr(PLAT_ERROR_WRITE_PROTECT));
		return Outcome(CR_Ok);
	}

	// Creates a temporary file in Folder that no one else holds; null with
	// the failure in Result.
	FPlatFile CreateTemp(const FString& Folder, FString& Temp, FCopyResult& Result)
	{
		for (INT Try = 0; Try < TEMP_NAME_TRIES; Try++)
		{
			Temp = TempFileName(Folder, NextSalt());
			if (FPlatFile Out = PlatOpenWrite(*Temp, PLAT_CREATE_NEW, 0))
				return Out;
			const DWORD Code = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
			if (!IsNameTaken(Code))
			{
				Result = Outcome(CR_DestFailed, Code);
				return nullptr;
			}
		}
		Result = Outcome(CR_DestFailed, PLAT_ERROR_FILE_EXISTS);
		return nullptr;
	}

	// Opens Src for the copy: a plain file, and the one expected.
	FPlatFile OpenSource(const TCHAR* Src, const FFileInfo* Expected, FPlatFileInfo& Info, FCopyResult& Result)
	{
		FPlatFile In = PlatOpenRead(Src);
		if (!In)
		{
			const DWORD Code = LastErrorOr(PLAT_ERROR_FILE_NOT_FOUND);
			const BOOL Gone = Code == PLAT_ERROR_FILE_NOT_FOUND || Code == PLAT_ERROR_PATH_NOT_FOUND;
			Result = Outcome(Expected && Gone ? CR_SourceChanged : CR_SourceFailed, Code);
			return nullptr;
		}
		if (!PlatGetFileInfo(In, &Info))
			Result = Outcome(CR_SourceFailed, LastErrorOr(PLAT_ERROR_ACCESS_DENIED));
		else if (!Info.Regular || (Expected && !appFileInfoOf(Info).IsUntouched(*Expected)))
			Result = Outcome(Expected ? CR_SourceChanged : CR_SourceFailed, Info.Regular ? 0 : (DWORD)PLAT_ERROR_ACCESS_DENIED);
		else
			return In;
		PlatClose(In);
		return nullptr;
	}
}

FString TempFileName(const FString& Folder, DWORD Salt)
{
	return Folder + FString::Format(TEXT(".vr%08x.tmp"), Salt);
}

BOOL IsTempFileName(const TCHAR* Name)
{
	if (appStrlen(Name) != 3 + TEMP_HEX_DIGITS + 4 || appStrnicmp(Name, TEXT(".vr"), 3) != 0 || appStricmp(Name + 3 + TEMP_HEX_DIGITS, TEXT(".tmp")) != 0)
		return 0;
	for (INT i = 3; i < 3 + TEMP_HEX_DIGITS; i++)
		if (!((Name[i] >= '0' && Name[i] <= '9') || (Name[i] >= 'a' && Name[i] <= 'f') || (Name[i] >= 'A' && Name[i] <= 'F')))
			return 0;
	return 1;
}

FCopyResult FFileManagerWindows::CopyNew(const TCHAR* Dest, const TCHAR* Src, const FFileInfo* Expected)
{
	FCopyResult Result;
	FPlatFileInfo Info;
	FPlatFileCloser In(OpenSource(Src, Expected, Info, Result));
	if (!In.File)
		return Result;
	if (PlatGetAttributes(Dest) != PLAT_ATTR_INVALID)
		return Outcome(CR_DestExists, PLAT_ERROR_ALREADY_EXISTS);

	FString Temp;
	FPlatFile Out = CreateTemp(FolderOf(Dest), Temp, Result);
	if (!Out)
		return Result;
	Result = CopyContent(In.File, Out, Info);
	if (!PlatClose(Out) && Result.Ok())
		Result = Outcome(CR_DestFailed, LastErrorOr(PLAT_ERROR_WRITE_PROTECT));
	if (Result.Ok() && !PlatMoveFile(*Temp, Dest))
	{
		const DWORD Code = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
		Result = Outcome(IsNameTaken(Code) ? CR_DestExists : CR_DestFailed, Code);
	}
	if (!Result.Ok())
		PlatDeleteFile(*Temp);
	return Result;
}

EContentMatch FFileManagerWindows::CompareContent(const TCHAR* A, const TCHAR* B)
{
	FPlatFileCloser FileA(PlatOpenRead(A));
	FPlatFileCloser FileB(PlatOpenRead(B));
	FPlatFileInfo InfoA, InfoB;
	if (!FileA.File || !FileB.File || !PlatGetFileInfo(FileA.File, &InfoA) || !PlatGetFileInfo(FileB.File, &InfoB))
		return CM_Differs;
	if (appFileInfoOf(InfoA).IsSameFile(appFileInfoOf(InfoB)))
		return CM_SameFile;
	if (!InfoA.Regular || !InfoB.Regular || InfoA.Size != InfoB.Size)
		return CM_Differs;
	static BYTE BufferA[CHUNK_SIZE], BufferB[CHUNK_SIZE];
	for (;;)
	{
		INT DoneA = 0, DoneB = 0;
		if (!ReadChunk(FileA.File, BufferA, CHUNK_SIZE, DoneA) || !ReadChunk(FileB.File, BufferB, CHUNK_SIZE, DoneB))
			return CM_Differs;
		if (DoneA != DoneB || std::memcmp(BufferA, BufferB, DoneA) != 0)
			return CM_Differs;
		if (DoneA < CHUNK_SIZE)
			return CM_SameBytes;
	}
}
