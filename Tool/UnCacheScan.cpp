// The cache scan: discovery, reading and cross references (FCacheScan.h).
#include "FCacheScan.h"
#include "FCrossRefIndex.h"
#include "FArchive.h"
#include "FFileManager.h"
#include "FOutputDevice.h"

namespace
{
	// The flag arguments of FindFiles, by name.
	const BOOL FIND_FILES = 1, FIND_NO_FILES = 0, FIND_DIRECTORIES = 1, FIND_NO_DIRECTORIES = 0;
}

FCacheScan::FCacheScan(const TCHAR* InFolder, const TCHAR* InCacheIniPath)
	: Folder(InFolder)
	, FilePrefix(Folder * TEXT(""))
	, CacheIniPath(InCacheIniPath ? InCacheIniPath : TEXT(""))
	, bHasCacheIni(InCacheIniPath != nullptr)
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
	FArchive* Reader = GFileManager->CreateFileReader(*CacheIniPath, 0, &GNull);
	if (!Reader)
		return appSystemErrorText();
	delete Reader;
	return nullptr;
}

FCacheScan::~FCacheScan()
{
	for (INT i = 0; i < Records.Num(); i++)
		ReleaseRecord(i);
}

INT FCacheScan::Discover()
{
	Files.Clear();
	Pattern = Folder * TEXT("*.uxx");
	GFileManager->FindFiles(Files, *Pattern, FIND_FILES, FIND_NO_DIRECTORIES);

	TArray<FString> Directories;
	Pattern = Folder * TEXT("*");
	GFileManager->FindFiles(Directories, *Pattern, FIND_NO_FILES, FIND_DIRECTORIES);
	for (INT i = 0; i < Directories.Num(); i++)
	{
		TArray<FString> SubFiles;
		Pattern = Folder * Directories(i) * TEXT("*.uxx");
		GFileManager->FindFiles(SubFiles, *Pattern, FIND_FILES, FIND_NO_DIRECTORIES);
		for (INT j = 0; j < SubFiles.Num(); j++)
			Files.Append(Directories(i) * SubFiles(j));
	}
	return Files.Num();
}

void FCacheScan::Read(FCacheScanListener* Listener)
{
	FCacheScanListener Silent;
	if (!Listener)
		Listener = &Silent;
	for (INT i = 0; i < Files.Num(); i++)
	{
		Listener->ReadingFile(i, Files.Num(), Files(i));
		FCacheRecord* Record = new FCacheRecord;
		try
		{
			Record->Analyze(&FilePrefix, Files(i), bHasCacheIni ? *CacheIniPath : nullptr);
		}
		catch (const TCHAR* Message)
		{
			Listener->ReadFailed(Files(i), Message);
			delete Record;
			continue;
		}
		catch (...)
		{
			Listener->ReadFailed(Files(i), nullptr);
			delete Record;
			continue;
		}
		Records.Append(Record);
	}
	// Each record has the path as a part of its own; the scan keeps every
	// record until the front end is done, so the list goes.
	Files.Clear();
}

void FCacheScan::CrossReference(FCacheScanListener* Listener)
{
	FCacheScanListener Silent;
	FCrossRefIndex(Records).Run(Listener ? *Listener : Silent);
}

void FCacheScan::ReleaseRecord(INT Index)
{
	delete Records(Index);
	Records(Index) = nullptr;
}
