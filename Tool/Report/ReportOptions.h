// The command line of the report program:
//   vellimor-report [-o FILE] [--ini FILE] [--known DIR]... [--] CACHE [GAME]
//   vellimor-report [-o FILE] [--ini FILE] [--known DIR]... [--] GAME
#pragma once

#include "Core.h"

struct FReportOptions
{
	// The folders as given: one (a cache, or a game whose ini names its
	// cache) or two (CACHE, then GAME).
	TArray<FString> Folders;
	// -o: the page; "-" for standard output.
	FString OutputPath = TEXT("vellimor-report.html");
	// --ini: the game's main ini; empty to look for it in GAME/System.
	FString IniPath;
	// --known: folders of real packages that lend their names, in order.
	TArray<FString> KnownFolders;
};

enum class EReportCommand
{
	Run,
	Help,
	Version,
	Usage, // wrong usage; the error says what is wrong
};

// Whether the arguments (program name excluded) ask for the help or the
// version: any "--help", "-h", "/?" or "--version" before a "--". Works
// before the framework has started.
EReportCommand ReportRequestOf(const TCHAR* const* Arguments, INT Count);

// Reads the arguments (program name excluded) into Options. On wrong
// usage returns EReportCommand::Usage with Error set.
EReportCommand ParseReportArguments(const TArray<FString>& Arguments, FReportOptions& Options, FString& Error);

// The usage text, lines ending in "\n".
extern const TCHAR* const GReportUsageText;
