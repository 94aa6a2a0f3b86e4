// The record of one cache file: what the analysis learns about it (kind,
// extension, description, the name that cache.ini or its own script gives
// it) and what the cross references read of its package's tables. The
// analysis (FCacheAnalysis.h) reads the file and returns the finished
// record, which nothing changes after; the package reader, with the tables
// in full and the file, does not outlive it. The names under which other
// files import it are the cross references' (FNameCandidates.h), and the
// name it ends with the naming's (FNaming.h).
#pragma once

#include "FFileManager.h"
#include "FKeptTables.h"
#include "UnPackageKind.h"

class FCacheRecord
{
public:
	/// What the cross references read of the package's tables: every
	/// export, and of the imports the foreign packages, their members and
	/// the groups around them. Made with the record and not changed after.
	const FKeptTables Tables;

	/// The path of the cache file is Folder followed by Path. A scan's
	/// records share its folder, which the scan keeps alive as long as its
	/// records, so that each keeps only the path relative to it, as the
	/// scan found it; Folder is null when Path is the whole.
	const FString* Folder;
	FString Path;
	// The file as it was read (identity, size, last-write time), so that a
	// later copy can tell that it is still the same file.
	FFileInfo FileInfo;
	// The package's GUID from its summary: its identity, under any name.
	FPackageGuid Guid;
	EPackageKind Kind;
	// The extension of its kind, without dot.
	FName Extension;
	// Free text that helps a person tell the package: the level's title and
	// author, class names and default properties, or leaf object names.
	FString ExtraInfo;
	/// The package name without extension when a cache.ini entry or the
	/// script named it (NameSource says which); empty otherwise.
	FString RealName;
	/// Where RealName came from: NS_CacheIni, NS_ScriptSelfRef or NS_None.
	/// A record named so gets no candidates.
	ENameSource NameSource;
	/// Set when the cache.ini value has a dot: IniExtension, what follows
	/// its last dot (the empty name None for "X."), replaces Extension.
	BYTE bHasIniExtension;
	FName IniExtension;

	/// The record of the cache file at InFolder followed by InPath (InFolder
	/// null: InPath is the whole path; the caller keeps InFolder alive as
	/// long as the record), whose package has the tables Full: keeps of them
	/// what the cross references read. Kind, description and names are the
	/// analysis's to set.
	FCacheRecord(const FString* InFolder, const FString& InPath, const FPackageTables& Full);
	FCacheRecord(const FCacheRecord&) = delete;
	FCacheRecord& operator=(const FCacheRecord&) = delete;

	// The full path of the cache file.
	FString GetFilename() const { return JoinPath(Folder, Path); }
	// Folder followed by Path; Path when Folder is null.
	static FString JoinPath(const FString* Folder, const FString& Path) { return Folder ? *Folder + Path : Path; }
};
