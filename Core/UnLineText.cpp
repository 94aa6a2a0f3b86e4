// Control characters of outside text shown as "\xNN" (UnLineText.h).
#include "UnLineText.h"
#include "Platform.h"

namespace
{
	enum { ESCAPE_LENGTH = 4 };

	BOOL IsHighSurrogate(TCHAR C)
	{
		return C >= 0xD800 && C <= 0xDBFF;
	}

	BOOL IsLowSurrogate(TCHAR C)
	{
		return C >= 0xDC00 && C <= 0xDFFF;
	}

	void PutEscape(TCHAR* Out, TCHAR C)
	{
		static const char Digits[] = "0123456789ABCDEF";
		Out[0] = '\\';
		Out[1] = 'x';
		Out[2] = (TCHAR)Digits[(C >> 4) & 0xF];
		Out[3] = (TCHAR)Digits[C & 0xF];
	}
}

BOOL appIsLineControl(TCHAR C, ELineControls Kind)
{
	return C < 0x20 || (Kind == LC_Unicode && C >= 0x7F && C <= 0x9F);
}

INT appEscapeLineText(TCHAR* Dest, INT Size, const TCHAR* Text, ELineControls Kind, INT* Written)
{
	INT In = 0, Out = 0;
	if (Size > 0 && Text)
	{
		const INT Room = Size - 1;
		while (Text[In])
		{
			const TCHAR C = Text[In];
			// A lone U+DC80 to U+DCFF is a byte of a command line that was
			// not UTF-8 (PlatAnsiToWide): shown as that byte.
			const BOOL MarkedByte = C >= 0xDC80 && C <= 0xDCFF;
			if (appIsLineControl(C, Kind) || MarkedByte)
			{
				if (Out + ESCAPE_LENGTH > Room)
					break;
				PutEscape(Dest + Out, (TCHAR)(C & 0xFF));
				Out += ESCAPE_LENGTH;
				In++;
				continue;
			}
			const INT Units = IsHighSurrogate(C) && IsLowSurrogate(Text[In + 1]) ? 2 : 1;
			if (Out + Units > Room)
				break;
			for (INT i = 0; i < Units; i++)
				Dest[Out++] = Text[In++];
		}
		Dest[Out] = 0;
	}
	if (Written)
		*Written = Out;
	return In;
}

ELineControls appLogLineControls()
{
	return PlatTextFileEncoding() == PLAT_TEXT_UTF8 ? LC_Unicode : LC_C0;
}
