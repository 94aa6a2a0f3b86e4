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

	// Where a copy's temporary file is made, renamed into place and removed:
	// by path beside Dest, or in a folder opened once (and only while that
	// folder still has its name, so that the copy's name says where it is).
	struct FCopyTarget
	{
		const FOpenFolder* Folder = nullptr;
		FString FolderPath; // by path: the folder part with its separator

		FPlatFile Create(const FString& Name) const
		{
			return Folder ? PlatCreateFileAt(Folder->GetHandle(), *Name) : PlatOpenWrite(*(FolderPath + Name), PLAT_CREATE_NEW, 0);
		}
		BOOL Rename(const FString& Temp, const TCHAR* Dest) const
		{
			if (!Folder)
				return PlatMoveFile(*(FolderPath + Temp), Dest);
			if (!GFileManager->IsStillNamed(*Folder))
				return 0;
			return PlatMoveFileAt(Folder->GetHandle(), *Temp, Folder->GetHandle(), Dest);
		}
		BOOL Remove(const FString& Temp) const
		{
			return Folder ? PlatDeleteFileAt(Folder->GetHandle(), *Temp) : PlatDeleteFile(*(FolderPath + Temp));
		}
	};

	// Creates a temporary file in Target that no one else holds; null with
	// the failure in Result.
	FPlatFile CreateTemp(const FCopyTarget& Target, FString& Temp, FCopyResult& Result)
	{
		for (INT Try = 0; Try < TEMP_NAME_TRIES; Try++)
		{
			Temp = TempFileName(FString(), NextSalt());
			if (FPlatFile Out = Target.Create(Temp))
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

	// Copies the open source In (as Info describes it) to Dest in Target,
	// through a temporary file there.
	FCopyResult CopyToTarget(FPlatFile In, const FPlatFileInfo& Info, const FCopyTarget& Target, const TCHAR* Dest)
	{
		FCopyResult Result;
		FString Temp;
		FPlatFile Out = CreateTemp(Target, Temp, Result);
		if (!Out)
			return Result;
		Result = CopyContent(In, Out, Info);
		if (!PlatClose(Out) && Result.Ok())
			Result = Outcome(CR_DestFailed, LastErrorOr(PLAT_ERROR_WRITE_PROTECT));
		if (Result.Ok() && !Target.Rename(Temp, Dest))
		{
			const DWORD Code = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
			Result = Outcome(IsNameTaken(Code) ? CR_DestExists : CR_DestFailed, Code);
		}
		if (!Result.Ok() && !Target.Remove(Temp))
		{
			Result.LeftTemp = Temp;
			Result.LeftError = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
		}
		return Result;
	}

	// Checks the source just opened (null when it could not be): a plain
	// file, and the one expected. Closes it when it is not.
	FPlatFile CheckSource(FPlatFile In, const FFileInfo* Expected, FPlatFileInfo& Info, FCopyResult& Result)
	{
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
	FPlatFileCloser In(CheckSource(PlatOpenRead(Src), Expected, Info, Result));
	if (!In.File)
		return Result;
	if (PlatGetAttributes(Dest) != PLAT_ATTR_INVALID)
		return Outcome(CR_DestExists, PLAT_ERROR_ALREADY_EXISTS);
	FCopyTarget Target;
	Target.FolderPath = appPathFolderPrefix(FString(Dest));
	return CopyToTarget(In.File, Info, Target, Dest);
}

FCopyResult FFileManagerWindows::CopyNewIn(const FOpenFolder& DestFolder, const TCHAR* DestName, const FOpenFolder& SrcFolder, const TCHAR* SrcName, const FFileInfo* Expected)
{
	if (!appPathFitsIn(DestFolder, DestName))
		return Outcome(CR_DestFailed, PLAT_ERROR_FILENAME_EXCED_RANGE);
	FCopyResult Result;
	FPlatFileInfo Info;
	FPlatFile Opened = PlatOpenReadAt(SrcFolder.GetHandle(), SrcName);
	// What has the name now and cannot be opened (a link, say) is not the
	// file expected.
	if (!Opened && Expected)
	{
		const FPlatError Error = PlatGetLastErrorPair();
		FPlatFileInfo Now;
		if (!PlatGetInfoAt(SrcFolder.GetHandle(), SrcName, 0, &Now) || !appFileInfoOf(Now).IsUntouched(*Expected))
			return Outcome(CR_SourceChanged, Error.Code);
		PlatSetLastErrorPair(Error);
	}
	FPlatFileCloser In(CheckSource(Opened, Expected, Info, Result));
	if (!In.File)
		return Result;
	// A name that cannot be looked at counts as taken.
	FPlatFileInfo Existing;
	if (PlatGetInfoAt(DestFolder.GetHandle(), DestName, 0, &Existing))
		return Outcome(CR_DestExists, PLAT_ERROR_ALREADY_EXISTS);
	const DWORD Code = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
	if (Code != PLAT_ERROR_FILE_NOT_FOUND)
		return Outcome(CR_DestFailed, Code);
	FCopyTarget Target;
	Target.Folder = &DestFolder;
	return CopyToTarget(In.File, Info, Target, DestName);
}

namespace
{
	// Compares the bytes of two open files (null when they could not be
	// opened).
	EContentMatch CompareOpen(FPlatFile A, FPlatFile B)
	{
		FPlatFileCloser FileA(A);
		FPlatFileCloser FileB(B);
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
}

EContentMatch FFileManagerWindows::CompareContent(const TCHAR* A, const TCHAR* B)
{
	FPlatFile FileA = PlatOpenRead(A);
	return CompareOpen(FileA, PlatOpenRead(B));
}

EContentMatch FFileManagerWindows::CompareContentIn(const FOpenFolder& FolderA, const TCHAR* A, const FOpenFolder& FolderB, const TCHAR* B)
{
	FPlatFile FileA = PlatOpenReadAt(FolderA.GetHandle(), A);
	return CompareOpen(FileA, PlatOpenReadAt(FolderB.GetHandle(), B));
}
