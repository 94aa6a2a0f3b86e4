// Outside text on one line. File and folder names, names from packages and
// ini text reach the log and the console inside the program's own lines; a
// control character among them would start a line of its own (or move a
// terminal's cursor, or open one of its escape sequences). The devices that
// write lines for people show each such character as "\xNN" (two upper-case
// hex digits) in all the text they are handed, and only then add their own
// line ends and carriage returns: the program's formats hold no control
// character, so the boundary is the device, not each place that prints.
// A byte of the command line that was not UTF-8, which the POSIX back end
// holds as a lone U+DC80 to U+DCFF, is shown as "\xNN" of that byte too.
// A backslash is left as it is: it separates Windows paths.
#pragma once

#include "CoreTypes.h"

enum ELineControls
{
	// 8-bit text (the Windows log): C0 only, U+0000 to U+001F; 0x7F and
	// 0x80 to 0x9F keep the rendering of that code page.
	LC_C0,
	// Unicode text (UTF-8 files, the console): C0, DEL and C1, U+0000 to
	// U+001F and U+007F to U+009F.
	LC_Unicode,
};

// Whether C is shown as "\xNN" in text of that kind.
BOOL appIsLineControl(TCHAR C, ELineControls Kind);

// Copies Text into Dest (Size characters with the NUL; nothing when Size is
// 0) with each line control shown as "\xNN", as far as whole characters fit:
// an escape or a surrogate pair is never cut. Returns how many characters
// of Text were taken; *Written (when given) gets the length written.
INT appEscapeLineText(TCHAR* Dest, INT Size, const TCHAR* Text, ELineControls Kind, INT* Written = nullptr);

// The line controls' kind of the log file on this system.
ELineControls appLogLineControls();
