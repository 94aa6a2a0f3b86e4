// What people read on POSIX: paths with '/', text files in UTF-8 with LF,
// the system's own text beside a Win32 number.
#include "PosixInternal.h"

#include <climits>

char16_t PlatPathSeparator()
{
	return u'/';
}

uint32_t PlatMaxPathLength()
{
	return PATH_MAX - 1;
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
