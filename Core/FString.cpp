// The framework's string class.
#include <cstdarg>
#include <cstring>
#include "FString.h"
#include "Platform.h"
#include "UnFormat.h"
#include "UnString.h"

namespace
{

const TCHAR EmptyText[1] = { 0 };

void Put(TCHAR*& Out, const TCHAR* Text, INT Length)
{
	if (Length > 0)
		std::memcpy(Out, Text, Length * sizeof(TCHAR));
	Out += Length;
}

} // namespace

FString FString::Join(const TCHAR* A, INT LengthA, const TCHAR* B, INT LengthB, const TCHAR* C, INT LengthC)
{
	FString Result;
	const INT Length = LengthA + LengthB + LengthC;
	if (Length == 0)
		return Result;
	Result.SetExactCount(Length + 1);
	TCHAR* Out = Result.GetData();
	Put(Out, A, LengthA);
	Put(Out, B, LengthB);
	Put(Out, C, LengthC);
	*Out = 0;
	return Result;
}

FString::FString(const TCHAR* Text)
{
	AssignText(Text, appStrlen(Text));
}

FString::FString(const FString& Other)
	: TArray<TCHAR>(Other)
{
}

FString& FString::operator=(const TCHAR* Text)
{
	if (Text != GetData())
		AssignText(Text, appStrlen(Text));
	return *this;
}

FString& FString::operator=(const FString& Other)
{
	if (&Other != this)
	{
		SetExactCount(Other.Num());
		if (Num())
			std::memcpy(GetData(), Other.GetData(), Num() * sizeof(TCHAR));
	}
	return *this;
}

// Makes the string hold Len characters of Text, in a block of exact size.
void FString::AssignText(const TCHAR* Text, INT Len)
{
	// Text may be a tail of this string's own text: move it to the front
	// before the block is resized, which keeps the front.
	TCHAR* Data = GetData();
	const bool Own = Len && Data && Text > Data && Text < Data + GetCapacity();
	if (Own)
		std::memmove(Data, Text, Len * sizeof(TCHAR));
	SetExactCount(Len ? Len + 1 : 0);
	if (Len)
	{
		Data = GetData();
		if (!Own)
			std::memcpy(Data, Text, Len * sizeof(TCHAR));
		Data[Len] = 0;
	}
}

const TCHAR* FString::operator*() const
{
	return Num() ? GetData() : EmptyText;
}

bool FString::operator==(const FString& Other) const
{
	return appStrcmp(**this, *Other) == 0;
}

FString& FString::operator+=(const TCHAR* Text)
{
	const INT Len = appStrlen(Text);
	if (Len == 0)
		return *this;
	// Appending the string's own text: Grow may move the block.
	const TCHAR* Data = GetData();
	const bool Own = Data && Text >= Data && Text < Data + GetCapacity();
	const PTRINT Offset = Own ? Text - Data : 0;
	const INT At = Num() ? Num() - 1 : 0;
	Grow(Num() ? Len : Len + 1);
	TCHAR* Grown = GetData();
	if (Own)
		Text = Grown + Offset;
	std::memcpy(Grown + At, Text, Len * sizeof(TCHAR));
	Grown[At + Len] = 0;
	return *this;
}

FString FString::operator+(const TCHAR* Text) const
{
	return Join(**this, Length(), Text, appStrlen(Text));
}

FString FString::operator*(const TCHAR* Text) const
{
	const TCHAR Separator[2] = { PlatPathSeparator(), 0 };
	const INT Len = Length();
	const bool NeedSeparator = Len && (*this)(Len - 1) != Separator[0];
	return Join(**this, Len, Separator, NeedSeparator ? 1 : 0, Text, appStrlen(Text));
}

FString FString::Left(INT N) const
{
	const INT Len = Length();
	return Join(**this, N < 0 ? 0 : N > Len ? Len : N, nullptr, 0);
}

FString FString::Mid(INT Start, INT N) const
{
	// Clamped as unsigned values: a negative Start lies beyond the end.
	const DWORD Len = Length();
	const DWORD S = (DWORD)Start < Len ? (DWORD)Start : Len;
	DWORD E = (DWORD)Start + (DWORD)N;
	if (E < S)
		E = S;
	if (E > Len)
		E = Len;
	return Join(**this + S, (INT)(E - S), nullptr, 0);
}

INT FString::Find(const TCHAR* Sub, BOOL FromEnd) const
{
	if (!Sub)
		Sub = EmptyText;
	if (!FromEnd)
	{
		const TCHAR* Found = appStrstr(**this, Sub);
		return Found ? (INT)(Found - **this) : -1;
	}
	// Every start from the last character back; an empty Sub matches the first tried.
	const TCHAR* Data = GetData();
	for (INT i = Length() - 1; i >= 0; i--)
	{
		INT j = 0;
		while (Sub[j] && Data[i + j] == Sub[j])
			j++;
		if (!Sub[j])
			return i;
	}
	return -1;
}

FString FString::Format(const TCHAR* Fmt, ...)
{
	INT Size = 1024;
	TCHAR* Buffer = (TCHAR*)appMalloc(Size * sizeof(TCHAR));
	for (;;)
	{
		va_list Args;
		va_start(Args, Fmt);
		const INT Result = appFormatV(Buffer, Size, Fmt, Args);
		va_end(Args);
		// A text beyond the largest block the allocator can address stays cut.
		if (Result >= 0 || Size > MAXINT / 4)
			break;
		Size *= 2;
		Buffer = (TCHAR*)appRealloc(Buffer, Size * sizeof(TCHAR));
	}
	FString Text(Buffer);
	appFree(Buffer);
	return Text;
}

INT appFindNoCase(const TArray<FString>& Texts, const TCHAR* Text)
{
	return Texts.FindIf([Text](const FString& Item) { return appStricmp(*Item, Text) == 0; });
}
