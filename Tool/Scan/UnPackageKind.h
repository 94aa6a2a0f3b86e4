// What a cache file holds, and where its name came from: two separate
// facts about a file. The numeric values of the kinds carry no order; which
// kind wins when a package holds objects of several is written out by name
// in UnPackageKind.cpp.
#pragma once

#include "Core.h"

// The game's folder of code packages and of its inis, below the game folder.
inline constexpr const TCHAR* GSystemFolder = TEXT("System");
// The extension, without dot, of a download cache's files.
inline constexpr const TCHAR* GCacheExtension = TEXT("uxx");

enum EPackageKind
{
	PK_Generic = 0,   // none of the classes below was seen
	PK_Code = 1,      // the package defines at least one class
	PK_Textures = 2,
	PK_Meshes = 3,
	PK_Sounds = 4,
	PK_Music = 5,
	PK_Level = 6,     // a map
};

// Where a file's package name comes from, the surest first: a cache.ini
// entry replaces a name from the script, and either makes the cross
// reference pass the file by.
enum ENameSource
{
	NS_None = 0,
	NS_CacheIni,
	NS_ScriptSelfRef,
	NS_CrossReference,
	// A package of the same GUID among the known packages that the naming
	// is given (restore's --known folders).
	NS_KnownPackage,
};

// Whether the name is known for certain: no cross reference is needed.
inline BOOL IsExactNameSource(ENameSource Source)
{
	return Source == NS_CacheIni || Source == NS_ScriptSelfRef || Source == NS_KnownPackage;
}

// Whether a name found from Found may replace one found from Current.
BOOL NameSourceReplaces(ENameSource Found, ENameSource Current);

// The kind that objects of a class stand for; PK_Generic for any other class.
EPackageKind KindOfClass(FName ClassName);
// Of two kinds met among a package's objects, the one that names it.
EPackageKind StrongerObjectKind(EPackageKind A, EPackageKind B);
// The extension, without dot, of a file of that kind, and so its output folder.
FName ExtensionOfKind(EPackageKind Kind);
// Whether the description of such a package lists its leaf objects (and
// reads nothing more from the file), rather than its classes.
BOOL DescribesLeafObjects(EPackageKind Kind);
// The kind's word in restore's report ("map", "textures", ...).
const TCHAR* KindWord(EPackageKind Kind);
// The game's folder for packages of an extension (any letter case):
// "Maps" for unr, ...; System for an extension no kind has.
const TCHAR* GameFolderOf(const FString& Extension);
// The extensions of the kinds, each once, in the table's order: the output
// folders in the order they are made, and restore's report columns.
void GetOutputFolders(TArray<FString>& Folders);
// The output folder of an extension, spelt as it was made: a name keeps the
// spelling it was first met in, so the extension "u" may read "U" when a
// package named an object so before, and a file system that tells case
// apart would not find that folder. Other extensions come back as they are.
FString OutputFolderOf(const FString& Extension);
