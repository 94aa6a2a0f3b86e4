// Taking path text apart. Both '\' and '/' separate the parts of a path
// everywhere, as the platform layer takes them. Paths are put together
// with FString's '*', which writes the platform's separator ('\' on
// Windows, '/' on POSIX) and counts only that one at the end of the folder
// as a separator already there, so that joined paths keep the form in which
// they are printed.
#pragma once

#include "FString.h"

/// The dot at which appPathStem cuts a name.
enum EPathDot
{
	PATH_LAST_DOT,  // the extension goes
	PATH_FIRST_DOT, // everything from the first dot goes: a cache file's GUID
};

inline BOOL appIsPathSeparator(TCHAR C) { return C == '\\' || C == '/'; }
/// The index of Path's last separator; -1 when it has none.
INT appPathLastSeparator(const FString& Path);
/// Path before its last separator; empty when it has none.
FString appPathFolder(const FString& Path);
/// Path after its last separator: the name of the file or folder; all of
/// Path when it has no separator.
FString appPathName(const FString& Path);
/// Path's name without the dot at Dot and what follows it; the whole name
/// when it has no dot.
FString appPathStem(const FString& Path, EPathDot Dot = PATH_LAST_DOT);
/// What follows the last dot of Path's name, without the dot; empty when
/// the name has no dot.
FString appPathExtension(const FString& Path);
/// Whether appPathParts gives the empty texts between separators.
enum EPathEmptyParts
{
	PATH_KEEP_EMPTY, // "a//b" gives "a", "" and "b"; "/a" gives "" and "a"
	PATH_SKIP_EMPTY, // "a//b" gives "a" and "b"; "/a" gives "a"
};

/// Appends to Parts the texts between Path's separators, in order. A
/// separator at the end starts no part ("a/" gives "a").
void appPathParts(const FString& Path, TArray<FString>& Parts, EPathEmptyParts Empty);
