/*
 * Turns a game folder into the cache folder and file extension that its ini names, and words the
 * errors on the way. FindCacheThroughIni checks the folder, loads the ini, then tests its values
 * in turn. Location is written only once every check has passed, so a failed call leaves it as it
 * was.
 */
#include "RestoreCacheLocation.h"
#include "RestoreNames.h"
#include "RestoreSearchPaths.h"

BOOL IsFolderOrSay(const TCHAR* What, const FString& Path)
{
	FFileInfo Info;
	if (GFileManager->GetFileInfo(*Path, Info, 1))
	{
		if (Info.bFolder)
			return 1;
	}
	// A path too long for the system is no missing folder.
	else if (const DWORD Code = appLastErrorCode())
		if (Code != PLAT_ERROR_FILE_NOT_FOUND && Code != PLAT_ERROR_PATH_NOT_FOUND)
		{
			GFeedback->Logf(HN_Error, TEXT("ERROR: the %s folder %s cannot be looked at: %s"), What, *Path, appSystemErrorText(Code));
			return 0;
		}
	// Also reached when the path exists but is no folder, or when the system gave no error code.
	GFeedback->Logf(HN_Error, TEXT("ERROR: the %s folder %s does not exist"), What, *Path);
	return 0;
}

void SayCacheUnreadable(const FString& Cache, DWORD Code)
{
	GFeedback->Logf(HN_Error, TEXT("ERROR: the cache folder %s cannot be read: %s"), *Cache, appSystemErrorText(Code));
}

INT FindCacheThroughIni(const FString& Game, const FString& IniPath, FRestoreGameIni& Ini, FCacheLocation& Location)
{
	if (!IsFolderOrSay(TEXT("game"), Game))
		return 1;
	FString Error;
	if (!Ini.Load(Game, IniPath, Error))
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s"), *Error);
		return 1;
	}
	// Load also succeeds when it finds no fitting ini; the path is then empty.
	if (Ini.GetPath().Length() == 0)
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: no CACHE was given, and the game's ini cannot name it: %s; give CACHE before GAME"), *Ini.GetNote());
		return 2;
	}
	if (Ini.GetCachePath().Length() == 0)
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: no CACHE was given, and %s names no CachePath= in [%s]; give CACHE before GAME"), *Ini.GetPath(), GGameIniSection);
		return 2;
	}
	const FString Extension = appExtensionWithoutDot(Ini.GetCacheExt());
	// Tested as the end of a whole file name: "a?b" is refused for its question mark.
	if (Extension.Length() && RefusedFileNameReason(appPathWithExtension(FString(TEXT("x")), Extension)))
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s names cache files of the extension \"%s\" (CacheExt= in [%s]), which is no plain extension; give CACHE before GAME"), *Ini.GetPath(), *Ini.GetCacheExt(), GGameIniSection);
		return 2;
	}
	Location.Cache = GameSystemPath(Game, Ini.GetCachePath());
	// With no CacheExt= the extension already in Location stays.
	if (Extension.Length())
		Location.Extension = Extension;
	return 0;
}
