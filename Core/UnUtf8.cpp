// UTF-8 text of files (UnUtf8.h).
#include "UnUtf8.h"
#include "Platform.h"

std::string appToUtf8(const FString& Text)
{
	const size_t Length = Text.Length();
	const size_t Bytes = PlatWideUtf8Length(*Text, Length, PLAT_LONE_SURROGATE_REPLACEMENT);
	std::string Result(Bytes + 1, '\0');
	PlatWideToUtf8(*Text, Length, &Result[0], Result.size(), PLAT_LONE_SURROGATE_REPLACEMENT);
	Result.resize(Bytes);
	return Result;
}

namespace
{
	enum : char32_t { REPLACEMENT_CHARACTER = 0xFFFD };

	// The character of the sequence at Bytes[At], and in Length its bytes;
	// Length 0 when the sequence is malformed.
	char32_t DecodeOne(const BYTE* Bytes, INT Size, INT At, INT& Length)
	{
		const BYTE Lead = Bytes[At];
		Length = 0;
		if (Lead < 0x80)
		{
			Length = 1;
			return Lead;
		}
		// The range of the first continuation byte rules out overlong
		// forms, surrogates and what lies beyond U+10FFFF.
		INT Count;
		BYTE Low = 0x80, High = 0xBF;
		if (Lead >= 0xC2 && Lead <= 0xDF)
			Count = 2;
		else if (Lead >= 0xE0 && Lead <= 0xEF)
		{
			Count = 3;
			Low = Lead == 0xE0 ? 0xA0 : 0x80;
			High = Lead == 0xED ? 0x9F : 0xBF;
		}
		else if (Lead >= 0xF0 && Lead <= 0xF4)
		{
			Count = 4;
			Low = Lead == 0xF0 ? 0x90 : 0x80;
			High = Lead == 0xF4 ? 0x8F : 0xBF;
		}
		else
			return REPLACEMENT_CHARACTER;
		if (At + Count > Size || Bytes[At + 1] < Low || Bytes[At + 1] > High)
			return REPLACEMENT_CHARACTER;
		char32_t Code = Lead & (0x7F >> Count);
		for (INT i = 1; i < Count; i++)
		{
			if ((Bytes[At + i] & 0xC0) != 0x80)
				return REPLACEMENT_CHARACTER;
			Code = (Code << 6) | (Bytes[At + i] & 0x3F);
		}
		Length = Count;
		return Code;
	}
}

BOOL appIsValidUtf8(const BYTE* Bytes, INT Size)
{
	for (INT At = 0, Length = 0; At < Size; At += Length)
	{
		DecodeOne(Bytes, Size, At, Length);
		if (Length == 0)
			return 0;
	}
	return 1;
}

void appFromUtf8(FString& Result, const BYTE* Bytes, INT Size)
{
	// Counted first, so that the string's block has its exact size.
	INT Units = 0;
	for (INT At = 0, Length = 0; At < Size; At += Length ? Length : 1)
		Units += DecodeOne(Bytes, Size, At, Length) >= 0x10000 ? 2 : 1;
	Result.Clear();
	Result.Grow(Units + 1);
	INT Out = 0;
	for (INT At = 0, Length = 0; At < Size; At += Length ? Length : 1)
	{
		const char32_t Code = DecodeOne(Bytes, Size, At, Length);
		if (Code >= 0x10000)
		{
			Result(Out++) = (TCHAR)(0xD800 + ((Code - 0x10000) >> 10));
			Result(Out++) = (TCHAR)(0xDC00 + ((Code - 0x10000) & 0x3FF));
		}
		else
			Result(Out++) = (TCHAR)Code;
	}
	Result(Out) = 0;
}
