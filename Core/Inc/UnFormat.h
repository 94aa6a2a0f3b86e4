// The framework's own formatter over 16-bit text, with the conventions of
// the wide printf family:
//   %s  16-bit text (null prints "(null)")     %c  one character (int)
//   %i %d  INT    %u  DWORD    %x %X  hexadecimal DWORD    %f %e %g  double
//   %%  a percent sign
// Flags '-', '+', ' ', '0', '#', a width and a precision (both may be '*').
// Length modifiers: "ll" and "I64" take a 64-bit argument (SQWORD or QWORD);
// "l", "h" and "z" are accepted ("z" takes a size_t). Without a modifier
// an integer argument is 32 bits wide, so a 64-bit value must be printed
// with "ll" to appear in full. "l" is 32 bits, as on Windows; "h" and "hh"
// cut the value to 16 and 8 bits. %p prints the address as upper-case hex
// digits, two per byte of a pointer. An unknown conversion (%n included) is
// printed as written. The output is the same on every platform.
#pragma once

#include <cstdarg>
#include "CoreTypes.h"

// Formats into Dest, which holds Size characters. When the text is shorter
// than Size it is written with its NUL and its length is returned;
// otherwise the first Size - 1 characters and a NUL are written and -1 is
// returned. So a buffer of 1024 takes a text of 1023 characters at once.
INT appFormatV(TCHAR* Dest, INT Size, const TCHAR* Format, va_list Args);
INT appFormat(TCHAR* Dest, INT Size, const TCHAR* Format, ...);

