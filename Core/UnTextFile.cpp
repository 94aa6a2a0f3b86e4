// Whole text files in and out. Read: UTF-16 with its byte-order mark, UTF-8
// with its mark or without one when it is well-formed and not plain ASCII,
// otherwise 8-bit. Written: 8-bit, or UTF-16 with a byte-order mark.
#include "UnString.h"
#include "FArchive.h"
#include "FFileManager.h"
#include "FOutputDevice.h"
#include "UnUtf8.h"

namespace
{

// Larger files are refused: their text would outgrow the arrays' 32-bit sizes.
enum { MAX_TEXT_FILE_SIZE = 0x20000000 };

// Fills Result with the Size / 2 - 1 characters after the byte-order mark.
void LoadUtf16(FString& Result, const BYTE* Bytes, INT Size, bool BigEndian)
{
	const INT Count = Size / 2;
	Result.Grow(Count);
	for (INT i = 0; i < Count - 1; i++)
	{
		const BYTE First = Bytes[2 + 2 * i];
		const BYTE Second = Bytes[3 + 2 * i];
		Result(i) = BigEndian ? (TCHAR)(Second + 256 * First) : (TCHAR)(First + 256 * Second);
	}
	Result(Count - 1) = 0;
}

BOOL HasUtf8Mark(const BYTE* Bytes, INT Size)
{
	return Size >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF;
}

// A text that is all ASCII reads the same either way; one beyond it is
// UTF-8 only when every byte fits, as 8-bit text rarely does by chance.
BOOL LooksLikeUtf8(const BYTE* Bytes, INT Size)
{
	BOOL BeyondAscii = 0;
	for (INT i = 0; i < Size && !BeyondAscii; i++)
		BeyondAscii = Bytes[i] >= 0x80;
	return BeyondAscii && appIsValidUtf8(Bytes, Size);
}

void Load8Bit(FString& Result, const BYTE* Bytes, INT Size)
{
	Result.Grow(Size + 1);
	for (INT i = 0; i < Size; i++)
		Result(i) = Bytes[i];
	Result(Size) = 0;
}

// Why a text file could not be opened: what its name stands for (Info,
// when that could be looked at) when it is no plain file (the reader
// refuses those as access denied), its size when it is too large to be
// read whole (the reader refuses files of 2 GiB and more), else the
// system's reason.
FString OpenFailure(const FPlatError& Failure, const FFileInfo* Info)
{
	if (Info)
	{
		if (Info->bFolder)
			return FString(TEXT("it is a folder"));
		if (!Info->bRegular)
			return FString(TEXT("it is no plain file"));
		if (Info->Size > MAX_TEXT_FILE_SIZE)
			return appTextFileTooLarge(Info->Size);
	}
	return FString(appSystemErrorText(Failure));
}

FString OpenFailure(const TCHAR* Filename)
{
	const FPlatError Failure = appLastError();
	FFileInfo Info;
	return OpenFailure(Failure, GFileManager->GetFileInfo(Filename, Info, 1) ? &Info : nullptr);
}

FString OpenFailureIn(const FOpenFolder& Folder, const TCHAR* Name)
{
	const FPlatError Failure = appLastError();
	FFileInfo Info;
	return OpenFailure(Failure, GFileManager->GetFileInfoIn(Folder, Name, Info) ? &Info : nullptr);
}

// Reads the whole text of the file that Reader has open, and deletes it.
BOOL ReadText(FString& Result, FArchive* Reader, FString& Error)
{
	const INT Size = Reader->TotalSize();
	if (Size < 0 || Size > MAX_TEXT_FILE_SIZE)
	{
		delete Reader;
		Error = appTextFileTooLarge(Size);
		return 0;
	}
	BYTE* Bytes = (BYTE*)appMalloc(Size + 2);
	BOOL Read = 0;
	try
	{
		// Once every byte is in, a failed close loses nothing.
		Reader->Serialize(Bytes, Size);
		Read = 1;
		Reader->Close();
	}
	catch (const TCHAR* Message)
	{
		if (!Read)
			Error = Message;
	}
	catch (...)
	{
		appFree(Bytes);
		delete Reader;
		throw;
	}
	delete Reader;
	if (!Read)
	{
		appFree(Bytes);
		return 0;
	}
	Bytes[Size] = Bytes[Size + 1] = 0;

	Result.Clear();
	const bool Even = Size >= 2 && Size % 2 == 0;
	if (Even && Bytes[0] == 0xFF && Bytes[1] == 0xFE)
		LoadUtf16(Result, Bytes, Size, false);
	else if (Even && Bytes[0] == 0xFE && Bytes[1] == 0xFF)
		LoadUtf16(Result, Bytes, Size, true);
	else if (HasUtf8Mark(Bytes, Size))
		appFromUtf8(Result, Bytes + 3, Size - 3);
	else if (LooksLikeUtf8(Bytes, Size))
		appFromUtf8(Result, Bytes, Size);
	else
		Load8Bit(Result, Bytes, Size);
	appFree(Bytes);
	return 1;
}

} // namespace

BOOL appReadTextFile(FString& Result, const TCHAR* Filename, FString& Error)
{
	Error = FString();
	FArchive* Reader = GFileManager->CreateFileReader(Filename, 0, &GNull);
	if (!Reader)
	{
		Error = OpenFailure(Filename);
		return 0;
	}
	return ReadText(Result, Reader, Error);
}

BOOL appReadTextFileIn(FString& Result, const FOpenFolder& Folder, const TCHAR* Name, FString& Error)
{
	Error = FString();
	FArchive* Reader = GFileManager->CreateFileReaderIn(Folder, Name);
	if (!Reader)
	{
		Error = OpenFailureIn(Folder, Name);
		return 0;
	}
	return ReadText(Result, Reader, Error);
}

FString appTextFileTooLarge(SQWORD Size)
{
	return FString::Format(TEXT("it is too large to be read whole (%lld bytes, at most %i)"), (long long)Size, (INT)MAX_TEXT_FILE_SIZE);
}

BOOL appSaveTextFile(const FString& Text, const TCHAR* Filename)
{
	if (Text.Num() <= 1)
		return 0;
	FArchive* Writer = GFileManager->CreateFileWriter(Filename, 0, &GNull);
	if (!Writer)
		return 0;
	const INT Length = Text.Length();
	bool Wide = false;
	for (INT i = 0; i < Length; i++)
		Wide = Wide || Text(i) > 255;
	// The writer's destructor swallows a failed last write, so the text is
	// closed explicitly: a write that fails raises its message instead of
	// passing for success, and the file is closed either way.
	try
	{
		if (Wide)
		{
			BYTE Mark[2] = { 0xFF, 0xFE };
			Writer->Serialize(Mark, 2);
			for (INT i = 0; i < Length; i++)
			{
				BYTE Pair[2] = { (BYTE)(Text(i) & 0xFF), (BYTE)(Text(i) >> 8) };
				Writer->Serialize(Pair, 2);
			}
		}
		else
			for (INT i = 0; i < Length; i++)
			{
				BYTE Byte = (BYTE)Text(i);
				Writer->Serialize(&Byte, 1);
			}
		Writer->Close();
	}
	catch (...)
	{
		delete Writer;
		throw;
	}
	delete Writer;
	return 1;
}
