// The record of one cache file: what the scan learns about it (kind,
// extension, description, name and where the name came from, the names
// under which other files import it) and what the cross references read of
// its package's tables. The analysis (FCacheAnalysis.h) reads the file and
// returns the finished record; the package reader, with the tables in full
// and the file, does not outlive it.
#pragma once

#include "FFileManager.h"
#include "FKeptTables.h"
#include "FPackageRating.h"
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
	// The extension without dot; decides the output folder.
	FName Extension;
	// Free text that helps a person tell the package: the level's title and
	// author, class names and default properties, or leaf object names.
	FString ExtraInfo;
	/// The package name without extension when a cache.ini entry or the
	/// script named it (NameSource says which); empty otherwise. For the
	/// name the record ends with, see GetFinalName.
	FString RealName;
	/// Where RealName came from: NS_CacheIni, NS_ScriptSelfRef or NS_None.
	/// A record named so gets no candidates; GetNameSource also tells a
	/// name found by cross reference.
	ENameSource NameSource;
	/// Set by a cache.ini name or by a candidate rated above 0.8: the sort
	/// program moves only the records that have it.
	BYTE bHasNameHint;
	/// Names under which other files import this one, in the order first
	/// found; filled by the cross references (AddCandidate). The counts
	/// live in the map's pairs: most records get one or two, and a block of
	/// their own would cost four times their size.
	TMap<FName, FNameCandidate> Candidates;

	/// The record of the cache file at InFolder followed by InPath (InFolder
	/// null: InPath is the whole path; the caller keeps InFolder alive as
	/// long as the record), whose package has the tables Full: keeps of them
	/// what the cross references read. Kind, description and names are the
	/// analysis's to set, the candidates the cross references'.
	FCacheRecord(const FString* InFolder, const FString& InPath, const FPackageTables& Full);
	FCacheRecord(const FCacheRecord&) = delete;
	FCacheRecord& operator=(const FCacheRecord&) = delete;

	// Takes Name as a candidate that one importer rated Hits and Misses;
	// each count keeps its maximum over the importers, and the record gets
	// its name hint.
	void AddCandidate(FName Name, INT Hits, INT Misses);

	/// The naming, valid once the cross references are done:
	/// NS_CacheIni or NS_ScriptSelfRef when the name is certain,
	/// NS_CrossReference when candidates rated it, NS_None when unknown.
	ENameSource GetNameSource() const;
	/// The package name without extension; empty when unknown. Valid once
	/// the cross references are done.
	FString GetFinalName() const;
	/// The best candidate and its score (CandidateScore); false when there
	/// is none. An entry replaces the best so far only when it scores
	/// higher, so the first of equals wins. Valid once the cross references
	/// are done.
	BOOL GetBestCandidate(FName& Name, FLOAT& Score) const;

	// The full path of the cache file.
	FString GetFilename() const { return JoinPath(Folder, Path); }
	// The path as the scan found it, relative to the scanned folder.
	const TCHAR* GetRelativePath() const { return *Path; }
	// Folder followed by Path; Path when Folder is null.
	static FString JoinPath(const FString* Folder, const FString& Path) { return Folder ? *Folder + Path : Path; }
};
