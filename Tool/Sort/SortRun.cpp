// The sort program's run over a cache folder: discovery, the output
// folders, the three phases with their headings and progress lines, the
// result lines and the moves.
#include "SortRun.h"
#include "FCacheScan.h"
#include "FKindFolders.h"
#include "SortDryRun.h"
#include "SortResultLine.h"
#include "SortSummary.h"
#include "FArchive.h"
#include "FFileManager.h"

namespace
{
	// In the folder as it was opened for the scan. A folder that is there
	// already is no failure; one that could not be made is said with the
	// system's reason (the moves into it fail then).
	void MakeOutputFolders(const FOpenFolder& Cache, const FString& Path)
	{
		TArray<FString> Folders;
		GetOutputFolders(Folders);
		for (INT i = 0; i < Folders.Num(); i++)
		{
			if (GFileManager->MakeFolderIn(Cache, *Folders(i)))
				continue;
			const FPlatError Error = appLastError();
			FFileInfo Info;
			if (!GFileManager->GetFileInfo(*(Path * Folders(i)), Info, 1) || !Info.bFolder)
				GFeedback->Logf(HN_Warning, TEXT("The folder %s could not be made: %s"), *(Path * Folders(i)), appSystemErrorText(Error));
		}
	}

	const TCHAR* const CrossCheckProgress = TEXT("Cross-checking cache files %i/%i");
	const TCHAR* const FirstPassProgress = TEXT("First pass %i/%i ====");
	const TCHAR* const SecondPassProgress = TEXT("Second pass %i/%i ====");

	// The last progress line of a phase, all Count done, stays in view.
	void EndPhase(const TCHAR* Progress, INT Count)
	{
		GFeedback->Logf(HN_Progress, Progress, Count, Count);
		GFeedback->EndProgress();
	}

	// The phase headings and progress lines of the scan, its warnings and
	// what the analysis says of each file.
	class FSortListener : public FCacheScanListener
	{
	public:
		void PassedOver(const FString& Warning) override
		{
			GFeedback->Logf(HN_Warning, TEXT("%s"), *Warning);
		}
		void AnalysisLine(const FString& Line) override
		{
			GLog->Logf(TEXT("%s"), *Line);
		}
		void ReadingFile(INT Index, INT Count, const FString& RelativePath) override
		{
			GFeedback->Logf(HN_Progress, TEXT("Cache: %i/%i file: %s"), Index + 1, Count, *RelativePath);
		}
		void ReadFailed(const FString& RelativePath, const TCHAR* Message) override
		{
			GFeedback->Logf(TEXT("ERROR LOADING %s: %s"), *RelativePath, Message);
		}
		void CrossCheckingRow(INT Row, INT Count) override
		{
			GFeedback->Logf(HN_Progress, CrossCheckProgress, Row, Count);
		}
	};

	// Says why the folder cannot be searched, if it cannot.
	BOOL FolderCanBeSorted(const FCacheScan& Scan, const FString& Path)
	{
		switch (Scan.GetFolderProblem())
		{
		case FP_None:
			return 1;
		case FP_Missing:
			GFeedback->Logf(TEXT("ERROR: The folder %s does not exist: nothing was sorted"), *Path);
			break;
		case FP_NotAFolder:
			GFeedback->Logf(TEXT("ERROR: %s is not a folder: nothing was sorted"), *Path);
			break;
		case FP_Unlistable:
			GFeedback->Logf(TEXT("ERROR: The folder %s cannot be listed: %s (%d): nothing was sorted"), *Path,
				appSystemErrorText(Scan.GetFolderError()), (INT)Scan.GetFolderError());
			break;
		}
		return 0;
	}

	// Records with a name hint are reported first; all moves happen in the
	// second pass, in record order, each record freed after its move.
	void DumpRecords(FCacheScan& Scan, FSortSummary& Summary, const FSortOptions& Options)
	{
		// A dry run keeps no log unless one is asked for: its result lines
		// are for the console.
		FOutputDevice& Results = Options.bDryRun ? *(FOutputDevice*)GFeedback : *(FOutputDevice*)GLog;
		FKindFolders Kinds;
		GFeedback->Logf(TEXT("===================== Dumping output: ======================="));
		// The passes count the records, not the files found.
		for (INT Slot = 0, i = 0; Slot < Scan.Num(); Slot++)
			if (const FCacheRecord* Record = Scan.GetRecord(Slot))
			{
				GFeedback->Logf(HN_Progress, FirstPassProgress, i++, Scan.NumRead());
				const FNaming Naming = Scan.GetNaming(Slot);
				if (Naming.bNameHint)
					ReportName(*Record, Naming, Results);
			}
		EndPhase(FirstPassProgress, Scan.NumRead());
		for (INT Slot = 0, i = 0; Slot < Scan.Num(); Slot++)
		{
			if (!Scan.GetRecord(Slot))
				continue;
			GFeedback->Logf(HN_Progress, SecondPassProgress, i++, Scan.NumRead());
			const FCacheRecord& Record = *Scan.GetRecord(Slot);
			const FNaming Naming = Scan.GetNaming(Slot);
			if (!Naming.bNameHint)
				ReportName(Record, Naming, Results);
			Summary.Named(Naming);
			// The line goes into the log file before the file goes: a log
			// that cannot be written stops the run while the file is still
			// where its line says.
			GLog->Flush();
			const FOpenFolder& From = *Scan.GetFolderOf(Slot);
			if (Options.bDryRun)
				Summary.Dumped(PlanMoveToExtensionFolder(Record, Naming, From, &From == Scan.GetOpenFolder(), Kinds));
			else
				Summary.Dumped(MoveToExtensionFolder(Record, Naming, From, Kinds));
			Scan.ReleaseRecord(Slot);
		}
		EndPhase(SecondPassProgress, Scan.NumRead());
	}
}

BOOL SortCacheFolder(const TCHAR* InPath, const FSortOptions& Options)
{
	const FString Path(InPath);
	const FString CacheIni = Path * TEXT("cache.ini");
	FCacheScan Scan(*Path);
	FSortListener Listener;
	const INT Found = Scan.Discover(&Listener);
	if (!FolderCanBeSorted(Scan, Path))
		return 0;
	// Read in the folder as it was opened, so that its names are that folder's.
	FCacheIni Ini;
	FString Problem;
	if (!Ini.Load(*Scan.GetOpenFolder(), Problem))
	{
		// Without its names every file would come out unnamed.
		GFeedback->Logf(TEXT("ERROR: %s cannot be read: %s: nothing was sorted"), *CacheIni, *Problem);
		return 0;
	}
	if (Found == 0)
	{
		GFeedback->Logf(TEXT("ERROR: None Cache files found in path: %s"), *Scan.GetLastPattern());
		return 1;
	}

	if (Options.bDryRun)
		GFeedback->Logf(TEXT("Dry run, nothing is moved: %s"), *Path);
	else
		MakeOutputFolders(*Scan.GetOpenFolder(), Path);
	GFeedback->Logf(TEXT("Found %i cache files to process..."), Scan.Num());

	GFeedback->Logf(TEXT("===================== Reading cache files: ==========================="));
	Scan.Read(Ini, &Listener);
	// Its progress counts from 1: the last line says N/N already.
	GFeedback->EndProgress();
	GFeedback->Logf(TEXT("===================== Checking for cross references: ======================="));
	Scan.CrossReference(&Listener);
	EndPhase(CrossCheckProgress, Scan.NumRead());
	FSortSummary Summary(Scan.Num(), Scan.NumRead());
	DumpRecords(Scan, Summary, Options);
	Summary.Print(Options);
	return 1;
}
