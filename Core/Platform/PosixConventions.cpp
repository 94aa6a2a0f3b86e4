// What people read on POSIX: paths with '/', text files in UTF-8 with LF.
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
