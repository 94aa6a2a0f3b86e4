/*
 * Converts between 8-bit and 16-bit text one character at a time and picks lines out of a log.
 */
#include "TestText.h"

std::string Narrow(const TCHAR* Text)
{
	std::string Result;
	// A null pointer gives an empty string.
	for (; Text && *Text; Text++)
		Result += *Text < 256 ? (char)*Text : '?';
	return Result;
}

std::u16string Widen(const std::string& Text)
{
	std::u16string Result;
	// Through unsigned char, byte 0xE9 becomes 0x00E9 and is not sign-extended.
	for (unsigned char C : Text)
		Result += (char16_t)C;
	return Result;
}

std::vector<std::string> LinesWith(const std::string& Text, const std::string& Part)
{
	std::vector<std::string> Lines;
	size_t Start = 0;
	// Text after the last '\n' is not looked at.
	for (size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1)
	{
		const std::string Line = Text.substr(Start, End - Start);
		if (Line.find(Part) != std::string::npos)
			Lines.push_back(Line);
	}
	return Lines;
}
