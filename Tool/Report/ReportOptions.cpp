/*
 * Holds the help text and turns the command line into options. It is read in two steps:
 * ReportRequestOf looks at the raw arguments for help or version, and ParseReportArguments then
 * sorts the words into folders and options with values, using TakeValue to match each option.
 * Parsing stops at the first mistake, with a message in Error. Nothing here touches the disk, so
 * whether a folder exists or which kind a lone one is stays undecided.
 */
#include "ReportOptions.h"
#include "ToolCommandLine.h"

// Kept by hand beside the table in ParseReportArguments: a new option there does not appear in the
// help until it is added here.
const TCHAR* const GReportUsageText = TEXT(
	"Usage: vellimor-report [-o FILE] [--ini FILE] [--known DIR]... CACHE [GAME]\n"
	"       vellimor-report [-o FILE] [--ini FILE] [--known DIR]... GAME\n"
	"Writes one HTML page that shows the download cache CACHE of a game built on\n"
	"the Unreal Engine: for every cache file its kind, the name found and how\n"
	"(as vellimor finds it), its size and package version; for maps the title,\n"
	"author, screenshot and the packages they need; for textures pictures; for\n"
	"music its format and title; for sounds their names and lengths; for code\n"
	"the classes it defines. CACHE and GAME are only read, never changed.\n"
	"\n"
	"With GAME, the page says of each file whether the game has it installed\n"
	"(a package of the same GUID where the game searches) or another version\n"
	"of it, and of each package a map needs whether it is in the cache, in the\n"
	"game, one of the game's own or missing. A folder given alone is a game when\n"
	"it has a System folder (or with --ini): its ini names the cache then\n"
	"(CachePath= and CacheExt= in [Core.System]); otherwise it is the cache.\n"
	"\n"
	"The page is whole by itself: its pictures are in it, and it loads nothing\n"
	"from anywhere; it reads without scripts, and its own small script adds a\n"
	"filter box and sorting.\n"
	"\n"
	"  -o FILE            write the page to FILE (default vellimor-report.html in\n"
	"                     the current folder); an existing FILE must be an\n"
	"                     earlier page; - is standard output\n"
	"  --ini FILE         the game's main ini (the search paths, the cache folder)\n"
	"                     instead of the one in GAME/System\n"
	"  --known DIR        a folder of real packages: a cache file with the GUID of\n"
	"                     one of them takes its name (repeatable)\n"
	"  --help, -h, /?     this text\n"
	"  --version          the version\n"
	"  --                 the words after it are the folders, even when they\n"
	"                     start with '-'\n"
	"\n"
	"Exit code: 0 done (files that cannot be read are on the page), 1 a failure\n"
	"(CACHE or GAME missing, CACHE, its cache.ini or the ini unreadable, a page\n"
	"that could not be written), 2 wrong usage (also a page in CACHE, a page\n"
	"that would replace another file, GAME alone when its ini names no cache).\n");

// Run only means that neither help nor a version was asked for. The arguments may still be wrong,
// which ParseReportArguments finds out.
EReportCommand ReportRequestOf(const TCHAR* const* Arguments, INT Count)
{
	switch (ToolRequestIn(Arguments, Count))
	{
	case EToolRequest::Help:    return EReportCommand::Help;
	case EToolRequest::Version: return EReportCommand::Version;
	default:                    return EReportCommand::Run;
	}
}

namespace
{
	// "NAME VALUE" or "NAME=VALUE" (for a long NAME); advances Index past
	// what it took. Missing is set when the value is not there.
	BOOL TakeValue(const TArray<FString>& Arguments, INT& Index, const TCHAR* Name, FString& Value, BOOL& Missing)
	{
		const FString& Word = Arguments(Index);
		const INT Length = appStrlen(Name);
		// Compares just the start of the word; what follows the name decides below whether it is
		// this option.
		if (Word.Length() < Length || appStrcmp(*Word.Left(Length), Name) != 0)
			return 0;
		// Only long names take the "=" form: "--ini=a.ini" gives "a.ini", while "-o=a" falls
		// through and ends as an unknown option. "--ini=" gives an empty value, which the caller
		// refuses.
		if (Word(Length) == '=' && Length > 2)
		{
			Value = Word.Mid(Length + 1);
			return 1;
		}
		// At the end of the word this reads the terminating zero. Anything else means a longer
		// word, such as "--initial", that merely begins with the name.
		if (Word(Length) != 0)
			return 0;
		if (Index + 1 >= Arguments.Num())
		{
			Missing = 1;
			return 1;
		}
		// The next word is taken whatever it looks like, which is how "-o -" can name standard
		// output.
		Value = Arguments(++Index);
		return 1;
	}

	// An option with a value: the value must not be empty.
	struct FValueOption
	{
		const TCHAR* Name;
		// Completes the message for an empty value, as in "--ini wants a file name".
		const TCHAR* Wants;
	};
}

// Returns Run or Usage. On Usage, Options may already hold the words read before the mistake, so
// it is not to be used then.
EReportCommand ParseReportArguments(const TArray<FString>& Arguments, FReportOptions& Options, FString& Error)
{
	// The position in this table is the number tested at the end of the loop: 0 is the output, 1
	// the ini, and everything after falls to the known folders. A new row needs its own branch
	// there.
	static const FValueOption ValueOptions[] = {
		{ TEXT("-o"), TEXT("a file name") },
		{ TEXT("--ini"), TEXT("a file name") },
		{ TEXT("--known"), TEXT("a folder") },
	};
	BOOL OptionsEnd = 0;
	for (INT i = 0; i < Arguments.Num(); i++)
	{
		const FString& Word = Arguments(i);
		// A single "-" and an empty word count as folders here; the empty one is refused after the
		// loop. Once "--" has been seen, even "--ini" is a folder.
		if (OptionsEnd || Word.Length() < 2 || Word(0) != '-')
		{
			Options.Folders.Append(Word);
			continue;
		}
		if (!appStrcmp(*Word, TEXT("--")))
		{
			OptionsEnd = 1;
			continue;
		}
		INT Taken = -1;
		FString Value;
		BOOL Missing = 0;
		for (INT Option = 0; Option < (INT)(sizeof(ValueOptions) / sizeof(ValueOptions[0])) && Taken < 0; Option++)
			if (TakeValue(Arguments, i, ValueOptions[Option].Name, Value, Missing))
				Taken = Option;
		if (Taken < 0)
		{
			Error = FString::Format(TEXT("unknown option \"%s\""), *Word);
			return EReportCommand::Usage;
		}
		if (Missing)
		{
			Error = FString::Format(TEXT("%s wants a value"), ValueOptions[Taken].Name);
			return EReportCommand::Usage;
		}
		if (Value.Length() == 0)
		{
			Error = FString::Format(TEXT("%s wants %s"), ValueOptions[Taken].Name, ValueOptions[Taken].Wants);
			return EReportCommand::Usage;
		}
		// A repeated -o or --ini replaces the earlier value, while each --known adds one more
		// folder.
		if (Taken == 0)
			Options.OutputPath = Value;
		else if (Taken == 1)
			Options.IniPath = Value;
		else
			Options.KnownFolders.Append(Value);
	}
	// The folders keep the order in which they were given, so with two the first is CACHE and the
	// second GAME.
	if (Options.Folders.Num() < 1 || Options.Folders.Num() > 2)
	{
		Error = Options.Folders.Num() < 1 ? FString(TEXT("CACHE or GAME is needed")) : FString::Format(TEXT("one CACHE and one GAME, not %i folders"), Options.Folders.Num());
		return EReportCommand::Usage;
	}
	for (INT i = 0; i < Options.Folders.Num(); i++)
		if (Options.Folders(i).Length() == 0)
		{
			Error = TEXT("CACHE and GAME must not be empty");
			return EReportCommand::Usage;
		}
	return EReportCommand::Run;
}
