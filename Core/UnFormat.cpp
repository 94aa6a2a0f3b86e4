// The framework's formatter over 16-bit text.
//
// Integers are converted here, so their text does not depend on the
// run-time library. Floating values go through the run-time's 8-bit
// snprintf with the same flags and precision (its output is the same
// correctly rounded text everywhere) and are widened; infinities and NaNs
// are spelled here, as run-time libraries disagree about them. Widths are
// applied here for every conversion.
//
// Argument widths: without a modifier (and with "l", which is 32 bits on
// Windows) an integer argument is 32 bits; "h" and "hh" cut it to 16 and 8
// bits; "ll" and "I64" take 64 bits; "z" takes a size_t. "%n" is not
// supported, and like any unknown conversion it is printed literally.
#include <cmath>
#include <cstdio>
#include "UnFormat.h"

namespace
{

// Floating precisions above this are taken as this; a double's exact
// decimal expansion is shorter, and the text then fits FloatBuffer.
enum { MAX_FLOAT_PRECISION = 1100, FLOAT_BUFFER_SIZE = 1536 };

enum ELengthModifier
{
	LM_None,
	LM_Char,  // hh
	LM_Short, // h
	LM_Long,  // l
	LM_Wide,  // ll, I64
	LM_Size,  // z
};

struct FFormatArgs
{
	va_list List;
};

// Stores what fits in Room characters and counts everything.
struct FFormatSink
{
	TCHAR* Dest;
	SQWORD Room;
	SQWORD Length;

	void Put(TCHAR C)
	{
		if (Length < Room)
			Dest[Length] = C;
		Length++;
	}
	void Repeat(TCHAR C, SQWORD N)
	{
		for (; N > 0 && Length < Room; N--)
			Dest[Length++] = C;
		if (N > 0)
			Length += N;
	}
	void Text(const TCHAR* Text, SQWORD N)
	{
		for (SQWORD i = 0; i < N; i++)
			Put(Text[i]);
	}
};

struct FFormatSpec
{
	bool Left = false;
	bool Plus = false;
	bool Space = false;
	bool Zero = false;
	bool Alt = false;
	INT Width = 0;
	INT Precision = -1; // none
	ELengthModifier Modifier = LM_None;
};

// Reads a decimal count, saturating at MAXINT.
INT ParseCount(const TCHAR*& P)
{
	SQWORD Value = 0;
	for (; *P >= '0' && *P <= '9'; P++)
		if ((Value = Value * 10 + (*P - '0')) > MAXINT)
			Value = MAXINT;
	return (INT)Value;
}

// Pads Body (BodyLength characters, made by Emit) to the width.
template <typename F>
void Pad(FFormatSink& Sink, const FFormatSpec& Directive, SQWORD BodyLength, F&& Emit)
{
	const SQWORD Fill = Directive.Width > BodyLength ? Directive.Width - BodyLength : 0;
	if (!Directive.Left)
		Sink.Repeat(' ', Fill);
	Emit();
	if (Directive.Left)
		Sink.Repeat(' ', Fill);
}

void EmitText(FFormatSink& Sink, const FFormatSpec& Directive, const TCHAR* Text)
{
	if (!Text)
		Text = TEXT("(null)");
	// The precision bounds how far the text is read.
	SQWORD Length = 0;
	while ((Directive.Precision < 0 || Length < Directive.Precision) && Text[Length])
		Length++;
	Pad(Sink, Directive, Length, [&] { Sink.Text(Text, Length); });
}

void EmitInteger(FFormatSink& Sink, const FFormatSpec& Directive, QWORD Magnitude, bool Negative, bool Signed, INT Base, bool Upper)
{
	const char* DigitSet = Upper ? "0123456789ABCDEF" : "0123456789abcdef";
	TCHAR Digits[72];
	INT DigitCount = 0;
	if (Magnitude != 0 || Directive.Precision != 0)
		do
		{
			Digits[DigitCount++] = (TCHAR)DigitSet[Magnitude % Base];
			Magnitude /= Base;
		} while (Magnitude);

	TCHAR Prefix[2];
	INT PrefixLength = 0;
	if (Signed && Negative)
		Prefix[PrefixLength++] = '-';
	else if (Signed && Directive.Plus)
		Prefix[PrefixLength++] = '+';
	else if (Signed && Directive.Space)
		Prefix[PrefixLength++] = ' ';
	if (Directive.Alt && Base == 16 && DigitCount && !(DigitCount == 1 && Digits[0] == '0'))
	{
		Prefix[PrefixLength++] = '0';
		Prefix[PrefixLength++] = Upper ? 'X' : 'x';
	}

	SQWORD Zeros = Directive.Precision > DigitCount ? Directive.Precision - DigitCount : 0;
	// "#o" makes sure the text starts with a 0.
	if (Directive.Alt && Base == 8 && Zeros == 0 && (DigitCount == 0 || Digits[DigitCount - 1] != '0'))
		Zeros = 1;
	SQWORD Length = PrefixLength + Zeros + DigitCount;
	if (Directive.Zero && !Directive.Left && Directive.Precision < 0 && Directive.Width > Length)
	{
		Zeros += Directive.Width - Length;
		Length = Directive.Width;
	}
	Pad(Sink, Directive, Length, [&] {
		Sink.Text(Prefix, PrefixLength);
		Sink.Repeat('0', Zeros);
		for (INT i = DigitCount - 1; i >= 0; i--)
			Sink.Put(Digits[i]);
	});
}

void EmitFloat(FFormatSink& Sink, const FFormatSpec& Directive, double Value, TCHAR Conversion)
{
	char Buffer[FLOAT_BUFFER_SIZE];
	const bool Upper = Conversion == 'F' || Conversion == 'E' || Conversion == 'G';
	if (!std::isfinite(Value))
	{
		const char* Sign = std::signbit(Value) ? "-" : Directive.Plus ? "+" : Directive.Space ? " " : "";
		const char* Word = std::isnan(Value) ? (Upper ? "NAN" : "nan") : (Upper ? "INF" : "inf");
		std::snprintf(Buffer, sizeof(Buffer), "%s%s", Sign, Word);
	}
	else
	{
		char Format[16];
		INT F = 0;
		Format[F++] = '%';
		if (Directive.Plus)
			Format[F++] = '+';
		if (Directive.Space)
			Format[F++] = ' ';
		if (Directive.Alt)
			Format[F++] = '#';
		Format[F++] = '.';
		Format[F++] = '*';
		Format[F++] = (char)Conversion;
		Format[F] = 0;
		const int Precision = Directive.Precision < 0 ? 6 : Directive.Precision > MAX_FLOAT_PRECISION ? MAX_FLOAT_PRECISION : Directive.Precision;
		std::snprintf(Buffer, sizeof(Buffer), Format, Precision, Value);
	}

	SQWORD Length = 0;
	while (Buffer[Length])
		Length++;
	// Zero padding goes between the sign and the digits; never for inf/nan.
	const bool Signed = Buffer[0] == '-' || Buffer[0] == '+' || Buffer[0] == ' ';
	SQWORD Zeros = 0;
	if (Directive.Zero && !Directive.Left && std::isfinite(Value) && Directive.Width > Length)
		Zeros = Directive.Width - Length;
	Pad(Sink, Directive, Length + Zeros, [&] {
		SQWORD i = 0;
		if (Signed)
			Sink.Put((TCHAR)Buffer[i++]);
		Sink.Repeat('0', Zeros);
		for (; i < Length; i++)
			Sink.Put((TCHAR)(BYTE)Buffer[i]);
	});
}

SQWORD FetchSigned(FFormatArgs& Args, ELengthModifier Modifier)
{
	switch (Modifier)
	{
	case LM_Wide: return va_arg(Args.List, long long);
	case LM_Size: return (SQWORD)va_arg(Args.List, ptrdiff_t);
	case LM_Short: return (short)va_arg(Args.List, int);
	case LM_Char: return (signed char)va_arg(Args.List, int);
	default: return va_arg(Args.List, int);
	}
}

QWORD FetchUnsigned(FFormatArgs& Args, ELengthModifier Modifier)
{
	switch (Modifier)
	{
	case LM_Wide: return va_arg(Args.List, unsigned long long);
	case LM_Size: return va_arg(Args.List, size_t);
	case LM_Short: return (unsigned short)va_arg(Args.List, unsigned int);
	case LM_Char: return (unsigned char)va_arg(Args.List, unsigned int);
	default: return va_arg(Args.List, unsigned int);
	}
}

// Parses the flags, width, precision and modifier after a '%'.
void ParseSpec(const TCHAR*& P, FFormatSpec& Directive, FFormatArgs& Args)
{
	for (;; P++)
	{
		if (*P == '-') Directive.Left = true;
		else if (*P == '+') Directive.Plus = true;
		else if (*P == ' ') Directive.Space = true;
		else if (*P == '0') Directive.Zero = true;
		else if (*P == '#') Directive.Alt = true;
		else break;
	}
	if (*P == '*')
	{
		P++;
		const INT Width = va_arg(Args.List, int);
		if (Width < 0)
			Directive.Left = true;
		Directive.Width = Width < 0 ? (Width == -MAXINT - 1 ? MAXINT : -Width) : Width;
	}
	else
		Directive.Width = ParseCount(P);
	if (*P == '.')
	{
		P++;
		if (*P == '*')
		{
			P++;
			const INT Precision = va_arg(Args.List, int);
			Directive.Precision = Precision < 0 ? -1 : Precision;
		}
		else
			Directive.Precision = ParseCount(P);
	}
	if (P[0] == 'h' && P[1] == 'h') { Directive.Modifier = LM_Char; P += 2; }
	else if (P[0] == 'h') { Directive.Modifier = LM_Short; P++; }
	else if (P[0] == 'l' && P[1] == 'l') { Directive.Modifier = LM_Wide; P += 2; }
	else if (P[0] == 'l') { Directive.Modifier = LM_Long; P++; }
	else if (P[0] == 'I' && P[1] == '6' && P[2] == '4') { Directive.Modifier = LM_Wide; P += 3; }
	else if (P[0] == 'z') { Directive.Modifier = LM_Size; P++; }
}

// Formats one directive starting at the '%' P points at; returns the
// position after it.
const TCHAR* FormatDirective(FFormatSink& Sink, const TCHAR* P, FFormatArgs& Args)
{
	const TCHAR* Start = P++;
	FFormatSpec Directive;
	ParseSpec(P, Directive, Args);
	const TCHAR Conversion = *P;
	switch (Conversion)
	{
	case 's':
		EmitText(Sink, Directive, va_arg(Args.List, const TCHAR*));
		break;
	case 'c':
	{
		const TCHAR Char = (TCHAR)va_arg(Args.List, int);
		Pad(Sink, Directive, 1, [&] { Sink.Put(Char); });
		break;
	}
	case 'i':
	case 'd':
	{
		const SQWORD Value = FetchSigned(Args, Directive.Modifier);
		const QWORD Magnitude = Value < 0 ? 0 - (QWORD)Value : (QWORD)Value;
		EmitInteger(Sink, Directive, Magnitude, Value < 0, true, 10, false);
		break;
	}
	case 'u':
		EmitInteger(Sink, Directive, FetchUnsigned(Args, Directive.Modifier), false, false, 10, false);
		break;
	case 'x':
	case 'X':
		EmitInteger(Sink, Directive, FetchUnsigned(Args, Directive.Modifier), false, false, 16, Conversion == 'X');
		break;
	case 'o':
		EmitInteger(Sink, Directive, FetchUnsigned(Args, Directive.Modifier), false, false, 8, false);
		break;
	case 'p':
	{
		FFormatSpec Pointer;
		Pointer.Left = Directive.Left;
		Pointer.Width = Directive.Width;
		Pointer.Precision = 2 * sizeof(void*);
		EmitInteger(Sink, Pointer, (QWORD)(uintptr_t)va_arg(Args.List, void*), false, false, 16, true);
		break;
	}
	case 'f':
	case 'F':
	case 'e':
	case 'E':
	case 'g':
	case 'G':
		EmitFloat(Sink, Directive, va_arg(Args.List, double), Conversion);
		break;
	case '%':
		Sink.Put('%');
		break;
	default:
		// Unknown, or the format ended inside the directive: show it as written.
		Sink.Text(Start, P - Start);
		if (!Conversion)
			return P;
		Sink.Put(Conversion);
		break;
	}
	return P + 1;
}

SQWORD FormatInto(FFormatSink& Sink, const TCHAR* Format, va_list Args)
{
	FFormatArgs Copy;
	va_copy(Copy.List, Args);
	for (const TCHAR* P = Format ? Format : TEXT(""); *P; )
	{
		if (*P == '%')
			P = FormatDirective(Sink, P, Copy);
		else
			Sink.Put(*P++);
	}
	va_end(Copy.List);
	return Sink.Length;
}

} // namespace

INT appFormatV(TCHAR* Dest, INT Size, const TCHAR* Format, va_list Args)
{
	if (Size <= 0)
		return -1;
	FFormatSink Sink = { Dest, (SQWORD)Size - 1, 0 };
	const SQWORD Length = FormatInto(Sink, Format, Args);
	if (Length < Size)
	{
		Dest[Length] = 0;
		return (INT)Length;
	}
	Dest[Size - 1] = 0;
	return -1;
}

INT appFormat(TCHAR* Dest, INT Size, const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const INT Result = appFormatV(Dest, Size, Format, Args);
	va_end(Args);
	return Result;
}

