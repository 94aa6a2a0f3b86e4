#include "RestoreFolders.h"

namespace
{
	// A download cache holds a folder or two; a tree beyond this is no
	// cache, and looking through all of it would take long.
	// A path within the system's limit is at most a few thousand folders
	// deep; a climb beyond that has no end in sight.
	enum { MAX_CACHE_FOLDERS = 65536, MAX_FOLDER_DEPTH = 65536 };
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

// ".." is opened in the folder itself, so each step climbs from the folder
// that was reached, whatever its path says; on Windows, where ".." is
// taken as text, a link to a folder of the cache is still met as such,
// among the gathered folders. Climbing ends at the root, which is its own
// parent; a folder that cannot be opened, or a climb without end, leaves
// it untold.
BOOL FCacheFolders::Holds(const FOpenFolder& Folder, FString& Why) const
{
	Why = FString();
	const FOpenFolder* Current = &Folder;
	FOpenFolder* Owned = nullptr;
	BOOL Result = 1;
	for (INT Level = 0;; Level++)
	{
		if (IsCacheFolder(Current->GetInfo()))
			break;
		if (Level == MAX_FOLDER_DEPTH)
		{
			Why = FString::Format(TEXT("it lies more than %i folders deep"), (INT)MAX_FOLDER_DEPTH);
			break;
		}
		FOpenFolder* Up = GFileManager->OpenFolderIn(*Current, TEXT(".."));
		if (!Up)
		{
			Why = FString::Format(TEXT("the folder above %s cannot be looked at: %s"), *Current->GetPath(), appSystemErrorText());
			break;
		}
		const BOOL Root = Up->GetInfo().IsSameFile(Current->GetInfo());
		// Up was opened in Current, and only its handle and identity are used.
		delete Owned;
		Owned = Up;
		Current = Up;
		if (Root)
		{
			Result = 0;
			break;
		}
	}
	delete Owned;
	return Result;
}

BOOL FCacheFolders::Holds(const FString& Folder, FString& Why) const
{
	FOpenFolder* Open = GFileManager->OpenFolder(*Folder);
	if (!Open)
	{
		Why = FString::Format(TEXT("%s cannot be looked at: %s"), *Folder, appSystemErrorText());
		return 1;
	}
	const BOOL Result = Holds(*Open, Why);
	delete Open;
	return Result;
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
