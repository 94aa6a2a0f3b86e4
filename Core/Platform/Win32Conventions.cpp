// What people read on Windows: paths with '\', text files in 8-bit
// characters with CR LF, Win32 numbers alone.
#include "Win32Internal.h"

char16_t PlatPathSeparator()
{
	return u'\\';
}

uint32_t PlatMaxPathLength()
{
	return 1023;
}

EPlatTextEncoding PlatTextFileEncoding()
{
	return PLAT_TEXT_8BIT;
}

const char16_t* PlatTextFileLineEnd()
{
	return u"\r\n";
}

int PlatNumbersWithSystemText()
{
	return 0;
}
