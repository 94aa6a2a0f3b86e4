// What people read on POSIX: paths with '/', text files in UTF-8 with LF,
// the system's own text beside a Win32 number.
#include "PosixInternal.h"

char16_t PlatPathSeparator()
{
	return u'/';
}

EPlatTextEncoding PlatTextFileEncoding()
{
	return PLAT_TEXT_UTF8;
}

const char16_t* PlatTextFileLineEnd()
{
	return u"\n";
}

int PlatNumbersWithSystemText()
{
	return 1;
}
