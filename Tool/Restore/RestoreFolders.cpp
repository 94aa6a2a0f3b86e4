#include "RestoreFolders.h"

namespace
{
	// A download cache holds a folder or two; a tree beyond this is no
	// cache, and looking through all of it would take long.
	enum { MAX_CACHE_FOLDERS = 65536, MAX_FOLDER_DEPTH = 256 };

	BOOL IsFolder(const FString& Path)
	{
		FFileInfo Info;
		return GFileManager->GetFileInfo(*Path, Info, 1) && Info.bFolder;
	}
}

BOOL FCacheFolders::Gather(const FString& Cache, FString& Error)
{
	Folders.Clear();
	FFileInfo Info;
	if (!GFileManager->GetFileInfo(*Cache, Info, 1))
	{
		Error = FString::Format(TEXT("the cache folder %s cannot be looked at: %s"), *Cache, appSystemErrorText());
		return 0;
	}
	Folders.Append(Info);
	TArray<FString> Pending;
	Pending.Append(Cache);
	for (INT Next = 0; Next < Pending.Num(); Next++)
	{
		// A large tree still ends on request.
		appDispatchCtrlEvents();
		TArray<FFolderEntry> Entries;
		// A sub-folder that cannot be listed keeps what lies below it from
		// this list; Holds still finds such a folder by its parents.
		GFileManager->ListFolder(Entries, *(Pending(Next) * TEXT("*")));
		for (INT i = 0; i < Entries.Num(); i++)
		{
			if (!Entries(i).bFolder || Entries(i).bLink)
				continue;
			const FString Path = Pending(Next) * Entries(i).Name;
			if (!GFileManager->GetFileInfo(*Path, Info, 0) || !Info.bFolder || Info.bLink)
				continue;
			if (Folders.Num() >= MAX_CACHE_FOLDERS)
			{
				Error = FString::Format(TEXT("the cache folder %s holds more than %i folders: that is no download cache"), *Cache, (INT)MAX_CACHE_FOLDERS);
				return 0;
			}
			Folders.Append(Info);
			Pending.Append(Path);
		}
	}
	return 1;
}

BOOL FCacheFolders::IsCacheFolder(const FFileInfo& Info) const
{
	for (INT i = 0; i < Folders.Num(); i++)
		if (Folders(i).IsSameFile(Info))
			return 1;
	return 0;
}

// "X\.." is the folder above what X leads to where the system resolves
// links (POSIX), and the folder above X's spelling where it takes ".."
// as text (Windows); there a link to a folder of the cache is still met
// as such, among the gathered folders.
BOOL FCacheFolders::Holds(const FString& Folder) const
{
	FString Path = Folder;
	FFileInfo Previous;
	for (INT Level = 0; Level < MAX_FOLDER_DEPTH; Level++)
	{
		FFileInfo Info;
		if (!GFileManager->GetFileInfo(*Path, Info, 1))
			return 0;
		if (Level > 0 && Info.IsSameFile(Previous))
			return 0; // the root is its own parent
		if (IsCacheFolder(Info))
			return 1;
		Previous = Info;
		Path = Path * TEXT("..");
	}
	return 0;
}

FString ExistingFolderCase(const FString& Game, const FString& Relative)
{
	TArray<FString> Parts;
	appPathParts(Relative, Parts, PATH_SKIP_EMPTY);
	FString Result;
	for (INT i = 0; i < Parts.Num(); i++)
	{
		TArray<FString> Found;
		GFileManager->FindFiles(Found, *(Game * Result * Parts(i)), 0, 1);
		Result = Result * (Found.Num() ? Found(0) : Parts(i));
	}
	return Result;
}

FString DeepestExistingFolder(const FString& Game, const FString& Relative)
{
	TArray<FString> Parts;
	appPathParts(Relative, Parts, PATH_SKIP_EMPTY);
	FString Deepest = Game, Path = Game;
	for (INT i = 0; i < Parts.Num(); i++)
	{
		Path = Path * Parts(i);
		if (!IsFolder(Path))
			break;
		Deepest = Path;
	}
	return Deepest;
}

FString FolderPartOf(const FString& Path)
{
	return Path.Left(appPathLastSeparator(Path) + 1);
}
