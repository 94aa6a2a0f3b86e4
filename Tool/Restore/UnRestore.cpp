// The restore run: checks, scan, naming, copying, lines and summary.
#include "FRestore.h"
#include "FCacheScan.h"
#include "FNaming.h"
#include "RestoreNames.h"
#include "RestoreReport.h"

namespace
{
	BOOL IsFolder(const FString& Path)
	{
		FFileInfo Info;
		return GFileManager->GetFileInfo(*Path, Info, 1) && Info.bFolder;
	}

	// Path made absolute against the current folder, "." and ".." taken
	// out, separators made backslashes and letters folded: a dry run
	// knows its planned copies by this form.
	FString ComparablePath(const FString& Path)
	{
		const TCHAR* Text = *Path;
		const BOOL Absolute = appIsPathSeparator(Text[0]) || (Text[0] && Text[1] == ':');
		const FString Full = Absolute ? Path : GFileManager->GetDefaultDirectory() * Path;
		TArray<FString> Given, Parts;
		appPathParts(Full, Given, PATH_SKIP_EMPTY);
		for (INT i = 0; i < Given.Num(); i++)
		{
			if (!appStrcmp(*Given(i), TEXT("..")))
			{
				// Not above a drive: "C:" stays.
				if (Parts.Num() > 0 && !(Parts.Num() == 1 && Parts(0).Length() == 2 && Parts(0)(1) == ':'))
					Parts.RemoveAt(Parts.Num() - 1);
			}
			else if (appStrcmp(*Given(i), TEXT(".")))
				Parts.Append(Given(i));
		}
		FString Result;
		for (INT i = 0; i < Parts.Num(); i++)
			Result += FString(TEXT("\\")) + Parts(i);
		for (INT i = 0; i < Result.Length(); i++)
			Result(i) = appToLower(Result(i));
		return Result;
	}

	void SayCacheMissing(const FString& Cache)
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: the cache folder %s does not exist"), *Cache);
	}

	void SayCacheUnreadable(const FString& Cache, DWORD Code)
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: the cache folder %s cannot be read: %s"), *Cache, appSystemErrorText(Code));
	}

	BOOL SameContent(const FString& A, const FString& B)
	{
		return GFileManager->CompareContent(*A, *B) != CM_Differs;
	}

	// Why a copy failed, in words, with the system's own text.
	FString CopyFailure(const FCopyResult& Result, const FString& Folder)
	{
		switch (Result.Result)
		{
		case CR_SourceFailed:
			return FString::Format(TEXT("the cache file could not be read: %s"), appSystemErrorText(Result.Error));
		case CR_Cancelled:
			return FString(TEXT("cancelled by an ending request"));
		case CR_DestFailed:
			if (Result.Error == PLAT_ERROR_DISK_FULL)
				return FString(TEXT("the disk is full"));
			if (Result.Error == PLAT_ERROR_FILENAME_EXCED_RANGE)
				return FString(TEXT("the name is too long"));
			return FString::Format(TEXT("%s could not be written: %s"), *Folder, appSystemErrorText(Result.Error));
		default:
			return FString::Format(TEXT("the copy failed: %s"), appSystemErrorText(Result.Error));
		}
	}

	INT Percent(INT Done, INT Count)
	{
		return Count ? (INT)((SQWORD)Done * 100 / Count) : 100;
	}

	// Follows the scan: progress lines and the files it could not read.
	class FRestoreListener : public FCacheScanListener
	{
	public:
		void ReadingFile(INT Index, INT Count, const FString& /*RelativePath*/) override
		{
			GFeedback->Logf(HN_Progress, TEXT("Reading cache files %i/%i (%i%%)"), Index + 1, Count, Percent(Index + 1, Count));
		}
		void CrossCheckingRow(INT Row, INT Count) override
		{
			// The reading's last line stays in view.
			if (Row == 1)
				GFeedback->EndProgress();
			GFeedback->Logf(HN_Progress, TEXT("Cross-checking cache files %i/%i (%i%%)"), Row, Count - 1, Percent(Row, Count - 1));
		}
	};
}

const TCHAR* OutcomeName(ERestoreOutcome Outcome, BOOL bDryRun)
{
	switch (Outcome)
	{
	case RO_Copied: return bDryRun ? TEXT("would copy") : TEXT("copied");
	case RO_AlreadyThere: return TEXT("already there");
	case RO_Conflict: return TEXT("conflict");
	case RO_BelowRate: return TEXT("below rate");
	case RO_Unnamed: return TEXT("unnamed");
	case RO_Unreadable: return TEXT("unreadable");
	case RO_RefusedName: return TEXT("refused name");
	case RO_CopyFailed: return TEXT("copy failed");
	case RO_SourceChanged: return TEXT("changed since it was read");
	default: return TEXT("?");
	}
}

BOOL IsFailedOutcome(ERestoreOutcome Outcome)
{
	return Outcome == RO_CopyFailed || Outcome == RO_SourceChanged;
}

FRestore::FRestore(const FRestoreOptions& InOptions)
	: Options(InOptions)
	, Report(InOptions.JsonPath)
{
}

INT FRestore::CountOf(ERestoreOutcome Outcome) const
{
	INT Count = 0;
	for (INT i = 0; i < Entries.Num(); i++)
		Count += Entries(i).Outcome == Outcome;
	return Count;
}

BOOL FRestore::CheckFolders()
{
	if (!IsFolder(Options.Cache))
	{
		SayCacheMissing(Options.Cache);
		return 0;
	}
	// A folder that may not be listed would look empty, and the run would
	// end as if there were nothing to restore.
	TArray<FFolderEntry> Listing;
	if (const DWORD Code = GFileManager->ListFolder(Listing, *(Options.Cache * TEXT("*"))))
	{
		SayCacheUnreadable(Options.Cache, Code);
		return 0;
	}
	if (!IsFolder(Options.Game))
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: the game folder %s does not exist"), *Options.Game);
		return 0;
	}
	FString Error;
	if (!CacheFolders.Gather(Options.Cache, Error))
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s"), *Error);
		return 0;
	}
	return 1;
}

// Nothing may be written in CACHE: no game folder and no report may lie
// there, by identity. Returns the exit code that stops the run, or 0.
INT FRestore::CheckWhereItWrites()
{
	// GAME itself first, then each folder below it: of every kind's
	// extension, of any other extension, and those the options name.
	TArray<FString> Extensions;
	GetOutputFolders(Extensions);
	Extensions.Append(FString());
	TArray<FString> Folders;
	Folders.Append(FString());
	for (INT i = 0; i < Extensions.Num(); i++)
		Folders.Append(Options.FolderFor(Extensions(i)));
	for (INT i = 0; i < Options.FolderNames.Num(); i++)
		Folders.Append(Options.FolderNames(i));
	for (INT i = 0; i < Folders.Num(); i++)
	{
		const FString Folder = ExistingFolderCase(Options.Game, Folders(i));
		if (!IsOutsideCache(Folder))
		{
			const FString Path = Folder.Length() ? Options.Game * Folder : Options.Game;
			GFeedback->Logf(HN_Error, TEXT("ERROR: the game folder %s lies in the cache folder %s, which is only read"), *Path, *Options.Cache);
			return 2;
		}
	}
	if (Options.bJson)
	{
		const FString Refusal = Report.Refusal(CacheFolders, Options.Cache);
		if (Refusal.Length())
		{
			GFeedback->Logf(HN_Error, TEXT("ERROR: %s"), *Refusal);
			return 2;
		}
	}
	return 0;
}

BOOL FRestore::IsOutsideCache(const FString& Folder)
{
	for (INT i = 0; i < CheckedFolders.Num(); i++)
		if (!appStrcmp(*CheckedFolders(i), *Folder))
			return FolderOutsideCache(i);
	const BYTE Outside = !CacheFolders.Holds(DeepestExistingFolder(Options.Game, Folder));
	CheckedFolders.Append(Folder);
	FolderOutsideCache.Append(Outside);
	return Outside;
}

INT FRestore::Run()
{
	if (!CheckFolders())
		return 1;
	if (const INT Refused = CheckWhereItWrites())
		return Refused;
	FCacheScan CacheScan(*Options.Cache, *(Options.Cache * TEXT("cache.ini")));
	// Without its names every file would come out unnamed.
	if (const TCHAR* Problem = CacheScan.CacheIniProblem())
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s cannot be read, so nothing was copied: %s"), *(Options.Cache * TEXT("cache.ini")), Problem);
		return 1;
	}
	FString Error;
	if (Options.bJson && !Report.Begin(Error))
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s"), *Error);
		return 1;
	}

	GFeedback->Logf(TEXT("%s: %s into %s"), Options.bDryRun ? TEXT("Dry run, nothing is written") : TEXT("Restoring"), *Options.Cache, *Options.Game);
	if (!Scan(CacheScan))
		return 1;
	GFeedback->EndProgress();
	for (INT i = 0; i < Entries.Num(); i++)
	{
		GFeedback->Logf(HN_Progress, TEXT("%s %i/%i (%i%%)"), Options.bDryRun ? TEXT("Checking") : TEXT("Copying"), i + 1, Entries.Num(), Percent(i + 1, Entries.Num()));
		Place(Entries(i));
		ReportEntry(Entries(i));
	}
	GFeedback->EndProgress();
	FindTemporaryFiles();
	PrintRestoreSummary(*this, Options);

	INT ExitCode = 0;
	for (INT i = 0; i < Entries.Num(); i++)
		if (IsFailedOutcome(Entries(i).Outcome))
			ExitCode = 1;
	if (Options.bJson && !Report.Finish(RestoreReportText(*this, Options, Report.ToStandardOutput()), Error))
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s"), *Error);
		ExitCode = 1;
	}
	return ExitCode;
}

BOOL FRestore::Scan(FCacheScan& CacheScan)
{
	const INT Found = CacheScan.Discover();
	// Checked before the run, but it can have changed since: a folder that
	// cannot be listed now would look empty.
	if (CacheScan.GetFolderProblem() == FP_Unlistable)
	{
		SayCacheUnreadable(Options.Cache, CacheScan.GetFolderError());
		return 0;
	}
	if (CacheScan.GetFolderProblem() != FP_None)
	{
		SayCacheMissing(Options.Cache);
		return 0;
	}
	GFeedback->Logf(TEXT("Found %i cache files"), Found);
	for (INT i = 0; i < Found; i++)
	{
		FRestoreEntry Entry;
		Entry.RelativePath = CacheScan.GetFiles()(i);
		Entries.Append(Entry);
	}
	if (Found == 0)
		return 1;
	FRestoreListener Listener;
	CacheScan.Read(&Listener);
	CacheScan.CrossReference(&Listener);

	// One slot per entry, in the order of the files.
	for (INT i = 0; i < CacheScan.Num(); i++)
	{
		if (const FCacheRecord* Record = CacheScan.GetRecord(i))
			Name(Entries(i), *Record);
		else
		{
			Entries(i).Outcome = RO_Unreadable;
			Entries(i).Detail = CacheScan.GetReadFailure(i);
		}
		CacheScan.ReleaseRecord(i);
	}
	return 1;
}

void FRestore::Name(FRestoreEntry& Entry, const FCacheRecord& Record) const
{
	Entry.bRead = 1;
	Entry.SourceInfo = Record.FileInfo;
	Entry.Kind = Record.Kind;
	// The game looks for "X.u", not "X.U" on a system that tells case
	// apart. "X." in cache.ini leaves the record the empty name None.
	Entry.Extension = Record.Extension == HN_None ? FString() : OutputFolderOf(Record.Extension.GetText());
	Entry.ExtraInfo = Record.ExtraInfo;
	const FNaming Naming = NamingOf(Record);
	Entry.NameSource = Naming.Source;
	Entry.Name = Naming.Name;
	Entry.bHasRate = Naming.HasRate();
	Entry.Rate = Naming.Rate;

	if (Entry.Name.Length() == 0)
		Entry.Outcome = RO_Unnamed;
	else if (Entry.bHasRate && Entry.Rate < Options.MinRate)
		Entry.Outcome = RO_BelowRate;
	else
		Entry.Outcome = RO_Copied; // for now: Place decides
}

void FRestore::Place(FRestoreEntry& Entry)
{
	if (Entry.Outcome != RO_Copied)
		return;
	const FString FileName = Entry.Name + TEXT(".") + Entry.Extension;
	if (const TCHAR* Reason = RefusedPackageNameReason(Entry.Name, Entry.Extension))
	{
		Entry.Outcome = RO_RefusedName;
		Entry.Detail = FString::Format(TEXT("\"%s\": %s"), *FileName, Reason);
		return;
	}
	const FString Folder = ExistingFolderCase(Options.Game, Options.FolderFor(Entry.Extension));
	Entry.Destination = Folder * FileName;
	const FString Dest = Options.Game * Entry.Destination;
	const FString Source = Options.Cache * Entry.RelativePath;
	// Checked before for the folder's spelling then; a folder may have
	// come since, in another letter case, or have been swapped for a link.
	if (!IsOutsideCache(Folder))
	{
		Entry.Outcome = RO_CopyFailed;
		Entry.Detail = FString::Format(TEXT("%s lies in the cache folder, which is only read"), *(Options.Game * Folder));
		return;
	}
	// What would be compared or copied must be the file that was read.
	FFileInfo Now;
	if (!GFileManager->GetFileInfo(*Source, Now, 0) || !Now.bRegular || !Now.IsUnchanged(Entry.SourceInfo))
	{
		Entry.Outcome = RO_SourceChanged;
		return;
	}
	if (!CheckExisting(Entry, Folder, FileName, Dest, Source))
		return;
	if (Options.bDryRun)
	{
		PlannedDestinations.Append(ComparablePath(Dest));
		PlannedSources.Append(Source);
		return;
	}
	Copy(Entry, Folder, Dest, Source);
}

// What has the name already, in any letter case: on disk, or planned by
// this dry run. False when the entry's outcome is settled by it.
BOOL FRestore::CheckExisting(FRestoreEntry& Entry, const FString& Folder, const FString& FileName, const FString& Dest, const FString& Source)
{
	const FString Comparable = ComparablePath(Dest);
	for (INT i = 0; i < PlannedDestinations.Num(); i++)
		if (!appStrcmp(*PlannedDestinations(i), *Comparable))
		{
			Entry.Outcome = SameContent(PlannedSources(i), Source) ? RO_AlreadyThere : RO_Conflict;
			Entry.Detail = TEXT("planned in this run");
			return 0;
		}
	TArray<FString> Files, Directories;
	GFileManager->FindFiles(Files, *Dest, 1, 0);
	GFileManager->FindFiles(Directories, *Dest, 0, 1);
	if (Directories.Num())
	{
		Entry.Outcome = RO_Conflict;
		Entry.Detail = FString::Format(TEXT("a folder %s is there"), *(Folder * Directories(0)));
		return 0;
	}
	for (INT i = 0; i < Files.Num(); i++)
		if (SameContent(Options.Game * Folder * Files(i), Source))
		{
			Entry.Outcome = RO_AlreadyThere;
			if (appStrcmp(*Files(i), *FileName) != 0)
				Entry.Detail = FString::Format(TEXT("as %s"), *(Folder * Files(i)));
			return 0;
		}
	if (Files.Num())
	{
		Entry.Outcome = RO_Conflict;
		Entry.Detail = FString::Format(TEXT("%s holds other content"), *(Folder * Files(0)));
		return 0;
	}
	return 1;
}

// The file manager's copy without replacing: under a temporary name in
// the destination folder, renamed into place only when complete, and only
// while the cache file is still the one that was read.
void FRestore::Copy(FRestoreEntry& Entry, const FString& Folder, const FString& Dest, const FString& Source)
{
	// A folder that cannot be made fails the copy, which says why.
	GFileManager->MakeDirectory(*(Options.Game * Folder), 1);
	const FCopyResult Result = GFileManager->CopyNew(*Dest, *Source, &Entry.SourceInfo);
	if (Result.Ok())
		return;
	if (Result.Result == CR_DestExists)
	{
		Entry.Outcome = SameContent(Dest, Source) ? RO_AlreadyThere : RO_Conflict;
		Entry.Detail = TEXT("appeared while copying");
		return;
	}
	if (Result.Result == CR_SourceChanged)
	{
		Entry.Outcome = RO_SourceChanged;
		return;
	}
	Entry.Outcome = RO_CopyFailed;
	Entry.Detail = CopyFailure(Result, Options.Game * Folder);
}

// Listed, never touched: another run may still be writing one.
void FRestore::FindTemporaryFiles()
{
	const FString OwnReport = Report.TemporaryName();
	for (INT i = 0; i < CheckedFolders.Num(); i++)
	{
		if (!FolderOutsideCache(i))
			continue;
		TArray<FFolderEntry> Listing;
		GFileManager->ListFolder(Listing, *(Options.Game * CheckedFolders(i) * TEXT("*")));
		for (INT j = 0; j < Listing.Num(); j++)
			if (!Listing(j).bFolder && IsTempFileName(*Listing(j).Name) && appStrcmp(*Listing(j).Name, *OwnReport) != 0)
				TemporaryFiles.Append(CheckedFolders(i) * Listing(j).Name);
	}
}

void FRestore::ReportEntry(const FRestoreEntry& Entry) const
{
	const TCHAR* What = OutcomeName(Entry.Outcome, Options.bDryRun);
	// One decimal is what a person compares; the report keeps the full rate.
	const FString Rate = Entry.bHasRate ? FString::Format(TEXT(", rate %.1f"), Entry.Rate) : FString();
	const FString Detail = Entry.Detail.Length() ? FString::Format(TEXT(" (%s)"), *Entry.Detail) : FString();
	switch (Entry.Outcome)
	{
	case RO_Copied:
	case RO_AlreadyThere:
	case RO_Conflict:
	case RO_CopyFailed:
	case RO_SourceChanged:
		GFeedback->Logf(TEXT("%s: %s -> %s [%s%s]%s"), What, *Entry.RelativePath, *Entry.Destination, NameSourceText(Entry.NameSource), *Rate, *Detail);
		break;
	case RO_BelowRate:
		GFeedback->Logf(TEXT("%s: %s might be %s.%s [%s%s, below %g]"), What, *Entry.RelativePath, *Entry.Name, *Entry.Extension, NameSourceText(Entry.NameSource), *Rate, Options.MinRate);
		break;
	case RO_Unnamed:
		GFeedback->Logf(TEXT("%s: %s (ext: %s extrainfo:%s)"), What, *Entry.RelativePath, *Entry.Extension, *Entry.ExtraInfo);
		break;
	default:
		GFeedback->Logf(TEXT("%s: %s%s"), What, *Entry.RelativePath, *Detail);
		break;
	}
}
