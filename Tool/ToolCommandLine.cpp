/*
 * Recognises the help and version words, strips the quotes around an argument and writes messages
 * to the console streams. ToolRequestIn applies ToolRequestOf to the arguments before "--".
 * ToolUsageError sends the cause and the offending word through PrintEscaped, but the program name
 * as it stands.
 */
#include "ToolCommandLine.h"
#include "Platform.h"
#include "ToolVersion.h"
#include "UnString.h"
#include "UnConsole.h"
#include "UnLineText.h"

const TCHAR* const GToolVersionText = VELLIMOR_VERSION_TEXT;
const TCHAR* const GToolBannerText = TEXT("Vellimor tool v1.0");

EToolRequest ToolRequestOf(const TCHAR* Word)
{
	if (!appStrcmp(Word, TEXT("--help")) || !appStrcmp(Word, TEXT("-h")) || !appStrcmp(Word, TEXT("/?")))
		return EToolRequest::Help;
	if (!appStrcmp(Word, TEXT("--version")))
		return EToolRequest::Version;
	return EToolRequest::Run;
}

EToolRequest ToolRequestIn(const TCHAR* const* Arguments, INT Count)
{
	// The first request wins, and "--" ends the search: "-- --help" gives Run.
	for (INT i = 0; i < Count && appStrcmp(Arguments[i], TEXT("--")); i++)
		if (const EToolRequest Request = ToolRequestOf(Arguments[i]); Request != EToolRequest::Run)
			return Request;
	return EToolRequest::Run;
}

void StripSurroundingQuotes(TCHAR* Text)
{
	const INT Length = appStrlen(Text);
	if (Length < 2 || Text[0] != '"' || Text[Length - 1] != '"')
		return;
	// An inner quote means the outer two may not be a pair, so "a" "b" stays unchanged.
	for (INT i = 1; i < Length - 1; i++)
		if (Text[i] == '"')
			return;
	// Shifts left in place: "ab" with its quotes is 4 long, and the NUL lands at index 2.
	for (INT i = 1; i < Length - 1; i++)
		Text[i - 1] = Text[i];
	Text[Length - 2] = 0;
}

void ToolPrint(const TCHAR* Text, EPlatStream Stream)
{
	appConsoleWrite(Stream, Text);
	appConsoleFlush();
}

namespace
{
	enum { ESCAPE_PIECE = 1024 };

	void PrintEscaped(const TCHAR* Text)
	{
		TCHAR Piece[ESCAPE_PIECE];
		while (*Text)
		{
			const INT Taken = appEscapeLineText(Piece, ESCAPE_PIECE, Text, LC_Unicode);
			appConsoleWrite(PLAT_STANDARD_ERROR, Piece);
			// Counts characters of the source, not of the escaped piece; the loop needs at least
			// one taken per call to end.
			Text += Taken;
		}
	}
}

void ToolUsageError(const TCHAR* Program, const TCHAR* Cause, const TCHAR* Word)
{
	appConsoleWrite(PLAT_STANDARD_ERROR, Program);
	appConsoleWrite(PLAT_STANDARD_ERROR, TEXT(": "));
	PrintEscaped(Cause);
	if (Word)
	{
		appConsoleWrite(PLAT_STANDARD_ERROR, TEXT(" \""));
		PrintEscaped(Word);
		appConsoleWrite(PLAT_STANDARD_ERROR, TEXT("\""));
	}
	appConsoleWrite(PLAT_STANDARD_ERROR, TEXT("; see "));
	appConsoleWrite(PLAT_STANDARD_ERROR, Program);
	appConsoleWrite(PLAT_STANDARD_ERROR, TEXT(" --help\n"));
	appConsoleFlush();
}
