// The sort program: scans a cache folder (FCacheScan.h), logs each file's
// name and moves each file into the folder of its kind.
#pragma once

#include "FNaming.h"

// What the command line asks of a sort besides its folder.
struct FSortOptions
{
	// Reads, names and says what would move; nothing is made, moved or
	// written but the log of --log.
	BYTE bDryRun = 0;
	// The log file as the closing summary names it, and as the summary's
	// hint to a failed move names it; empty when no log is written.
	FString LogFile;
	FString LogFileShort;
};

// Sorts the cache folder Path. 0 when a failure stopped the run before it
// changed anything (it says why), 1 otherwise.
BOOL RipCache(const TCHAR* Path, const FSortOptions& Options);

// The result line of one record with its naming: an exact match, a rated
// name or unknown; to Out (the log, or for a dry run the console and the
// log).
void ReportName(const FCacheRecord& Record, const FNaming& Naming, FOutputDevice& Out = *GLog);

// What MoveToExtensionFolder did with the file.
enum EMoveResult
{
	MR_Moved,
	MR_AlreadySorted, // it lies in a folder named after its extension
	MR_Failed,        // it stays where it was; the log says why
};

class FOpenFolder;

// The kind folders that files are moved into, each opened once, without
// following a link, in the folder whose files go there.
class FKindFolders
{
public:
	FKindFolders() {}
	~FKindFolders();
	FKindFolders(const FKindFolders&) = delete;
	FKindFolders& operator=(const FKindFolders&) = delete;

	// The folder Name in In; null, with the error, when it cannot be
	// opened (3 when it is missing, 5 when it is a link).
	const FOpenFolder* Open(const FOpenFolder& In, const FString& Name, DWORD& Error);

private:
	struct FKindFolder
	{
		const FOpenFolder* In;
		FString Name;
		FOpenFolder* Folder;
	};
	TArray<FKindFolder> Folders;
};

// Moves the file, which lies in the folder From (opened once), into the
// folder of its extension there (the naming's OutputFolder), keeping its name; leaves a file alone
// that already lies in such a folder. The folder is not made here: without
// it the file stays where it is (the sort program makes the output folders
// first). It moves only while the folders still have their names, so that
// the log says where it went.
EMoveResult MoveToExtensionFolder(const FCacheRecord& Record, const FNaming& Naming, const FOpenFolder& From, FKindFolders& Kinds);

// Where a file is sorted to, from its path and the folder of its kind.
struct FMoveTarget
{
	FString File;  // as found: the path relative to the cache
	FString Name;  // its bare name
	FString Dest;  // the path it moves to, as the lines show it
	BYTE bAlreadySorted = 0; // it lies in a folder named for its kind
};
FMoveTarget MoveTargetOf(const FCacheRecord& Record, const FString& KindFolder);

// For a dry run: what MoveToExtensionFolder would do with the file, said
// in a line ("would move: A -> B", or "would not move: A -> B (reason)"),
// with nothing changed. In the cache folder itself (bInCache) the kind
// folders count as made.
EMoveResult PlanMoveToExtensionFolder(const FCacheRecord& Record, const FNaming& Naming, const FOpenFolder& From, BOOL bInCache, FKindFolders& Kinds);
