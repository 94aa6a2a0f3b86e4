#include "TestText.h"

std::string Narrow(const TCHAR* Text)
{
	std::string Result;
	for (; Text && *Text; Text++)
		Result += *Text < 256 ? (char)*Text : '?';
	return Result;
}

std::u16string Widen(const std::string& Text)
{
	std::u16string Result;
	for (unsigned char C : Text)
		Result += (char16_t)C;
	return Result;
}
