#include "SortCommandLine.h"
#include "Platform.h"
#include "ToolCommandLine.h"
#include "UnString.h"

namespace
{
	const TCHAR* const LogOption = TEXT("--log");

	// Copies Text into Buffer (SORT_PATH_SIZE cells); 0 when it did not fit.
	BOOL CopyWhole(TCHAR* Buffer, const TCHAR* Text)
	{
		uint32_t Length = 0;
		for (; Text[Length]; Length++)
		{
			if (Length + 1 >= SORT_PATH_SIZE)
			{
				Buffer[0] = 0;
				return 0;
			}
			Buffer[Length] = Text[Length];
		}
		Buffer[Length] = 0;
		return 1;
	}

	// The folder of the words from First on, joined by single blanks, as
	// the tail holds them.
	void JoinWords(const TCHAR* const* Words, INT First, INT Count, FSortCommandLine& Result)
	{
		uint32_t Length = 0;
		const auto Put = [&](TCHAR C) {
			if (Length + 1 < SORT_PATH_SIZE)
				Result.Folder[Length] = C;
			Length++;
		};
		for (INT i = First; i < Count; i++)
		{
			if (i > First)
				Put(' ');
			for (const TCHAR* C = Words[i]; *C; C++)
				Put(*C);
		}
		Result.Folder[Length < SORT_PATH_SIZE ? Length : SORT_PATH_SIZE - 1] = 0;
		Result.FolderLength = Length;
	}

	// Whether Word is Name, or Name and "=" and a value (in *Value).
	BOOL IsOption(const TCHAR* Word, const TCHAR* Name, const TCHAR** Value)
	{
		for (; *Name; Name++, Word++)
			if (*Word != *Name)
				return 0;
		*Value = *Word == '=' ? Word + 1 : nullptr;
		return *Word == 0 || *Word == '=';
	}

	void TakeTail(const TCHAR* Tail, uint32_t TailLength, FSortCommandLine& Result)
	{
		CopyWhole(Result.Folder, Tail);
		// A cut tail is no quoted folder and no request.
		if (TailLength >= SORT_PATH_SIZE)
		{
			Result.FolderLength = TailLength;
			return;
		}
		StripSurroundingQuotes(Result.Folder);
		Result.FolderLength = (uint32_t)appStrlen(Result.Folder);
		const EToolRequest Request = ToolRequestOf(Result.Folder);
		if (Request == EToolRequest::Help)
			Result.Command = ESortCommand::Help;
		else if (Request == EToolRequest::Version)
			Result.Command = ESortCommand::Version;
	}

	BOOL IsThere(const FSortCommandLine& Result)
	{
		return Result.FolderLength < SORT_PATH_SIZE && Result.Folder[0] && PlatGetAttributes(Result.Folder) != PLAT_ATTR_INVALID;
	}

	void Refuse(FSortCommandLine& Result, const TCHAR* Error, const TCHAR* Word = nullptr)
	{
		Result.Command = ESortCommand::Usage;
		Result.Error = Error;
		Result.ErrorWord = Word;
	}

	// "--log FILE" or "--log=FILE" at Words[Index]; advances Index past
	// the value. 0 when the word is no --log.
	BOOL TakeLog(const TCHAR* const* Words, INT& Index, INT Count, FSortCommandLine& Result)
	{
		const TCHAR* Value = nullptr;
		if (!IsOption(Words[Index], LogOption, &Value))
			return 0;
		if (!Value && Index + 1 < Count)
			Value = Words[++Index];
		if (!Value || !*Value)
			Refuse(Result, TEXT("--log wants a file name"));
		else if (!CopyWhole(Result.LogPath, Value))
			Refuse(Result, TEXT("the file name of --log is too long"));
		return 1;
	}
}

void ParseSortCommandLine(const TCHAR* Tail, uint32_t TailLength, const TCHAR* const* Words, INT Count, FSortCommandLine& Result)
{
	BOOL OptionsTaken = 0;
	INT i = 0;
	for (; i < Count; i++)
	{
		const TCHAR* Word = Words[i];
		// "-" alone is a name.
		if (Word[0] != '-' || Word[1] == 0)
			break;
		if (!appStrcmp(Word, TEXT("--")))
		{
			OptionsTaken = 1;
			i++;
			break;
		}
		const EToolRequest Request = ToolRequestOf(Word);
		if (Request != EToolRequest::Run)
		{
			Result.Command = Request == EToolRequest::Help ? ESortCommand::Help : ESortCommand::Version;
			return;
		}
		if (!appStrcmp(Word, TEXT("--dry-run")))
		{
			Result.bDryRun = 1;
			OptionsTaken = 1;
			continue;
		}
		if (TakeLog(Words, i, Count, Result))
		{
			if (Result.Command == ESortCommand::Usage)
				return;
			OptionsTaken = 1;
			continue;
		}
		// Before options existed such a word began the folder: a folder of
		// that name still gets sorted.
		if (OptionsTaken)
			JoinWords(Words, i, Count, Result);
		else
			TakeTail(Tail, TailLength, Result);
		if (!IsThere(Result))
			Refuse(Result, TEXT("unknown option"), Word);
		return;
	}
	if (OptionsTaken)
		JoinWords(Words, i, Count, Result);
	else
		TakeTail(Tail, TailLength, Result);
}
