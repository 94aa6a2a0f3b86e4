// The folders of the restore program by identity: the cache folder, in
// which nothing is ever written, and the folders below the game folder
// that the copies go to. Paths are only spellings: two of them name one
// folder when the file system says so (volume and file number), whatever
// links, "..", letter case or separators lie between.
#pragma once

#include "Core.h"
#include "FFileManager.h"

class FCacheFolders
{
public:
	// Takes the identity of Cache (an existing folder, itself perhaps a
	// link) and of every folder below it, not through links: a folder
	// reached through a link inside the cache lies elsewhere. False, with
	// Error, when there are more folders than a download cache can hold.
	BOOL Gather(const FString& Cache, FString& Error);
	// Whether the existing folder Folder is the cache folder or lies below
	// it: Folder, its parent, and so on up to the root, each by identity,
	// each opened in the one below it. What cannot be looked at counts as
	// inside: then Why says why it cannot be told (else it is empty).
	BOOL Holds(const FString& Folder, FString& Why) const;
	// The same for a folder opened once.
	BOOL Holds(const FOpenFolder& Folder, FString& Why) const;
	// Whether the folder described is one of the cache's (itself, or one
	// below it that could be listed).
	BOOL IsCacheFolder(const FFileInfo& Info) const;

private:
	TArray<FFileInfo> Folders;
};

// The folder Relative below Game with each part as it already exists
// there in any letter case, so that "textures" is used for "Textures"
// where the file system tells case apart.
FString ExistingFolderCase(const FString& Game, const FString& Relative);
