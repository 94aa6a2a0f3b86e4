// The folders of the kinds, into which the sort moves each cache file
// (the naming's output folder), and the move itself.
#pragma once

#include "FNaming.h"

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
