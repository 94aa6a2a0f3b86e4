/*
 * Turns the words of the command line into FRestoreOptions, or into an error text for wrong usage.
 * RestoreRequestOf has to be asked first, because ParseRestoreArguments knows no help or version
 * words: it would call "--help" an unknown option and take "/?" for a folder. The parser walks the
 * words once, sets the folders aside and gives them their roles at the end, when their number is
 * known.
 */
#include "RestoreOptions.h"
#include "RestoreNames.h"
#include "ToolCommandLine.h"
#include "UnPackageKind.h"

// The default rate of 75 is written out here and set in FRestoreOptions::MinRate, so a change to
// one has to be made in the other.
const TCHAR* const GRestoreUsageText = TEXT(
	"Usage: vellimor-restore [--dry-run] [--min-rate R] [--json FILE] [--folder EXT=DIR]...\n"
	"                        [--ini FILE] [--known DIR]... [CACHE] GAME\n"
	"Copies the packages of the download cache CACHE of a game built on the Unreal\n"
	"Engine back under their real names into the game folder GAME. The files are\n"
	"found and named as vellimor does it (cache.ini, the script's own name, or the\n"
	"other cache files' references); CACHE is only read, never changed. Without\n"
	"CACHE, the game's ini names it (CachePath= and CacheExt= in [Core.System]).\n"
	"\n"
	"Each named file is copied to GAME/<folder>/<Name>.<ext>, the folder being the\n"
	"first one inside GAME that the game's ini (in GAME/System, the one with\n"
	"Paths= in [Core.System]) searches for the extension; without such an entry:\n"
	"u to System, unr to Maps, utx to Textures, uax to Sounds, umx to Music, usm to\n"
	"Meshes, any other extension to System. Nothing in GAME is replaced: a file that\n"
	"is there with the same bytes counts as already there, a package of the same\n"
	"GUID in any folder the game searches as already installed, and a file of the\n"
	"name with other content (also under a name that differs only in letter case,\n"
	"or another version in any folder searched) is a conflict and stays as it is.\n"
	"\n"
	"The line of each file and the summary go to standard output; the progress\n"
	"(on a terminal only), the warnings and the errors go to standard error.\n"
	"\n"
	"  --dry-run          say what would be copied; write nothing but the report\n"
	"  --min-rate R       copy a file named by cross reference only when its rate\n"
	"                     is at least R (0 to 100, default 75: at least two hits\n"
	"                     and no miss)\n"
	"  --json FILE        write a report of every cache file to FILE (UTF-8 JSON)\n"
	"                     when the run ends; an existing FILE must be an earlier\n"
	"                     report; - is standard output (the lines then go to\n"
	"                     standard error)\n"
	"  --folder EXT=DIR   put files with extension EXT into GAME/DIR\n"
	"  --ini FILE         the game's main ini (the search paths, the cache folder)\n"
	"                     instead of the one in GAME/System\n"
	"  --known DIR        a folder of real packages: a cache file with the GUID of\n"
	"                     one of them takes its name (repeatable)\n"
	"  --help, -h, /?     this text\n"
	"  --version          the version\n"
	"  --                 the words after it are the folders, even when they\n"
	"                     start with '-'\n"
	"\n"
	"Exit code: 0 done (conflicts and files without a name are reported, not\n"
	"failures), 1 a failure (CACHE or GAME missing, CACHE, its cache.ini or the\n"
	"ini of --ini unreadable, a file that could not be copied or that changed\n"
	"since it was read, a report that could not be written), 2 wrong usage (also\n"
	"a game folder or a report in CACHE, a report that would replace another\n"
	"file, GAME alone when its ini names no cache folder).\n");

FString FRestoreOptions::FolderFor(const FString& Extension) const
{
	// Searching from the end makes the last choice win: after "utx=A" and "UTX=B", "utx" gives B,
	// as the comparison ignores letter case.
	for (INT i = FolderExtensions.Num() - 1; i >= 0; i--)
		if (appStricmp(*FolderExtensions(i), *Extension) == 0)
			return FolderNames(i);
	return FString(GameFolderOf(Extension));
}

BOOL FRestoreOptions::HasFolderFor(const FString& Extension) const
{
	return appFindNoCase(FolderExtensions, *Extension) != -1;
}

ERestoreCommand RestoreRequestOf(const TCHAR* const* Arguments, INT Count)
{
	switch (ToolRequestIn(Arguments, Count))
	{
	case EToolRequest::Help:    return ERestoreCommand::Help;
	case EToolRequest::Version: return ERestoreCommand::Version;
	// Run means only that no help or version word was met; the arguments may still be wrong, which
	// ParseRestoreArguments finds out.
	default:                    return ERestoreCommand::Run;
	}
}

namespace
{
	// A rate from 0 to 100: digits with at most one decimal point.
	BOOL ParseRate(const TCHAR* Text, FLOAT& Rate)
	{
		// Scale is 0 until the decimal point, then the weight of the last digit read: "7.5" gives
		// 7, the point sets Scale to 1, and the 5 adds 5 * 0.1.
		double Value = 0, Scale = 0;
		INT Digits = 0;
		for (const TCHAR* C = Text; *C; C++)
		{
			// A second point fails this test, is no digit either, and so ends in the refusal
			// below, as a sign or a blank does.
			if (*C == '.' && Scale == 0)
				Scale = 1;
			else if (*C >= '0' && *C <= '9')
			{
				Digits++;
				if (Scale != 0)
					Value += (*C - '0') * (Scale /= 10);
				else
					Value = Value * 10 + (*C - '0');
			}
			else
				return 0;
		}
		// The digit count refuses an empty text and a lone "."; "5." and ".5" pass. Rate is
		// written only on success, so a refused text leaves the caller's value alone.
		if (Digits == 0 || Value > 100)
			return 0;
		Rate = (FLOAT)Value;
		return 1;
	}

	// "--name VALUE" or "--name=VALUE"; advances Index past what it took.
	BOOL TakeValue(const TArray<FString>& Arguments, INT& Index, const TCHAR* Name, FString& Value, BOOL& Missing)
	{
		const FString& Word = Arguments(Index);
		const INT Length = appStrlen(Name);
		if (Word.Length() < Length || appStrcmp(*Word.Left(Length), Name) != 0)
			return 0;
		// The character after the name decides: '=' starts the value, the end of the word means
		// that the next word is the value, and anything else, as in "--jsonx", makes it a
		// different option.
		if (Word(Length) == '=')
		{
			Value = Word.Mid(Length + 1);
			return 1;
		}
		if (Word(Length) != 0)
			return 0;
		if (Index + 1 >= Arguments.Num())
		{
			Missing = 1;
			return 1;
		}
		// The next word is taken whatever it begins with, so "--json -" can name standard output.
		// Advancing Index keeps the caller's loop from reading the value again as a word of its
		// own.
		Value = Arguments(++Index);
		return 1;
	}

	BOOL ParseFolder(const FString& Value, FRestoreOptions& Options, FString& Error)
	{
		const INT Equals = Value.Find(TEXT("="));
		// Position 0 is refused like a missing "=": "=Textures" names no extension.
		if (Equals <= 0)
		{
			Error = FString::Format(TEXT("--folder wants EXT=DIR, not \"%s\""), *Value);
			return 0;
		}
		const FString Extension = appExtensionWithoutDot(Value.Left(Equals));
		const FString Folder = Value.Mid(Equals + 1);
		// The added "x" keeps an extension such as "con" from being refused as a device name,
		// which it is not after a package name; a path separator or a forbidden character in it is
		// still found.
		if (const TCHAR* Reason = RefusedFileNameReason(Extension + TEXT("x")))
		{
			Error = FString::Format(TEXT("--folder %s: the extension cannot be used (%s)"), *Value, Reason);
			return 0;
		}
		if (const TCHAR* Reason = RefusedFolderReason(Folder))
		{
			Error = FString::Format(TEXT("--folder %s: the folder cannot be used (%s)"), *Value, Reason);
			return 0;
		}
		// FolderFor reads both lists by one index, so they grow together, and only after both
		// parts have passed.
		Options.FolderExtensions.Append(Extension);
		Options.FolderNames.Append(Folder);
		return 1;
	}
}

ERestoreCommand ParseRestoreArguments(const TArray<FString>& Arguments, FRestoreOptions& Options, FString& Error)
{
	TArray<FString> Folders;
	BOOL OptionsEnd = 0;
	for (INT i = 0; i < Arguments.Num(); i++)
	{
		const FString& Word = Arguments(i);
		// A lone "-" and an empty word count as folders here, and so does every word after "--".
		if (OptionsEnd || Word.Length() < 2 || Word(0) != '-')
		{
			Folders.Append(Word);
			continue;
		}
		FString Value;
		BOOL Missing = 0;
		if (!appStrcmp(*Word, TEXT("--")))
			OptionsEnd = 1;
		else if (!appStrcmp(*Word, TEXT("--dry-run")))
			Options.bDryRun = 1;
		else if (TakeValue(Arguments, i, TEXT("--min-rate"), Value, Missing))
		{
			// Missing is tested first in each of these branches, so that an absent value gets the
			// common message after the chain and not one about an empty or malformed value.
			if (!Missing && !ParseRate(*Value, Options.MinRate))
			{
				Error = FString::Format(TEXT("--min-rate wants a number from 0 to 100, not \"%s\""), *Value);
				return ERestoreCommand::Usage;
			}
		}
		else if (TakeValue(Arguments, i, TEXT("--json"), Value, Missing))
		{
			if (!Missing && Value.Length() == 0)
			{
				Error = TEXT("--json wants a file name");
				return ERestoreCommand::Usage;
			}
			Options.bJson = 1;
			Options.JsonPath = Value;
		}
		else if (TakeValue(Arguments, i, TEXT("--folder"), Value, Missing))
		{
			if (!Missing && !ParseFolder(Value, Options, Error))
				return ERestoreCommand::Usage;
		}
		else if (TakeValue(Arguments, i, TEXT("--ini"), Value, Missing))
		{
			if (!Missing && Value.Length() == 0)
			{
				Error = TEXT("--ini wants a file name");
				return ERestoreCommand::Usage;
			}
			Options.IniPath = Value;
		}
		else if (TakeValue(Arguments, i, TEXT("--known"), Value, Missing))
		{
			if (!Missing && Value.Length() == 0)
			{
				Error = TEXT("--known wants a folder");
				return ERestoreCommand::Usage;
			}
			Options.KnownFolders.Append(Value);
		}
		else
		{
			Error = FString::Format(TEXT("unknown option \"%s\""), *Word);
			return ERestoreCommand::Usage;
		}
		if (Missing)
		{
			Error = FString::Format(TEXT("%s wants a value"), *Word);
			return ERestoreCommand::Usage;
		}
	}
	if (Folders.Num() < 1 || Folders.Num() > 2)
	{
		Error = Folders.Num() < 1 ? FString(TEXT("GAME is needed (and CACHE unless the game's ini names it)")) : FString::Format(TEXT("one CACHE and one GAME, not %i folders"), Folders.Num());
		return ERestoreCommand::Usage;
	}
	Options.Game = Folders(Folders.Num() - 1);
	if (Folders.Num() == 2)
		Options.Cache = Folders(0);
	// An empty Options.Cache means that the ini names the cache, so an empty CACHE word has to be
	// refused here or it would pass for none given.
	if ((Folders.Num() == 2 && Options.Cache.Length() == 0) || Options.Game.Length() == 0)
	{
		Error = TEXT("CACHE and GAME must not be empty");
		return ERestoreCommand::Usage;
	}
	return ERestoreCommand::Run;
}
