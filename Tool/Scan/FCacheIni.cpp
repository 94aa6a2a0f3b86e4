// A cache folder's cache.ini (FCacheIni.h).
#include "FCacheIni.h"
#include "FConfigCacheIni.h"
#include "FFileManager.h"
#include "UnPath.h"

namespace
{
	const TCHAR* const CACHE_INI = TEXT("cache.ini");
	const TCHAR* const CACHE_SECTION = TEXT("Cache");
}

BOOL FCacheIni::Load(const FOpenFolder& Folder, FString& Error)
{
	Names = FIniSection();
	FFileInfo Info;
	if (!GFileManager->GetFileInfoIn(Folder, CACHE_INI, Info))
	{
		const DWORD Code = appLastErrorCode();
		// A cache without cache.ini is no problem; one that cannot be looked at is.
		if (Code == PLAT_ERROR_FILE_NOT_FOUND || Code == PLAT_ERROR_PATH_NOT_FOUND)
			return 1;
		Error = appSystemErrorText(Code);
		return 0;
	}
	FString Text;
	if (!appReadTextFileIn(Text, Folder, CACHE_INI, Error))
		return 0;
	FConfigFile File;
	File.Parse(Text);
	if (const FIniSection* Section = File.Find(FString(CACHE_SECTION)))
		Names = *Section;
	return 1;
}

const FString* FCacheIni::Find(const FString& Path) const
{
	// The key: the file name without folder, up to its first dot.
	return Names.Find(appPathStem(Path, PATH_FIRST_DOT));
}
