// Moving a file without ever losing one: nothing is deleted before the
// move that makes it safe has happened, and a destination is replaced only
// by a file of the very same bytes.
#include <cstring>
#include "FFileManagerWindows.h"
#include "FOutputDeviceRedirector.h"
#include "UnString.h"
#include "Platform.h"

namespace
{
	enum { CHUNK_SIZE = 32768, TEMP_NAME_TRIES = 64 };
	// The buffers below are static: all moves run on the one working thread.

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

	// Whether both files can be read and hold the same bytes.
	bool SameContent(const TCHAR* A, const TCHAR* B)
	{
		FPlatFileCloser FileA(PlatOpenRead(A));
		FPlatFileCloser FileB(PlatOpenRead(B));
		if (!FileA.File || !FileB.File)
			return false;
		const SQWORD Size = PlatFileSize(FileA.File);
		if (Size < 0 || Size != PlatFileSize(FileB.File))
			return false;
		static BYTE BufferA[CHUNK_SIZE], BufferB[CHUNK_SIZE];
		for (;;)
		{
			INT DoneA = 0, DoneB = 0;
			if (!ReadChunk(FileA.File, BufferA, CHUNK_SIZE, DoneA) || !ReadChunk(FileB.File, BufferB, CHUNK_SIZE, DoneB))
				return false;
			if (DoneA != DoneB || std::memcmp(BufferA, BufferB, DoneA) != 0)
				return false;
			if (DoneA < CHUNK_SIZE)
				return true;
		}
	}

	// A name beside Dest that no other run picks at the same moment and
	// that the cache scan does not take for a cache file.
	FString TempNameFor(const TCHAR* Dest, INT Try)
	{
		static DWORD Counter = 0;
		const DWORD Salt = (DWORD)PlatReadCycles() ^ (PlatTimeMilliseconds() << 12) ^ (++Counter * 2654435761u);
		return FString::Format(TEXT("%s.%08x%02x.tmp"), Dest, Salt, (DWORD)Try);
	}

	DWORD LastErrorOr(DWORD Fallback)
	{
		const DWORD Code = PlatGetLastError();
		return Code ? Code : Fallback;
	}

	// Copies Src into the new file Temp and has it written to the disk.
	// Answers 0 or the system's error; a file it made is removed again on
	// failure, and a file it did not make is never touched.
	DWORD CopyToNewFile(const TCHAR* Src, const TCHAR* Temp)
	{
		FPlatFileCloser In(PlatOpenRead(Src));
		if (!In.File)
			return LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
		FPlatFile Out = PlatOpenWrite(Temp, PLAT_CREATE_NEW, 0);
		if (!Out)
			return LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
		static BYTE Buffer[CHUNK_SIZE];
		bool Ok = true;
		for (;;)
		{
			INT Done = 0, Written = 0;
			Ok = ReadChunk(In.File, Buffer, CHUNK_SIZE, Done) && (Done == 0 || (PlatWrite(Out, Buffer, Done, &Written) && Written == Done));
			if (!Ok || Done < CHUNK_SIZE)
				break;
		}
		Ok = Ok && PlatCopyFileTime(In.File, Out) && PlatFlushFile(Out);
		const DWORD Code = Ok ? 0 : LastErrorOr(PLAT_ERROR_WRITE_PROTECT);
		const bool Closed = PlatClose(Out) != 0;
		if (Ok && Closed)
			return 0;
		const DWORD Result = Ok ? LastErrorOr(PLAT_ERROR_WRITE_PROTECT) : Code;
		PlatDeleteFile(Temp);
		return Result;
	}

	BOOL IsNameTaken(DWORD Code)
	{
		return Code == PLAT_ERROR_FILE_EXISTS || Code == PLAT_ERROR_ALREADY_EXISTS;
	}

	// Dest exists: it gives way only to the very same bytes, and only when it
	// is a file that is not read-only (unless EvenIfReadOnly).
	DWORD MoveOntoExisting(const TCHAR* Dest, const TCHAR* Src, BOOL EvenIfReadOnly)
	{
		const DWORD Attributes = PlatGetAttributes(Dest);
		if (Attributes == PLAT_ATTR_INVALID || (Attributes & PLAT_ATTR_DIRECTORY))
			return PLAT_ERROR_ALREADY_EXISTS;
		if ((Attributes & PLAT_ATTR_READONLY) && !EvenIfReadOnly)
			return PLAT_ERROR_ALREADY_EXISTS;
		if (!SameContent(Src, Dest))
			return PLAT_ERROR_ALREADY_EXISTS;
		if (Attributes & PLAT_ATTR_READONLY)
			PlatSetAttributesNormal(Dest);
		if (PlatReplaceFile(Src, Dest))
			return 0;
		const DWORD Code = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
		if (Code != PLAT_ERROR_NOT_SAME_DEVICE)
			return Code;
		// On another volume: the source is the copy that may go.
		return PlatDeleteFile(Src) ? 0 : LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
	}

	// To another volume: a copy under a temporary name beside Dest, written to
	// the disk, renamed into place without replacing, and only then the
	// source deleted. A failure removes the temporary copy and nothing else.
	DWORD MoveAcrossVolumes(const TCHAR* Dest, const TCHAR* Src, BOOL Replace, BOOL EvenIfReadOnly)
	{
		if (PlatGetAttributes(Dest) != PLAT_ATTR_INVALID)
			return Replace ? MoveOntoExisting(Dest, Src, EvenIfReadOnly) : PLAT_ERROR_ALREADY_EXISTS;

		FString Temp;
		DWORD Code = PLAT_ERROR_FILE_EXISTS;
		for (INT Try = 0; Try < TEMP_NAME_TRIES && IsNameTaken(Code); Try++)
		{
			Temp = TempNameFor(Dest, Try);
			Code = CopyToNewFile(Src, *Temp);
		}
		if (Code != 0)
			return Code;
		if (!PlatMoveFile(*Temp, Dest))
		{
			Code = LastErrorOr(PLAT_ERROR_ALREADY_EXISTS);
			PlatDeleteFile(*Temp);
			return Code;
		}
		if (PlatDeleteFile(Src))
			return 0;
		// The source stays, so the copy goes again, but only while it is still
		// the same bytes: the content lives in one place afterwards.
		Code = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
		if (SameContent(Src, Dest))
			PlatDeleteFile(Dest);
		return Code;
	}
}

BOOL FFileManagerWindows::Move(const TCHAR* Dest, const TCHAR* Src, BOOL Replace, BOOL EvenIfReadOnly, BOOL /*Attributes: a move keeps them*/)
{
	DWORD Code = 0;
	if (!PlatMoveFile(Src, Dest))
	{
		Code = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
		if (Code == PLAT_ERROR_NOT_SAME_DEVICE)
			Code = MoveAcrossVolumes(Dest, Src, Replace, EvenIfReadOnly);
		else if (IsNameTaken(Code))
			Code = Replace ? MoveOntoExisting(Dest, Src, EvenIfReadOnly) : PLAT_ERROR_ALREADY_EXISTS;
	}
	if (Code == 0)
		return 1;
	GLog->Logf(HN_Warning, TEXT("Error moving file '%s' to '%s' (%d)"), Src, Dest, Code);
	return 0;
}
