// The cache scan: discovery, reading and cross references (FCacheScan.h).
#include "FCacheScan.h"
#include "FCacheAnalysis.h"
#include "FCrossRefIndex.h"
#include "FArchive.h"
#include "FConfigCache.h"
#include "FFileManager.h"
#include "FOutputDevice.h"

FCacheScan::FCacheScan(const TCHAR* InFolder, const TCHAR* InCacheIniPath, const TCHAR* InExtension)
	: Folder(InFolder)
	, FilePrefix(Folder * TEXT(""))
	, CacheIniPath(InCacheIniPath ? InCacheIniPath : TEXT(""))
	, Wildcard(FString(TEXT("*.")) + InExtension)
	, bHasCacheIni(InCacheIniPath != nullptr)
	, FolderProblem(FP_None)
	, FolderError(0)
{
}

const TCHAR* FCacheScan::CacheIniProblem()
{
	if (!bHasCacheIni)
		return nullptr;
	FFileInfo Info;
	if (!GFileManager->GetFileInfo(*CacheIniPath, Info, 1))
	{
		const DWORD Code = appLastErrorCode();
		// A cache without cache.ini is no problem; one that cannot be looked at is.
		return Code == PLAT_ERROR_FILE_NOT_FOUND || Code == PLAT_ERROR_PATH_NOT_FOUND ? nullptr : appSystemErrorText(Code);
	}
	if (GConfig && !GConfig->Load(*CacheIniPath, CacheIniError))
		return *CacheIniError;
	return nullptr;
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

DWORD FCacheScan::ListCacheFiles(const FString& Sub, INT Index)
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
			GFeedback->Logf(HN_Warning, TEXT("Skipping linked file '%s'"), *(Where * Entry.Name));
		else
		{
			FSlot& Slot = Slots(Slots.Emplace());
			Slot.Path = Sub.Length() ? Sub * Entry.Name : Entry.Name;
			Slot.Folder = Index;
		}
	}
	return Error;
}

INT FCacheScan::Discover()
{
	for (INT i = 0; i < Slots.Num(); i++)
		ReleaseRecord(i);
	Slots.Clear();
	ReadCount = 0;
	CloseFolders();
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
	FolderError = ListCacheFiles(FString(), 0);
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
			GFeedback->Logf(HN_Warning, TEXT("Skipping linked folder '%s'"), *(Folder * Entry.Name));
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
			Error = ListCacheFiles(Entry.Name, Opened.Num() - 1);
			// Only a folder with cache files stays open.
			if (Slots.Num() == Before)
			{
				delete Sub;
				Opened.RemoveAt(Opened.Num() - 1);
			}
		}
		if (Error)
			GFeedback->Logf(HN_Warning, TEXT("Skipping folder '%s', which cannot be listed: %s (%d)"), *(Folder * Entry.Name),
				appSystemErrorText(Error), (INT)Error);
	}
	return Slots.Num();
}

void FCacheScan::Read(FCacheScanListener* Listener)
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
			Slot.Record = FCacheAnalysis::Analyze(&FilePrefix, Slot.Path, bHasCacheIni ? *CacheIniPath : nullptr);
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
