// What a cache file is named, worked out once, from its record, its
// candidates and the packages known elsewhere, for every front end: the
// sort's result line and move, and restore's entry and copy, are made
// from it alone.
#pragma once

#include "FCacheRecord.h"
#include "FNameCandidates.h"

// Packages known apart from the cache (restore's --known folders): a
// package of the same GUID names a file that the cache does not name for
// certain.
class FKnownPackages
{
public:
	virtual ~FKnownPackages() {}
	/// The file name ("Name.ext", or "Name") of a known package with the
	/// GUID; null when none is known.
	virtual const TCHAR* FileNameOf(const FPackageGuid& Guid) const = 0;
};

struct FNaming
{
	// NS_CacheIni, NS_ScriptSelfRef or NS_KnownPackage: certain;
	// NS_CrossReference: the best candidate; NS_None: unknown.
	ENameSource Source = NS_None;
	// The package name without extension; empty when unknown.
	FString Name;
	// Of a name by cross reference: the candidate's score (0 to 1) and the
	// rate printed for it, a percentage.
	FLOAT Score = 0.f;
	FLOAT Rate = 0.f;
	// The extension as the sort's result line prints it: of the kind, or
	// from cache.ini (the empty name None for "X."); a known package's
	// extension comes in the two below only.
	FName Extension;
	// The folder that a file of the extension is sorted into, spelt as it
	// was made ("None" for the empty name: there is no such folder).
	FString OutputFolder;
	// The extension that the package's file is written under, spelt as its
	// output folder; empty when the name has none ("X." in cache.ini).
	FString FileExtension;
	// Whether the sort reports the file in its first pass: a cache.ini
	// entry named it, or other files import it.
	BYTE bNameHint = 0;

	BOOL IsKnown() const { return Source != NS_None; }
	BOOL HasRate() const { return Source == NS_CrossReference; }
};

/// The naming of a file: the name its record carries (cache.ini before its
/// script), else the known package of its GUID (Known may be null), else
/// the best of its candidates, else none. The extension comes with the
/// name: from cache.ini when the value has one, from a known package's file
/// name when it has one, else of the kind.
FNaming NamingOf(const FCacheRecord& Record, const FNameCandidates& Candidates, const FKnownPackages* Known = nullptr);
