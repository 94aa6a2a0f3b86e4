#include "RestoreUtf8.h"

#include <cstdint>

std::string Utf8Of(const FString& Text)
{
	std::string Result;
	const TCHAR* C = *Text;
	for (INT i = 0, Length = Text.Length(); i < Length; i++)
	{
		uint32_t Code = C[i];
		if (Code >= 0xD800 && Code <= 0xDBFF && i + 1 < Length && C[i + 1] >= 0xDC00 && C[i + 1] <= 0xDFFF)
			Code = 0x10000 + ((Code - 0xD800) << 10) + (C[++i] - 0xDC00);
		else if (Code >= 0xD800 && Code <= 0xDFFF)
			Code = 0xFFFD;
		if (Code < 0x80)
			Result += (char)Code;
		else if (Code < 0x800)
		{
			Result += (char)(0xC0 | (Code >> 6));
			Result += (char)(0x80 | (Code & 0x3F));
		}
		else if (Code < 0x10000)
		{
			Result += (char)(0xE0 | (Code >> 12));
			Result += (char)(0x80 | ((Code >> 6) & 0x3F));
			Result += (char)(0x80 | (Code & 0x3F));
		}
		else
		{
			Result += (char)(0xF0 | (Code >> 18));
			Result += (char)(0x80 | ((Code >> 12) & 0x3F));
			Result += (char)(0x80 | ((Code >> 6) & 0x3F));
			Result += (char)(0x80 | (Code & 0x3F));
		}
	}
	return Result;
}
