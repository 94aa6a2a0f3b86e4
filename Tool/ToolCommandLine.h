// What a program's command line asks for besides its work: help and the
// version, and the one pair of quotes a Windows shell puts around a path.
// All of it works before the framework has started (no allocation).
#pragma once

#include "CoreTypes.h"
#include "Platform.h"

// The version line of --version: the project's version and the system the
// program was built for, "Vellimor 1.0.0 (Linux x86_64)".
extern const TCHAR* const GToolVersionText;

// The banner that starts each run's output and the sort program's log; a
// fixed text that readers of the log look for, whatever the version.
extern const TCHAR* const GToolBannerText;

enum class EToolRequest
{
	Run,     // the words are the program's own
	Help,    // "--help", "-h" or "/?" alone
	Version, // "--version" alone
};

// What Word asks for when it is the whole command line.
EToolRequest ToolRequestOf(const TCHAR* Word);
// The first help or version word among Arguments, before any "--"; Run
// when there is none (a program with options answers help anywhere).
EToolRequest ToolRequestIn(const TCHAR* const* Arguments, INT Count);

// Drops one pair of double quotes around the whole of Text, when Text
// holds no other quote: a Windows path cannot hold one, and cmd and
// PowerShell quote a path with blanks when they complete it.
void StripSurroundingQuotes(TCHAR* Text);

// Writes Text to the console as it stands: on standard output, or on
// standard error.
void ToolPrint(const TCHAR* Text, EPlatStream Stream = PLAT_STANDARD_OUTPUT);

// The one line of a wrong usage, on standard error:
//   Program: Cause "Word"; see Program --help
// (without Word: "Program: Cause; see Program --help"). The outside text is
// shown with its line controls escaped, so that the line stays one line.
void ToolUsageError(const TCHAR* Program, const TCHAR* Cause, const TCHAR* Word = nullptr);

// The exit code of a wrong usage, the same in both programs.
enum { TOOL_EXIT_USAGE = 2 };
