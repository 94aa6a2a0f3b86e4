// Restore's placement: what becomes of one planned cache file, decided once
// from what the run finds where the file would go, then, for a file to be
// copied, from how its copy went.
#pragma once

#include "FFileManager.h"
#include "RestorePlan.h"

enum ERestoreOutcome
{
	RO_Copied,
	RO_AlreadyThere,  // a file of the same bytes has the name (in any case)
	RO_AlreadyInstalled, // a package of the same GUID lies where the game searches
	RO_Conflict,      // something else has the name (or another version of the
	                  // package is where the game searches); it stays as it is
	RO_BelowRate,     // the best name by cross reference rates below the threshold
	RO_Unnamed,
	RO_Unreadable,    // the file could not be read as a package
	RO_RefusedName,   // the name is not one plain file name on every system
	RO_CopyFailed,
	RO_SourceChanged, // the cache file is no longer the file that was read
	RO_Count,
};

// "copied", "already there", ...: the outcome's name in lines, the
// summary and the report; a copy planned by a dry run is "would copy".
const TCHAR* OutcomeName(ERestoreOutcome Outcome, BOOL bDryRun = 0);
// Whether the outcome makes the run a failure (exit code 1).
BOOL IsFailedOutcome(ERestoreOutcome Outcome);

// Where a file went, or why it did not.
struct FPlacement
{
	ERestoreOutcome Outcome = RO_Unnamed;
	// Relative to GAME; empty when the file has no destination.
	FString Destination;
	// Why, in words: a refused name's reason, a read error, the name a
	// clashing file has, a copy error.
	FString Detail;
	// The installed copy (as lines print it) of RO_AlreadyInstalled, or the
	// other version of a conflict; empty otherwise.
	FString InstalledAs;
};

// A file that lies where the run looks (by GUID, by name, by content).
struct FFoundFile
{
	BYTE bFound = 0;
	// As lines print it.
	FString Shown;
	// Not on disk: a copy planned (or made) earlier in this run.
	BYTE bPlanned = 0;
	// Its name differs from the one asked for (in letter case).
	BYTE bOtherCase = 0;
};

// What the cache file is now, compared with the file that was read.
enum ESourceState
{
	SS_Unchanged,
	SS_Changed,    // replaced, written, or no longer a plain file
	SS_Gone,
	SS_Unreadable, // it cannot be looked at: the code says why
};

// The questions the placement asks of the run, in the order it needs
// them: each is asked only when the answers before leave it open.
class FPlacementFacts
{
public:
	virtual ~FPlacementFacts() {}
	// A package of the GUID in a folder the game searches.
	virtual FFoundFile InstalledByGuid(const FPackageGuid& Guid) = 0;
	// The folder below GAME that files of Extension go to, as spelt there;
	// false in bOutside when it lies in the cache (or may), and Shown is it
	// as lines print it.
	virtual void Destination(const FString& Extension, FString& Spelt, FString& Shown, BYTE& bOutside) = 0;
	virtual ESourceState Source(const FPlannedFile& File, DWORD& Code) = 0;
	// A folder that has the file name, in any letter case, in the
	// destination.
	virtual FFoundFile FolderNamed(const FString& Extension, const FString& FileName) = 0;
	// A file of the name, in any letter case, with the cache file's bytes.
	virtual FFoundFile SameContent(const FString& Extension, const FString& FileName, const FPlannedFile& File) = 0;
	// A file of the name, in any letter case.
	virtual FFoundFile NameTaken(const FString& Extension, const FString& FileName) = 0;
	// A package of the name but of another GUID where the game searches.
	virtual FFoundFile OtherVersion(const FString& Extension, const FString& FileName, const FPackageGuid& Guid) = 0;
};

// What is to be done with a file: it is settled (Placement says how), or
// it is to be copied to Placement.Destination.
struct FPlacementDecision
{
	BYTE bCopy = 0;
	FPlacement Placement;
};

// Why a conflict is one, in words, for the thing found under the name (as
// lines print it): a folder, a file of other content, another version.
FString ConflictFolderDetail(const FString& Shown);
FString ConflictContentDetail(const FString& Shown);
FString ConflictVersionDetail(const FString& Shown);

// Whether the plan gives the file a name to copy under: RO_Copied when it
// does, else why not (RO_Unreadable, RO_Unnamed, RO_BelowRate or
// RO_RefusedName, with the reason in Detail), as DecidePlacement begins.
ERestoreOutcome NamedForCopy(const FPlannedFile& File, FLOAT MinRate, FString& Detail);

// The one place where a file's fate is decided, in this order: not read,
// unnamed, below MinRate, a refused name (each of these installed all the
// same when a package of its GUID is), a destination in the cache, the
// cache file changed, a folder or the same bytes under the name, installed
// by GUID, another file under the name, another version; else a copy.
FPlacementDecision DecidePlacement(const FPlannedFile& File, FLOAT MinRate, FPlacementFacts& Facts);

// What became of a copy: done, or why not. bSameContent says, for a file
// that appeared under the name while copying, whether it has the cache
// file's bytes; Folder is the destination folder as lines print it.
FPlacement CopiedPlacement(const FPlacement& Planned, const FCopyResult& Result, BOOL bSameContent, const FString& Folder);
