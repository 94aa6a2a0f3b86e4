#include "ToolCommandLine.h"
#include "Platform.h"
#include "ToolVersion.h"
#include "UnString.h"
#include "UnConsole.h"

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

void StripSurroundingQuotes(TCHAR* Text)
{
	const INT Length = appStrlen(Text);
	if (Length < 2 || Text[0] != '"' || Text[Length - 1] != '"')
		return;
	for (INT i = 1; i < Length - 1; i++)
		if (Text[i] == '"')
			return;
	for (INT i = 1; i < Length - 1; i++)
		Text[i - 1] = Text[i];
	Text[Length - 2] = 0;
}

void ToolPrint(const TCHAR* Text, EPlatStream Stream)
{
	appConsoleWrite(Stream, Text);
	appConsoleFlush();
}
