// Where restore writes each extension and where the game looks for
// packages: the Paths= entries of the game's ini, each resolved against
// the game folder by identity. An extension goes into the first folder of
// its entries that lies inside GAME; entries outside it are searched for
// installed copies, never written; --folder EXT=DIR wins over both, and
// an extension without an entry (or a game without an ini) keeps its usual
// folder.
#pragma once

#include "RestoreFolders.h"
#include "RestoreGameIni.h"
#include "RestoreOptions.h"

// A path of the game's ini (Path), which is relative to GAME/System unless
// it is absolute, as the file system is asked for it.
FString GameSystemPath(const FString& Game, const FString& Path);

// One Paths= entry, such as "../Maps/*.unr".
struct FSearchPath
{
	FString Entry;
	// Of its "*.EXT" wildcard, without dot; empty when the entry has none,
	// and then it is not used.
	FString Extension;
	// The folder as the file system is asked for it (GAME\System\..\Maps),
	// and as lines print it: relative to GAME when it lies there.
	FString Path;
	FString Shown;
	// Relative to GAME when copies may go there; empty otherwise.
	FString InGame;
	BYTE bWritable = 0;
	// Why it is only searched, or not used at all; empty when writable.
	FString Why;
};

class FGameFolders
{
public:
	// Resolves the ini's entries for Game (whose System folder they are
	// relative to) with the options' --folder choices. No entry inside the
	// cache (Cache) is ever written.
	void Resolve(const FRestoreOptions& Options, const FRestoreGameIni& Ini, const FCacheFolders& Cache);

	// The folder below GAME for files with Extension (as spelt there).
	FString FolderFor(const FString& Extension) const;
	// Where FolderFor's answer comes from: "--folder", "ini" or "usual".
	const TCHAR* SourceOf(const FString& Extension) const;
	// The extensions that have a folder of their own: the kinds', then the
	// ini's, then those of --folder, each once.
	const TArray<FString>& GetExtensions() const { return Extensions; }
	const TArray<FSearchPath>& GetSearchPaths() const { return SearchPaths; }

	// The line at the start of a run: the ini, and the folder each
	// extension is written into.
	FString Describe(const FRestoreGameIni& Ini) const;
	// What of the ini is only searched or not used, one line; empty when
	// every entry is written into.
	FString DescribeUnwritten() const;

private:
	// The --folder choices (and GAME), kept with the folders: the caller's
	// options need not outlive them.
	FRestoreOptions Options;
	TArray<FSearchPath> SearchPaths;
	TArray<FString> Extensions;

	void ResolveEntry(FSearchPath& Path, const FString& Game, const FCacheFolders& Cache) const;
	void AddExtension(const FString& Extension);
};
