/*
 * Collects the .uxx files of a folder and its direct sub-folders, loads each into a linker record,
 * cross-checks the records and then dumps them. The steps share one array of records, which owns
 * them from a successful load until the dump deletes them. The cross-check needs all records
 * loaded and must come before the dump, which frees them one by one.
 */
#include "RipCache.h"
#include "FLinkerLoad.h"
#include "FCrossRefIndex.h"

// Points to the path of cache.ini while RipCache processes files, from before the first load until
// after the last dump; null before and after that.
FString* GCacheIniPath = nullptr;

namespace
{
	// The cache files of Path and of its immediate sub-folders, relative to
	// Path; Pattern ends as the last pattern searched.
	void FindCacheFiles(const FString& Path, TArray<FString>& Files, FString& Pattern)
	{
		Pattern = Path * TEXT("*.uxx");
		GFileManager->FindFiles(Files, *Pattern, 1, 0);

		TArray<FString> Directories;
		Pattern = Path * TEXT("*");
		GFileManager->FindFiles(Directories, *Pattern, 0, 1);
		for (INT i = 0; i < Directories.Num(); i++)
		{
			TArray<FString> SubFiles;
			// Found names are joined to their sub-folder again below, so that Path * Files(i)
			// opens the right file at either depth.
			Pattern = Path * Directories(i) * TEXT("*.uxx");
			GFileManager->FindFiles(SubFiles, *Pattern, 1, 0);
			for (INT j = 0; j < SubFiles.Num(); j++)
				Files.Append(Directories(i) * SubFiles(j));
		}
	}

	void MakeOutputFolders(const FString& Path)
	{
		static const TCHAR* const Folders[] = { TEXT("u"), TEXT("unr"), TEXT("umx"), TEXT("uax"), TEXT("utx"), TEXT("usm") };
		for (const TCHAR* Folder : Folders)
			GFileManager->MakeDirectory(*(Path * Folder), 0);
	}

	void ReadCacheFiles(const FString& Path, const TArray<FString>& Files, TArray<FLinkerLoad*>& Records)
	{
		GFeedback->Logf(TEXT("===================== Reading cache files: ==========================="));
		for (INT i = 0; i < Files.Num(); i++)
		{
			GFeedback->Logf(HN_Progress, TEXT("Cache: %i/%i file: %s"), i + 1, Files.Num(), *Files(i));
			// The record belongs to this loop until it is appended. When Analyze throws, it is
			// deleted and the file is skipped, so one bad file does not end the run and Records
			// holds only loaded ones.
			FLinkerLoad* Record = new FLinkerLoad;
			try
			{
				Record->Analyze(*(Path * Files(i)));
			}
			catch (const TCHAR* Message)
			{
				GFeedback->Logf(TEXT("ERROR LOADING %s: %s"), *Files(i), Message);
				delete Record;
				continue;
			}
			catch (...)
			{
				GFeedback->Logf(TEXT("ERROR LOADING %s: Exception error!"), *Files(i));
				delete Record;
				continue;
			}
			Records.Append(Record);
		}
	}

	void LogCrossCheckRow(INT Row, INT Count, void*)
	{
		GFeedback->Logf(HN_Progress, TEXT("Cross-checking cache files %i/%i"), Row, Count);
	}

	// What checking every unordered pair in both directions, once, gives.
	void CrossCheckRecords(TArray<FLinkerLoad*>& Records)
	{
		GFeedback->Logf(TEXT("===================== Checking for cross references: ======================="));
		FName Scratch;
		FCrossRefIndex(Records).Run(Scratch, LogCrossCheckRow);
	}

	// Records with a name hint are reported first; all dumps happen in the
	// second pass, in record order.
	void DumpRecords(TArray<FLinkerLoad*>& Records)
	{
		GFeedback->Logf(TEXT("===================== Dumping output: ======================="));
		for (INT i = 0; i < Records.Num(); i++)
		{
			GFeedback->Logf(HN_Progress, TEXT("First pass %i/%i ===="), i, Records.Num());
			if (Records(i)->bHasNameHint)
				Records(i)->ReportName();
		}
		// Records without a hint report their name only now, after every hinted one has done so.
		for (INT i = 0; i < Records.Num(); i++)
		{
			GFeedback->Logf(HN_Progress, TEXT("Second pass %i/%i ===="), i, Records.Num());
			if (!Records(i)->bHasNameHint)
				Records(i)->ReportName();
			Records(i)->Dump();
			// Each record is freed right after its dump, and its slot is nulled so that the array
			// keeps no dangling pointer.
			delete Records(i);
			Records(i) = nullptr;
		}
	}
}

void RipCache(const TCHAR* InPath)
{
	const FString Path(InPath);
	TArray<FString> Files;
	FString Pattern;
	FindCacheFiles(Path, Files, Pattern);
	// Leaves before any folder is made. The message shows the last pattern tried: that of the last
	// sub-folder, or Path with a bare * when there are none.
	if (Files.Num() == 0)
	{
		GFeedback->Logf(TEXT("ERROR: None Cache files found in path: %s"), *Pattern);
		return;
	}

	MakeOutputFolders(Path);
	GCacheIniPath = new FString(Path * TEXT("cache.ini"));
	GFeedback->Logf(TEXT("Found %i cache files to process..."), Files.Num());

	TArray<FLinkerLoad*> Records;
	ReadCacheFiles(Path, Files, Records);
	CrossCheckRecords(Records);
	DumpRecords(Records);

	delete GCacheIniPath;
	GCacheIniPath = nullptr;
}
