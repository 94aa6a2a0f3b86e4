// The names that a cache folder's cache.ini gives its files, loaded once
// into a value that the scan is given: its section "Cache", whose keys are
// the cache files' names up to their first dot and whose values are the
// packages' file names.
#pragma once

#include "Core.h"
#include "FConfigCache.h"

class FOpenFolder;

class FCacheIni
{
public:
	/// Reads the cache.ini of the cache folder as it was opened (a link at
	/// the name is not followed). A folder without one gives no names, and
	/// true. False, with why in Error (the system's text, or the file's
	/// size and the limit), when it is there but cannot be read whole: the
	/// names it holds would be lost, so a front end stops before it changes
	/// anything.
	BOOL Load(const FOpenFolder& Folder, FString& Error);

	/// The value for the cache file at Path (relative or whole: only its
	/// name counts); null when cache.ini has none.
	const FString* Find(const FString& Path) const;

private:
	FIniSection Names;
};
