// Text utilities over 16-bit text.
#include <cstdlib>
#include <cstring>
#include "UnString.h"
#include "Platform.h"

INT appStrlen(const TCHAR* Text)
{
	INT Length = 0;
	// Null counts as empty text.
	if (Text)
		while (Text[Length])
			Length++;
	return Length;
}

TCHAR* appStrcpy(TCHAR* Dest, const TCHAR* Src)
{
	// Nothing bounds the copy: Dest must hold all of Src and its NUL.
	TCHAR* Out = Dest;
	while ((*Out++ = *Src++) != 0)
		;
	return Dest;
}

TCHAR* appStrncpy(TCHAR* Dest, const TCHAR* Src, INT MaxCount)
{
	if (MaxCount <= 0)
		return Dest;
	INT i = 0;
	for (; i < MaxCount - 1 && Src[i]; i++)
		Dest[i] = Src[i];
	// The result always ends in a NUL, at the cost of one of the MaxCount cells, and the rest is
	// not padded.
	Dest[i] = 0;
	return Dest;
}

TCHAR* appStrncat(TCHAR* Dest, const TCHAR* Src, INT MaxCount)
{
	// MaxCount is the size of all of Dest, not of the addition. If no NUL lies within it, Dest is
	// left as it is.
	INT Length = 0;
	while (Length < MaxCount && Dest[Length])
		Length++;
	if (Length < MaxCount)
		appStrncpy(Dest + Length, Src, MaxCount - Length);
	return Dest;
}

INT appStrcmp(const TCHAR* A, const TCHAR* B)
{
	for (; *A && *A == *B; A++, B++)
		;
	return (INT)*A - (INT)*B;
}

// Letters are folded to lower case, as the run-time's comparison does, so
// that characters between 'Z' and 'a' sort the same way.
INT appStricmp(const TCHAR* A, const TCHAR* B)
{
	for (;; A++, B++)
	{
		const INT Difference = (INT)appToLower(*A) - (INT)appToLower(*B);
		if (Difference || !*A)
			return Difference;
	}
}

INT appStrnicmp(const TCHAR* A, const TCHAR* B, INT Count)
{
	for (; Count > 0; Count--, A++, B++)
	{
		const INT Difference = (INT)appToLower(*A) - (INT)appToLower(*B);
		if (Difference || !*A)
			return Difference;
	}
	return 0;
}

const TCHAR* appStrstr(const TCHAR* Text, const TCHAR* Find)
{
	if (!*Find)
		return Text;
	for (; *Text; Text++)
	{
		INT i = 0;
		while (Find[i] && Text[i] == Find[i])
			i++;
		if (!Find[i])
			return Text;
	}
	return nullptr;
}

const TCHAR* appStrchr(const TCHAR* Text, TCHAR Ch)
{
	for (;; Text++)
	{
		// Tested before the end, so a search for 0 finds the terminator.
		if (*Text == Ch)
			return Text;
		if (!*Text)
			return nullptr;
	}
}

INT appAtoi(const TCHAR* Text)
{
	while (*Text == ' ' || (*Text >= '\t' && *Text <= '\r'))
		Text++;
	const bool Negative = *Text == '-';
	if (*Text == '-' || *Text == '+')
		Text++;
	// Out-of-range values saturate, as the run-time's conversion does.
	SQWORD Value = 0;
	// Once Value passes 2147483648 further digits are skipped, so it never exceeds 21474836489 and
	// cannot overflow 64 bits.
	for (; *Text >= '0' && *Text <= '9'; Text++)
		if (Value <= (SQWORD)MAXINT + 1)
			Value = Value * 10 + (*Text - '0');
	if (Negative)
		return Value > (SQWORD)MAXINT + 1 ? -MAXINT - 1 : (INT)-Value;
	return Value > MAXINT ? MAXINT : (INT)Value;
}

FLOAT appToFloat(const TCHAR* Text)
{
	char Text8[1024];
	PlatWideToAnsi(Text, Text8, sizeof(Text8));
	// The conversion stops at the first character that cannot belong to the number, so more text
	// may follow; no number gives 0.
	return (FLOAT)std::strtod(Text8, nullptr);
}

const TCHAR* appStrFindWord(const TCHAR* Str, const TCHAR* Find)
{
	if (!Str || !Find || !*Find)
		return nullptr;
	const TCHAR First = appToUpper(*Find);
	const INT Rest = appStrlen(Find) - 1;
	bool AfterAlnum = false;
	for (; *Str; Str++)
	{
		const TCHAR C = appToUpper(*Str);
		// Only the start of a word is checked, not its end: "LOG" is found in "LOGFILE" but not in
		// "MYLOG".
		if (!AfterAlnum && C == First && appStrnicmp(Str + 1, Find + 1, Rest) == 0)
			return Str;
		AfterAlnum = (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9');
	}
	return nullptr;
}

BOOL appHasSwitch(const TCHAR* Stream, const TCHAR* Name)
{
	if (!Stream || !*Stream)
		return 0;
	for (const TCHAR* P = Stream;;)
	{
		// Starting one past P moves each pass beyond the last find. The first character of Stream
		// is skipped too, as no '-' or '/' can precede it.
		const TCHAR* Found = appStrFindWord(P + 1, Name);
		if (!Found)
			return 0;
		if (Found > Stream && (Found[-1] == '-' || Found[-1] == '/'))
			return 1;
		P = Found;
	}
}

BOOL appParseFloat(const TCHAR* Stream, const TCHAR* Match, FLOAT& Value)
{
	const TCHAR* Found = appStrFindWord(Stream, Match);
	if (!Found)
		return 0;
	// The number is read right behind Match, so Match must include its "=". Without a match Value
	// keeps what the caller put there.
	Value = appToFloat(Found + appStrlen(Match));
	return 1;
}

const TCHAR* appWidenAnsi(const ANSICHAR* Text)
{
	// All calls share this buffer: the next one overwrites the text returned before, and longer
	// text is cut to 2047 characters.
	static TCHAR Widened[2048];
	INT i = 0;
	for (; Text && i < (INT)ARRAY_COUNT(Widened) - 1 && Text[i]; i++)
		Widened[i] = (TCHAR)(BYTE)Text[i];
	Widened[i] = 0;
	return Widened;
}

// A plain byte copy; the compiler's library copy is the fast one here.
void appCopyMemory(void* Dest, const void* Src, INT Count)
{
	// A negative Count would turn into a huge unsigned size. The two blocks must not overlap.
	if (Count > 0)
		std::memcpy(Dest, Src, Count);
}
