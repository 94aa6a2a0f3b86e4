// The archive base operations, the compact-index and string readers, and the
// text of the last system error.
#include <cstring>
#include "FArchive.h"
#include "FOutputDevice.h"
#include "UnCheck.h"
#include "Platform.h"

FArchiveDummySave GArchiveDummySave;

void FArchive::SerializeBits(void* Data, INT LengthBits)
{
	Serialize(Data, (LengthBits + 7) / 8);
	// Bits beyond the value in the last byte are not part of it.
	if (IsLoading && LengthBits > 0 && (LengthBits & 7))
		((BYTE*)Data)[LengthBits / 8] &= (BYTE)((1 << (LengthBits & 7)) - 1);
}

BOOL FArchive::AtEnd()
{
	// An archive that knows no size (a writer) is never at its end.
	const INT Pos = Tell();
	const INT Size = TotalSize();
	return Pos != -1 && Size != -1 && Pos >= Size;
}

namespace
{
	BYTE ReadByte(FArchive& Ar)
	{
		// An archive that delivers nothing (a saving one) reads zeros.
		BYTE B = 0;
		Ar.Serialize(&B, 1);
		return B;
	}

	// 8-bit text, widened. The bytes a loading archive still holds come in
	// a few reads rather than one call per byte; any beyond its end are read
	// one by one, so a read past the end fails at the same byte as before,
	// with the same characters stored ahead of it.
	void ReadNarrowText(FArchive& Ar, TCHAR* Text, INT Count)
	{
		const INT At = Ar.Tell(), Total = Ar.TotalSize();
		INT Held = Ar.IsLoading && At >= 0 && Total > At ? Total - At : 0;
		INT i = 0;
		BYTE Bytes[256] = {};
		while (i < Count && Held > 0)
		{
			INT Chunk = Count - i < Held ? Count - i : Held;
			if (Chunk > (INT)sizeof(Bytes))
				Chunk = (INT)sizeof(Bytes);
			Ar.Serialize(Bytes, Chunk);
			for (INT k = 0; k < Chunk; k++)
				Text[i + k] = Bytes[k];
			i += Chunk;
			Held -= Chunk;
		}
		for (; i < Count; i++)
			Text[i] = ReadByte(Ar);
	}
}

INT appReadCompactIndex(FArchive& Ar)
{
	BYTE B[5] = { 0, 0, 0, 0, 0 };
	INT Last = 0;
	B[0] = ReadByte(Ar);
	if (B[0] & 0x40)
	{
		// Each further byte says in bit 7 whether another follows; the fifth
		// is used whole.
		for (Last = 1; Last < 5; Last++)
		{
			B[Last] = ReadByte(Ar);
			if (Last == 4 || !(B[Last] & 0x80))
				break;
		}
	}
	DWORD V = 0;
	if (Last == 4)
		V = B[4];
	for (INT i = (Last == 4 ? 3 : Last); i >= 1; i--)
		V = V * 128 + (B[i] & 0x7F);
	V = V * 64 + (B[0] & 0x3F);
	if (B[0] & 0x80)
		V = 0u - V;
	return (INT)V;
}

FArchive& FArchive::operator<<(FString& Str)
{
	const INT N = appReadCompactIndex(*this);
	const INT Limit = StringLimit > 0 ? StringLimit : 65535;
	// The magnitude of the most negative count does not fit an INT.
	const DWORD Magnitude = N < 0 ? 0u - (DWORD)N : (DWORD)N;
	if (Magnitude > (DWORD)Limit)
		appThrowFormatted(TEXT("String size overflowed %u/%i"), Magnitude, Limit);

	const INT Count = (INT)Magnitude;
	Str.Clear(Count);
	// Zeroed first, so that a read that fails half way leaves no
	// undefined characters behind.
	Str.AddDefaulted(Count);
	if (N >= 0)
		ReadNarrowText(*this, Str.GetData(), Count);
	else
	{
		for (INT i = 0; i < Count; i++)
		{
			BYTE Unit[2] = { 0, 0 };
			Serialize(Unit, 2);
			Str(i) = (TCHAR)(Unit[0] | (Unit[1] << 8));
		}
	}
	if (IsLoading && Str.Num() == 1)
		Str.Clear();
	// A damaged file may hold a string without its NUL; the text must
	// end inside the storage.
	if (Str.Num() > 0)
		Str(Str.Num() - 1) = 0;
	return *this;
}

void appCheckArrayCount(FArchive& Ar, INT Count)
{
	// Every element takes at least one byte of the archive; an archive
	// without a size or position can only refuse negative counts.
	const INT Size = Ar.TotalSize();
	const INT Pos = Ar.Tell();
	const BOOL Known = Size >= 0 && Pos >= 0;
	const INT Left = Known ? Size - Pos : -1;
	if (Count < 0 || (Known && Count > Left))
		appThrowFormatted(TEXT("Bad array count %i/%i"), Count, Left);
}

DWORD appLastErrorCode()
{
	return PlatGetLastError();
}

FPlatError appLastError()
{
	return PlatGetLastErrorPair();
}

FPlatError appErrorOf(DWORD Code)
{
	const FPlatError Last = PlatGetLastErrorPair();
	if (Last.Code == Code)
		return Last;
	return { Code, PlatSystemErrorFor(Code) };
}

const TCHAR* appSystemErrorText()
{
	return appSystemErrorText(PlatGetLastErrorPair());
}

const TCHAR* appSystemErrorText(DWORD Code)
{
	return appSystemErrorText(appErrorOf(Code));
}

const TCHAR* appSystemErrorText(const FPlatError& Error)
{
	static TCHAR Text[1024];
	std::memset(Text, 0, sizeof(Text));
	PlatSystemErrorText(Error, Text, ARRAY_COUNT(Text));
	Text[ARRAY_COUNT(Text) - 1] = 0;
	for (TCHAR* P = Text; *P; P++)
		if (*P == '\r' || *P == '\n')
		{
			*P = 0;
			break;
		}
	return Text;
}

const TCHAR* appReasonText(const TCHAR* Reason, const FPlatError& Error)
{
	static TCHAR Text[1024];
	if (!PlatNumbersWithSystemText() || appFormatFixed(Text, TEXT("%s: %s"), Reason, appSystemErrorText(Error)) < 0)
		appFormatFixed(Text, TEXT("%s"), Reason);
	return Text;
}
