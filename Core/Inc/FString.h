// The framework's string: an array of 16-bit characters whose count
// includes the terminating NUL. Construction and assignment size the block
// exactly; appends use the array's growth.
#pragma once

#include "TArray.h"

// The direction argument of FString::Find.
enum { FIND_FROM_START = 0, FIND_FROM_END = 1 };

class FString : public TArray<TCHAR>
{
public:
	FString() {}
	FString(const TCHAR* Text);
	FString(const FString& Other);
	FString& operator=(const TCHAR* Text);
	FString& operator=(const FString& Other);

	/// The text; never null (an empty string gives a shared empty text).
	/// Valid until the string next changes.
	const TCHAR* operator*() const;
	INT Length() const { return Num() ? Num() - 1 : 0; }
	/// Exact equality of the texts (letter case counts).
	bool operator==(const FString& Other) const;
	bool operator!=(const FString& Other) const { return !(*this == Other); }

	FString& operator+=(const TCHAR* Text);
	FString& operator+=(const FString& Other) { return *this += *Other; }
	FString operator+(const TCHAR* Text) const;
	FString operator+(const FString& Other) const { return *this + *Other; }
	/// The path join: the platform's separator ('\\' on Windows, '/' on
	/// POSIX) goes between unless this is empty or ends in it (the other
	/// separator at the end does not count). UnPath.h takes paths apart.
	FString operator*(const TCHAR* Text) const;
	FString operator*(const FString& Other) const { return *this * *Other; }

	/// The first N characters; N is clamped to the text.
	FString Left(INT N) const;
	/// N characters from Start; both are clamped to the text (a negative
	/// Start lies beyond its end and gives an empty string).
	FString Mid(INT Start, INT N = MAXINT) const;
	/// The index of the first (or, with FIND_FROM_END, the last) place
	/// where Sub starts, -1 when there is none; case-sensitive.
	INT Find(const TCHAR* Sub, BOOL FromEnd = FIND_FROM_START) const;

	static FString Format(const TCHAR* Format, ...);

private:
	void AssignText(const TCHAR* Text, INT Len);
	// A new string of the given pieces, with exact capacity.
	static FString Join(const TCHAR* A, INT LengthA, const TCHAR* B, INT LengthB, const TCHAR* C = nullptr, INT LengthC = 0);
};

/// The index of the first of Texts that equals Text when ASCII letter case
/// is set aside (as file names and extensions compare); -1 when none does.
INT appFindNoCase(const TArray<FString>& Texts, const TCHAR* Text);
