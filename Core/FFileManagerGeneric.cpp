// The file-manager operations built on the others: the generic copy, drive
// names, and the tree forms of making and removing folders.
#include "FFileManagerGeneric.h"
#include "FArchive.h"
#include "FMalloc.h"
#include "FOutputDevice.h"
#include "UnCheck.h"
#include "UnPath.h"
#include "UnString.h"

namespace
{
	enum { COPY_CHUNK = 32768 };

	// The first separator in Text; null when it has none.
	const TCHAR* FindSeparator(const TCHAR* Text)
	{
		for (; *Text; Text++)
			if (appIsPathSeparator(*Text))
				return Text;
		return nullptr;
	}
}

// A byte copy into a new file; its attributes are the caller's to set
// (FFileManagerWindows::Copy does).
DWORD FFileManagerGeneric::Copy(const TCHAR* Dest, const TCHAR* Src, BOOL Replace, BOOL EvenIfReadOnly, BOOL /*Attributes*/, DWORD Compress, FCopyMonitor* Monitor)
{
	if (Monitor && !Monitor->Update(0.0f))
		return CR_Cancelled;

	// The suffix names the compressed side; the bytes are copied as they are.
	FString SrcName(Src);
	FString DestName(Dest);
	if (Compress == 1)
		DestName += TEXT(".uz2");
	else if (Compress == 2)
		SrcName += TEXT(".uz2");

	FArchive* Reader = CreateFileReader(*SrcName, 0, &GNull);
	if (!Reader)
		return CR_SourceFailed;
	const INT Size = Reader->TotalSize();
	FArchive* Writer = CreateFileWriter(*DestName, (EvenIfReadOnly ? FW_EvenIfReadOnly : 0) | (Replace ? 0 : FW_CreateNew), &GNull);
	if (!Writer)
	{
		delete Reader;
		return CR_DestFailed;
	}

	DWORD Code = CR_Ok;
	BYTE* Buffer = (BYTE*)appMalloc(COPY_CHUNK);
	INT Percent = 0;
	// A read or write that fails is thrown by the archives; it ends the copy
	// with the code of the side that failed.
	DWORD Failing = CR_SourceFailed;
	try
	{
		for (INT Total = 0; Total < Size; )
		{
			const INT Chunk = Size - Total < COPY_CHUNK ? Size - Total : COPY_CHUNK;
			Failing = CR_SourceFailed;
			Reader->Serialize(Buffer, Chunk);
			Failing = CR_DestFailed;
			Writer->Serialize(Buffer, Chunk);
			if (Monitor)
			{
				const INT NewPercent = (INT)((SQWORD)100 * Total / Size);
				if (NewPercent != Percent)
				{
					Percent = NewPercent;
					if (!Monitor->Update(Percent / 100.0f))
					{
						Code = CR_Cancelled;
						break;
					}
				}
			}
			Total += Chunk;
		}
		Failing = CR_DestFailed;
		if (Code == CR_Ok && !Writer->Close())
			Code = CR_DestFailed;
	}
	catch (const TCHAR*)
	{
		Code = Failing;
	}
	appFree(Buffer);
	delete Writer;

	if (Code != CR_Ok)
	{
		// No partial destination is left behind.
		Delete(*DestName, 0, 0);
	}
	else if (!Reader->Close())
		Code = CR_SourceFailed;
	delete Reader;

	if (Monitor && Code == CR_Ok && !Monitor->Update(1.0f))
		Code = CR_Cancelled;
	return Code;
}

BOOL FFileManagerGeneric::IsDrive(const TCHAR* Path)
{
	// A drive letter and its colon.
	if (Path[0] && appToUpper(Path[0]) != appToLower(Path[0]) && Path[1] == ':' && Path[2] == 0)
		return 1;
	if (appIsPathSeparator(Path[0]) && Path[1] == 0)
		return 1;
	if (appIsPathSeparator(Path[0]) && appIsPathSeparator(Path[1]))
	{
		// Nothing more, a server, or a server and one share.
		const TCHAR* Slash = FindSeparator(Path + 2);
		if (!Slash || !FindSeparator(Slash + 1))
			return 1;
	}
	return 0;
}

BOOL FFileManagerGeneric::MakeDirectory(const TCHAR* Path, BOOL Tree)
{
	checkAt(Tree, CHECK_MakeDirectoryTree);
	const FString Full(Path);
	INT Made = 0;
	BOOL Root = 1;
	for (INT Length = 0; Length <= Full.Length(); Length++)
	{
		if (Length < Full.Length() && !appIsPathSeparator(Full(Length)))
			continue;
		// The first component is the root and is never made.
		const FString Prefix = Full.Left(Length);
		if (Root)
			Root = 0;
		else if (Length && !IsDrive(*Prefix))
		{
			if (!MakeDirectory(*Prefix, 0))
				return 0;
			Made++;
		}
	}
	return Made != 0;
}

BOOL FFileManagerGeneric::DeleteDirectory(const TCHAR* Path, BOOL RequireExists, BOOL Tree)
{
	checkAt(Tree, CHECK_DeleteDirectoryTree);
	if (!*Path)
		return 0;
	const FString Folder(Path);
	const FString Wildcard = Folder * TEXT("*");

	TArray<FString> List;
	FindFiles(List, *Wildcard, 1, 0);
	for (INT i = 0; i < List.Num(); i++)
		if (!Delete(*(Folder * List(i)), 1, 1))
			return 0;

	List.Clear();
	FindFiles(List, *Wildcard, 0, 1);
	for (INT i = 0; i < List.Num(); i++)
		if (!DeleteDirectory(*(Folder * List(i)), 1, 1))
			return 0;

	return DeleteDirectory(Path, RequireExists, 0);
}
