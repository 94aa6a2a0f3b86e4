// Taking path text apart and putting it together. Both '\' and '/'
// separate the parts of a path everywhere, as the platform layer takes
// them: appIsPathSeparator is the one rule. Paths are put together with
// FString's '*', which writes the platform's separator ('\' on Windows, '/'
// on POSIX) and counts only that one at the end of the folder as a
// separator already there, so that joined paths keep the form in which they
// are printed; appPathJoin counts either.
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
/// Path up to and with its last separator, to which a name is appended as
/// it is; empty when it has none.
FString appPathFolderPrefix(const FString& Path);
/// Path after its last separator: the name of the file or folder; all of
/// Path when it has no separator.
FString appPathName(const FString& Path);
/// Path's name without the dot at Dot and what follows it; the whole name
/// when it has no dot.
FString appPathStem(const FString& Path, EPathDot Dot = PATH_LAST_DOT);
/// What follows the last dot of Path's name, without the dot; empty when
/// the name has no dot.
FString appPathExtension(const FString& Path);
/// An extension as people write it, with or without its dot: "uxx" of
/// ".uxx" and of "uxx". A lone "." stays, as no extension.
FString appExtensionWithoutDot(const FString& Extension);
/// Name with Extension after a dot: the name of a file of that extension.
FString appPathWithExtension(const FString& Name, const FString& Extension);

/// The number of characters of Path's root: 1 for "\" or "/", 2 for two
/// separators (a network path) and for a drive "C:", 3 for "C:\"; 0 for a
/// relative path.
INT appPathRootLength(const FString& Path);
inline BOOL appPathIsRooted(const FString& Path) { return appPathRootLength(Path) != 0; }
/// Folder and Name with one separator between: the platform's, unless
/// Folder is empty or already ends in either separator.
FString appPathJoin(const FString& Folder, const FString& Name);
/// Parts From to the end, each after the platform's separator but the first.
FString appPathJoinParts(const TArray<FString>& Parts, INT From = 0);
/// Whether appPathParts gives the empty texts between separators.
enum EPathEmptyParts
{
	PATH_KEEP_EMPTY, // "a//b" gives "a", "" and "b"; "/a" gives "" and "a"
	PATH_SKIP_EMPTY, // "a//b" gives "a" and "b"; "/a" gives "a"
};

/// Appends to Parts the texts between Path's separators, in order. A
/// separator at the end starts no part ("a/" gives "a").
void appPathParts(const FString& Path, TArray<FString>& Parts, EPathEmptyParts Empty);

/// A path taken apart into its root, as written, and the names between its
/// separators, without empty ones and ".". ".." stays as written until
/// Normalize.
struct FSplitPath
{
	FString Root;
	TArray<FString> Parts;

	explicit FSplitPath(const FString& Path);
	/// The root and the first Count parts; "." when that is empty.
	FString Join(INT Count) const;
	FString Join() const { return Join(Parts.Num()); }
	/// Takes each ".." out with the part before it, as far as there is one;
	/// one more stays in a relative path and goes at a root.
	void Normalize();
};

/// Path with "." and empty parts, and each ".." with the part before it,
/// taken out as FSplitPath::Normalize does; "." for nothing left.
FString appPathNormalize(const FString& Path);
