// UTF-16 <-> UTF-8: the 8-bit text of the POSIX back end, the bytes that
// both back ends write to redirected console output, and appToUtf8
// (UnUtf8.h).
#include "SharedPlatform.h"

#include <cstdlib>

namespace
{
	const char32_t DefaultChar = '?';

	// Next character of UTF-16 text; lone surrogates read as Lone.
	char32_t NextWide(const char16_t* Text, size_t Length, size_t& Pos, EPlatLoneSurrogate Lone)
	{
		const char32_t C = Text[Pos++];
		// Example: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600, and Pos moves by two. A
		// high surrogate in the last unit has no partner and counts as lone.
		if (PlatIsHighSurrogate(C) && Pos < Length && PlatIsLowSurrogate(Text[Pos]))
			return 0x10000 + ((C - 0xD800) << 10) + (Text[Pos++] - 0xDC00);
		// The enumerator's value is itself the character to put in place of the surrogate.
		if (PlatIsHighSurrogate(C) || PlatIsLowSurrogate(C))
			return Lone;
		return C;
	}

	size_t Utf8Bytes(char32_t C)
	{
		return C < 0x80 ? 1 : C < 0x800 ? 2 : C < 0x10000 ? 3 : 4;
	}

	// Writes exactly Utf8Bytes(C) bytes and no NUL, so the caller checks the room first. Example:
	// U+20AC takes the three-byte case and becomes E2 82 AC.
	void PutUtf8(char32_t C, char* Out)
	{
		switch (Utf8Bytes(C))
		{
		case 1:
			Out[0] = static_cast<char>(C);
			break;
		case 2:
			Out[0] = static_cast<char>(0xC0 | (C >> 6));
			Out[1] = static_cast<char>(0x80 | (C & 0x3F));
			break;
		case 3:
			Out[0] = static_cast<char>(0xE0 | (C >> 12));
			Out[1] = static_cast<char>(0x80 | ((C >> 6) & 0x3F));
			Out[2] = static_cast<char>(0x80 | (C & 0x3F));
			break;
		default:
			Out[0] = static_cast<char>(0xF0 | (C >> 18));
			Out[1] = static_cast<char>(0x80 | ((C >> 12) & 0x3F));
			Out[2] = static_cast<char>(0x80 | ((C >> 6) & 0x3F));
			Out[3] = static_cast<char>(0x80 | (C & 0x3F));
			break;
		}
	}

	// Next character of NUL-terminated UTF-8 text. A malformed sequence
	// reads as Malformed and consumes its longest valid-looking prefix (at
	// least one byte), so the next character starts fresh.
	char32_t NextUtf8(const unsigned char*& Text, char32_t Malformed = DefaultChar)
	{
		const unsigned char Lead = *Text++;
		if (Lead < 0x80)
			return Lead;

		size_t Trail;
		char32_t C;
		unsigned char Low = 0x80, High = 0xBF; // range of the first trail byte
		// C0 and C1 could only start overlong forms, 80 to BF are trail bytes, and F5 upwards
		// would pass U+10FFFF; as lead bytes these all fall through to Malformed.
		if (Lead >= 0xC2 && Lead <= 0xDF)
		{
			Trail = 1;
			C = Lead & 0x1F;
		}
		else if (Lead >= 0xE0 && Lead <= 0xEF)
		{
			Trail = 2;
			C = Lead & 0x0F;
			if (Lead == 0xE0)
				Low = 0xA0; // no overlong forms
			if (Lead == 0xED)
				High = 0x9F; // no encoded surrogates
		}
		else if (Lead >= 0xF0 && Lead <= 0xF4)
		{
			Trail = 3;
			C = Lead & 0x07;
			if (Lead == 0xF0)
				Low = 0x90;
			if (Lead == 0xF4)
				High = 0x8F; // nothing above U+10FFFF
		}
		else
			return Malformed;

		for (size_t i = 0; i < Trail; i++)
		{
			// The byte is consumed only after it passes the range test. In E2 82 41 the malformed
			// part is E2 82, and 41 is read again as a fresh 'A'. A NUL is likewise left in place,
			// which is what ends the callers' loops.
			const unsigned char Byte = *Text;
			if (Byte < Low || Byte > High)
				return Malformed; // the NUL stops here too
			C = (C << 6) | (Byte & 0x3F);
			Text++;
			// Only the first trail byte has a narrowed range; the later ones may be anything from
			// 80 to BF.
			Low = 0x80;
			High = 0xBF;
		}
		return C;
	}
}

size_t PlatWideLength(const char16_t* Text)
{
	size_t Length = 0;
	if (Text)
		while (Text[Length])
			Length++;
	return Length;
}

// Steps through the text with the same helpers as PlatWideToUtf8, so with the same Lone this
// length plus one is a buffer size that cuts nothing.
size_t PlatWideUtf8Length(const char16_t* Text, size_t Length, EPlatLoneSurrogate Lone)
{
	size_t Bytes = 0;
	for (size_t Pos = 0; Pos < Length;)
		Bytes += Utf8Bytes(NextWide(Text, Length, Pos, Lone));
	return Bytes;
}

size_t PlatWideToUtf8(const char16_t* Text, size_t Length, char* Buffer, size_t Size, EPlatLoneSurrogate Lone)
{
	if (!Buffer || Size == 0)
		return 0;
	size_t Out = 0;
	for (size_t Pos = 0; Pos < Length;)
	{
		const char32_t C = NextWide(Text, Length, Pos, Lone);
		const size_t Bytes = Utf8Bytes(C);
		// One byte is kept for the NUL. Example: with Size 4, 'a' fits but a following U+20AC does
		// not (1 + 3 > 3). Stopping there, rather than trying shorter characters behind it, keeps
		// the result a true prefix.
		if (Out + Bytes > Size - 1)
			break;
		PutUtf8(C, Buffer + Out);
		Out += Bytes;
	}
	Buffer[Out] = 0;
	return Out;
}

// A malformed sequence counts as one unit, matching the single '?' that PlatUtf8ToWide writes for
// it.
size_t PlatUtf8WideLength(const char* Text)
{
	size_t Units = 0;
	const unsigned char* In = reinterpret_cast<const unsigned char*>(Text ? Text : "");
	while (*In)
		Units += NextUtf8(In) >= 0x10000 ? 2 : 1;
	return Units;
}

size_t PlatUtf8ToWide(const char* Text, char16_t* Buffer, size_t Size)
{
	if (!Buffer || Size == 0)
		return 0;
	size_t Out = 0;
	const unsigned char* In = reinterpret_cast<const unsigned char*>(Text ? Text : "");
	while (*In)
	{
		const char32_t C = NextUtf8(In);
		if (C >= 0x10000)
		{
			if (Out + 2 > Size - 1)
				break;
			// Less 0x10000, the character has 20 bits, ten for each half: U+1F600 leaves 0xF600,
			// which splits into D83D and DE00.
			Buffer[Out++] = static_cast<char16_t>(0xD800 + ((C - 0x10000) >> 10));
			Buffer[Out++] = static_cast<char16_t>(0xDC00 + ((C - 0x10000) & 0x3FF));
		}
		else
		{
			if (Out + 1 > Size - 1)
				break;
			Buffer[Out++] = static_cast<char16_t>(C);
		}
	}
	Buffer[Out] = 0;
	return Out;
}

size_t PlatUtf8ToWideMarked(const char* Text, char16_t* Buffer, size_t Size)
{
	if (Size == 0)
		return 0;
	// One past the last Unicode character, so a malformed sequence cannot be confused with a real
	// '?' in the text.
	const char32_t Malformed = 0x110000;
	size_t Out = 0;
	const unsigned char* In = reinterpret_cast<const unsigned char*>(Text ? Text : "");
	while (*In)
	{
		const unsigned char* const Start = In;
		const char32_t C = NextUtf8(In, Malformed);
		// A malformed sequence takes one unit for each byte it consumed: E2 82 41 becomes DCE2
		// DC82 0041.
		const size_t Units = C == Malformed ? static_cast<size_t>(In - Start) : C >= 0x10000 ? 2 : 1;
		// The same test serves for counting: PlatAnsiToWideSize passes the largest size_t, a bound
		// no real text reaches.
		if (Out + Units > Size - 1)
			break;
		if (!Buffer)
			Out += Units;
		else if (C == Malformed)
			for (const unsigned char* Byte = Start; Byte < In; Byte++)
				Buffer[Out++] = static_cast<char16_t>(0xDC00 + *Byte);
		else if (C >= 0x10000)
		{
			Buffer[Out++] = static_cast<char16_t>(0xD800 + ((C - 0x10000) >> 10));
			Buffer[Out++] = static_cast<char16_t>(0xDC00 + ((C - 0x10000) & 0x3FF));
		}
		else
			Buffer[Out++] = static_cast<char16_t>(C);
	}
	if (Buffer)
		Buffer[Out] = 0;
	return Out;
}

bool PlatUtf8NameToWide(const char* Text, char16_t* Buffer, size_t Size)
{
	if (!Buffer || Size == 0)
		return false;
	// Past every character: a malformed sequence reads as this.
	const char32_t Malformed = 0x110000;
	bool Exact = true;
	size_t Out = 0;
	const unsigned char* In = reinterpret_cast<const unsigned char*>(Text ? Text : "");
	while (*In)
	{
		const unsigned char* const Start = In;
		const char32_t C = NextUtf8(In, Malformed);
		// Enough for four bytes at four units each; NextUtf8 consumes at most three bytes of a
		// malformed sequence, so 12 units are the most used.
		char16_t Units[16];
		size_t Count = 0;
		if (C == Malformed)
		{
			Exact = false;
			static const char Digits[] = "0123456789ABCDEF";
			for (const unsigned char* Byte = Start; Byte < In && Count + 4 <= 16; Byte++)
			{
				Units[Count++] = '\\';
				Units[Count++] = 'x';
				// High half first, then low: the byte FF becomes the four characters \xFF.
				Units[Count++] = static_cast<char16_t>(Digits[*Byte >> 4]);
				Units[Count++] = static_cast<char16_t>(Digits[*Byte & 0xF]);
			}
		}
		else if (C >= 0x10000)
		{
			Units[Count++] = static_cast<char16_t>(0xD800 + ((C - 0x10000) >> 10));
			Units[Count++] = static_cast<char16_t>(0xDC00 + ((C - 0x10000) & 0x3FF));
		}
		else
			Units[Count++] = static_cast<char16_t>(C);
		// What does not fit is cut: the shown form is for a message only.
		for (size_t i = 0; i < Count && Out + 1 < Size; i++)
			Buffer[Out++] = Units[i];
	}
	Buffer[Out] = 0;
	return Exact;
}

FPlatUtf8Text::FPlatUtf8Text(const char16_t* Source)
{
	if (!Source)
		return;
	const size_t Length = PlatWideLength(Source);
	// Measured with the same surrogate rule as the conversion below, so the text is never cut. Up
	// to 1023 bytes plus the NUL stay in Inline.
	const size_t Size = PlatWideUtf8Length(Source, Length, PLAT_LONE_SURROGATE_QUESTION_MARK) + 1;
	char* Buffer = Size <= sizeof(Inline) ? Inline : static_cast<char*>(malloc(Size));
	if (!Buffer)
		return;
	Count = PlatWideToUtf8(Source, Length, Buffer, Size, PLAT_LONE_SURROGATE_QUESTION_MARK);
	// Set last, so that Get gives null and Bytes gives 0 when the allocation fails.
	Text = Buffer;
}

FPlatUtf8Text::~FPlatUtf8Text()
{
	// Text may point into the object itself, and only a block from malloc may go to free.
	if (Text && Text != Inline)
		free(Text);
}
