// The cache scan: discovery, reading and cross references (FCacheScan.h).
#include "FCacheScan.h"
#include "FCacheAnalysis.h"
#include "FCrossRefIndex.h"
#include "FArchive.h"
#include "FFileManager.h"

FCacheScan::FCacheScan(const TCHAR* InFolder, const TCHAR* InExtension)
	: Folder(InFolder)
	, FilePrefix(Folder * TEXT(""))
	, Wildcard(FString(TEXT("*.")) + InExtension)
	, FolderProblem(FP_None)
	, FolderError(0)
{
}

FCacheScan::~FCacheScan()
{
	for (INT i = 0; i < Slots.Num(); i++)
		ReleaseRecord(i);
	CloseFolders();
}

// The sub-folders were opened in the folder, so they go first.
void FCacheScan::CloseFolders()
{
	for (INT i = Opened.Num() - 1; i >= 0; i--)
		delete Opened(i);
	Opened.Clear();
}

const FOpenFolder* FCacheScan::GetFolderOf(INT Index) const
{
	return Index < Slots.Num() ? Opened(Slots(Index).Folder) : nullptr;
}

EFolderProblem FCacheScan::CheckFolder()
{
	// The folder named may itself be a link: that one is followed.
	FFileInfo Info;
	if (!GFileManager->GetFileInfo(Folder.Length() ? *Folder : TEXT("."), Info, 1))
	{
		FolderError = appLastErrorCode();
		const BOOL Missing = FolderError == PLAT_ERROR_FILE_NOT_FOUND || FolderError == PLAT_ERROR_PATH_NOT_FOUND;
		return Missing ? FP_Missing : FP_Unlistable;
	}
	return Info.bFolder ? FP_None : FP_NotAFolder;
}

DWORD FCacheScan::ListCacheFiles(const FString& Sub, INT Index, FCacheScanListener& Listener)
{
	const FString Where = Sub.Length() ? Folder * Sub : Folder;
	TArray<FFolderEntry> Entries;
	Pattern = Where * Wildcard;
	const DWORD Error = GFileManager->ListFolderIn(Entries, *Opened(Index), *Wildcard);
	for (INT i = 0; i < Entries.Num(); i++)
	{
		const FFolderEntry& Entry = Entries(i);
		// A folder, linked or not, is no cache file; a linked one is
		// reported where the sub-folders are.
		if (Entry.bFolder)
			continue;
		if (Entry.bLink)
			Listener.PassedOver(FString::Format(TEXT("Skipping linked file '%s'"), *(Where * Entry.Name)));
		else
		{
			FSlot& Slot = Slots(Slots.Emplace());
			Slot.Path = Sub.Length() ? Sub * Entry.Name : Entry.Name;
			Slot.Folder = Index;
		}
	}
	return Error;
}

BOOL FCacheScan::Open()
{
	if (bOpenTried)
		return Opened.Num() > 0;
	bOpenTried = 1;
	FolderError = 0;
	FolderProblem = CheckFolder();
	if (FolderProblem != FP_None)
		return 0;
	// The folder named may itself be a link: that one is followed.
	FOpenFolder* Cache = GFileManager->OpenFolder(Folder.Length() ? *Folder : TEXT("."));
	if (!Cache)
	{
		FolderError = appLastErrorCode();
		FolderProblem = FP_Unlistable;
		return 0;
	}
	Opened.Append(Cache);
	return 1;
}

INT FCacheScan::Discover(FCacheScanListener* InListener)
{
	FCacheScanListener Silent;
	FCacheScanListener& Listener = InListener ? *InListener : Silent;
	for (INT i = 0; i < Slots.Num(); i++)
		ReleaseRecord(i);
	Slots.Clear();
	ReadCount = 0;
	// Sub-folders of an earlier search are opened again.
	while (Opened.Num() > 1)
	{
		delete Opened(Opened.Num() - 1);
		Opened.RemoveAt(Opened.Num() - 1);
	}
	if (!Open())
		return 0;
	FOpenFolder* Cache = Opened(0);
	FolderError = ListCacheFiles(FString(), 0, Listener);
	TArray<FFolderEntry> Entries;
	Pattern = Folder * TEXT("*");
	if (!FolderError)
		FolderError = GFileManager->ListFolderIn(Entries, *Cache, TEXT("*"));
	if (FolderError)
	{
		FolderProblem = FP_Unlistable;
		Slots.Clear();
		return 0;
	}
	for (INT i = 0; i < Entries.Num(); i++)
	{
		const FFolderEntry& Entry = Entries(i);
		if (!Entry.bFolder)
			continue;
		// A linked sub-folder could lead anywhere, the cache's parent
		// included: its files are not the cache's.
		if (Entry.bLink)
		{
			Listener.PassedOver(FString::Format(TEXT("Skipping linked folder '%s'"), *(Folder * Entry.Name)));
			continue;
		}
		// Opened without following: a link swapped in since the listing
		// is not searched either.
		FOpenFolder* Sub = GFileManager->OpenFolderIn(*Cache, *Entry.Name);
		DWORD Error = Sub ? 0 : appLastErrorCode();
		if (Sub)
		{
			const INT Before = Slots.Num();
			Opened.Append(Sub);
			Error = ListCacheFiles(Entry.Name, Opened.Num() - 1, Listener);
			// Only a folder with cache files stays open.
			if (Slots.Num() == Before)
			{
				delete Sub;
				Opened.RemoveAt(Opened.Num() - 1);
			}
		}
		if (Error)
			Listener.PassedOver(FString::Format(TEXT("Skipping folder '%s', which cannot be listed: %s (%d)"), *(Folder * Entry.Name),
				appSystemErrorText(Error), (INT)Error));
	}
	return Slots.Num();
}

void FCacheScan::Read(const FCacheIni& Ini, FCacheScanListener* Listener)
{
	FCacheScanListener Silent;
	if (!Listener)
		Listener = &Silent;
	for (INT i = 0; i < Slots.Num(); i++)
	{
		FSlot& Slot = Slots(i);
		Listener->ReadingFile(i, Slots.Num(), Slot.Path);
		try
		{
			Slot.Record = FCacheAnalysis::Analyze(&FilePrefix, Slot.Path, Ini, *Listener);
			ReadCount++;
			continue;
		}
		catch (const TCHAR* Message)
		{
			Slot.Failure = Message;
		}
		catch (...)
		{
			// Something other than a text was thrown.
			Slot.Failure = TEXT("Exception error!");
		}
		Listener->ReadFailed(Slot.Path, *Slot.Failure);
	}
}

void FCacheScan::CrossReference(FCacheScanListener* Listener)
{
	FCacheScanListener Silent;
	TArray<const FCacheRecord*> Records;
	TArray<FNameCandidates*> Candidates;
	for (INT i = 0; i < Slots.Num(); i++)
		if (Slots(i).Record)
		{
			Records.Append(Slots(i).Record);
			Candidates.Append(&Slots(i).Candidates);
		}
	FCrossRefIndex(Records, Candidates).Run(Listener ? *Listener : Silent);
}

void FCacheScan::ReleaseRecord(INT Index)
{
	delete Slots(Index).Record;
	Slots(Index).Record = nullptr;
}
