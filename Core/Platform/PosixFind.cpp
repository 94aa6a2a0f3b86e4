// Find first / next on POSIX. The folder part of the pattern is read in
// full when the search starts; the last component is matched as a
// Windows wildcard, ignoring ASCII case. The matches are sorted so that
// runs do not depend on the order the file system keeps. Names that hold
// a backslash are never returned; names that are not UTF-8 come back
// marked Inexact.
#include "PosixInternal.h"
#include "SharedPlatform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	char16_t FoldCase(char16_t C)
	{
		return C >= 'A' && C <= 'Z' ? static_cast<char16_t>(C + ('a' - 'A')) : C;
	}

	// Units of the character at Name: 2 for a surrogate pair, else 1.
	size_t CharUnits(const char16_t* Name)
	{
		return PlatIsHighSurrogate(Name[0]) && PlatIsLowSurrogate(Name[1]) ? 2 : 1;
	}

	bool SameChar(const char16_t* Name, const char16_t* Pattern, size_t Units)
	{
		for (size_t i = 0; i < Units; i++)
			if (FoldCase(Name[i]) != FoldCase(Pattern[i]))
				return false;
		return true;
	}

	// '*' matches any run of characters, '?' exactly one. Greedy with a
	// single back-tracking point, which suffices for these two wildcards.
	bool MatchWildcard(const char16_t* Name, const char16_t* Pattern, size_t PatternLength)
	{
		const char16_t* const PatternEnd = Pattern + PatternLength;
		const char16_t* StarPattern = nullptr;
		const char16_t* StarName = nullptr;
		while (*Name)
		{
			const size_t Units = CharUnits(Name);
			if (Pattern < PatternEnd && *Pattern == '*')
			{
				StarPattern = ++Pattern;
				StarName = Name;
			}
			else if (Pattern < PatternEnd && *Pattern == '?')
			{
				Pattern++;
				Name += Units;
			}
			else if (Pattern + Units <= PatternEnd && SameChar(Name, Pattern, Units))
			{
				Pattern += Units;
				Name += Units;
			}
			else if (StarPattern)
			{
				Pattern = StarPattern;
				StarName += CharUnits(StarName);
				Name = StarName;
			}
			else
				return false;
		}
		while (Pattern < PatternEnd && *Pattern == '*')
			Pattern++;
		return Pattern == PatternEnd;
	}

	// As on Windows, a pattern ending in ".*" also takes names without an
	// extension ("*.*" is everything).
	bool MatchPattern(const char16_t* Name, const char16_t* Pattern, size_t Length)
	{
		if (MatchWildcard(Name, Pattern, Length))
			return true;
		return Length >= 2 && Pattern[Length - 2] == '.' && Pattern[Length - 1] == '*'
			&& MatchWildcard(Name, Pattern, Length - 2);
	}

	// Reads the matching entries of Folder into Find. 0 and the last error
	// set on failure.
	int Collect(DIR* Folder, const char16_t* Wildcard, size_t WildcardLength, FPlatFindList& Find)
	{
		FPlatFindData Entry;
		for (;;)
		{
			errno = 0;
			const struct dirent* Item = readdir(Folder);
			if (!Item)
				return errno ? PosixFailErrno(errno, nullptr) : 1;
			const char* Name = Item->d_name;
			if (strcmp(Name, ".") == 0 || strcmp(Name, "..") == 0)
				continue;
			// Paths above this layer take a backslash for a separator, so
			// such a name would come back as a path into other folders.
			// Windows allows no backslash in a name; it is passed over.
			if (strchr(Name, '\\'))
				continue;
			// Names are at most 255 bytes, which always fit; a longer one
			// could not be handed back whole and is left out. (A name that
			// is not UTF-8 is handed back marked Inexact, for its warning.)
			if (PlatUtf8WideLength(Name) >= sizeof(Entry.Name) / sizeof(Entry.Name[0]))
				continue;
			Entry.Inexact = PlatUtf8NameToWide(Name, Entry.Name, sizeof(Entry.Name) / sizeof(Entry.Name[0])) ? 0 : 1;
			if (!MatchPattern(Entry.Name, Wildcard, WildcardLength))
				continue;
			// An entry gone since readdir is listed as a plain file.
			Entry.Attributes = PosixAttributesAt(dirfd(Folder), Name);
			if (Entry.Attributes == PLAT_ATTR_INVALID)
				Entry.Attributes = PLAT_ATTR_NORMAL;
			if (!PlatFindListAppend(Find, Entry))
				return PosixFail(PLAT_ERROR_NOT_ENOUGH_MEMORY);
		}
	}

	const size_t NoFolder = static_cast<size_t>(-1);

	// Opens the folder part of the pattern; a missing folder (or a file in
	// its place) is error 3.
	DIR* OpenFolder(const char16_t* Pattern, size_t FolderLength)
	{
		DIR* Result;
		int Err;
		if (FolderLength == NoFolder)
		{
			Result = opendir(".");
			Err = errno;
		}
		else
		{
			// A pattern that starts with the separator lists the root.
			const FPosixPath Folder(FolderLength ? Pattern : u"/", FolderLength ? FolderLength : 1);
			if (!Folder.Ok())
				return nullptr;
			Result = opendir(Folder.Get());
			Err = errno;
		}
		if (!Result)
			PosixFail(Err == ENOENT || Err == ENOTDIR ? PLAT_ERROR_PATH_NOT_FOUND : PosixErrorFromErrno(Err, nullptr));
		return Result;
	}
}

namespace
{
	// Collects the matches of Wildcard in Folder (closed here) and hands
	// out the first one.
	FPlatFind FindIn(DIR* Folder, const char16_t* Wildcard, size_t WildcardLength, FPlatFindData* Data)
	{
		if (!Folder)
			return nullptr;
		FPlatFindList* Find = PlatFindListNew();
		if (!Find)
		{
			closedir(Folder);
			return nullptr;
		}
		const int Read = Collect(Folder, Wildcard, WildcardLength, *Find);
		closedir(Folder);
		if (!Read)
		{
			PlatFindListFree(Find);
			return nullptr;
		}
		return PlatFindListFinish(Find, Data);
	}
}

FPlatFind PlatRealFindFirst(const char16_t* Pattern, FPlatFindData* Data)
{
	if (!Pattern || !Data)
	{
		PosixFail(PLAT_ERROR_INVALID_PARAMETER);
		return nullptr;
	}
	const size_t Length = PlatWideLength(Pattern);
	size_t FolderLength = NoFolder;
	for (size_t i = 0; i < Length; i++)
		if (Pattern[i] == '\\' || Pattern[i] == '/')
			FolderLength = i;
	const size_t WildcardStart = FolderLength == NoFolder ? 0 : FolderLength + 1;

	return FindIn(OpenFolder(Pattern, FolderLength), Pattern + WildcardStart, Length - WildcardStart, Data);
}

// The held descriptor names the folder but may not read it (O_PATH): "."
// opened through it is the same folder, read from the start.
FPlatFind PlatRealFindFirstAt(FPlatFolder Folder, const char16_t* Wildcard, FPlatFindData* Data)
{
	if (!Data || !PlatIsPlainName(Wildcard, false))
	{
		PosixFail(Data ? PLAT_ERROR_INVALID_NAME : PLAT_ERROR_INVALID_PARAMETER);
		return nullptr;
	}
	const int Held = PosixFolderDescriptor(Folder);
	if (Held < 0)
	{
		PosixFail(PLAT_ERROR_INVALID_HANDLE);
		return nullptr;
	}
	int Fd;
	do
		Fd = openat(Held, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	while (Fd < 0 && errno == EINTR);
	DIR* Listing = Fd < 0 ? nullptr : fdopendir(Fd);
	if (!Listing)
	{
		PosixFailErrno(errno, nullptr);
		if (Fd >= 0)
			close(Fd);
		return nullptr;
	}
	return FindIn(Listing, Wildcard, PlatWideLength(Wildcard), Data);
}
