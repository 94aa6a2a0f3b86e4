// The restore run: checks, scan, naming, copying, lines and summary.
#include "FRestore.h"
#include "FCacheScan.h"
#include "FNaming.h"
#include "RestoreCacheLocation.h"
#include "RestoreNames.h"
#include "RestoreReport.h"
#include "RestoreSearchPaths.h"
#include "UnPath.h"

namespace
{
	// The packages of the --known folders, by GUID, for the naming.
	class FKnownByGuid : public FKnownPackages
	{
	public:
		explicit FKnownByGuid(const FInstalledPackages& InInstalled) : Installed(InInstalled) {}
		const TCHAR* FileNameOf(const FPackageGuid& Guid) const override
		{
			const INT File = Installed.FindGuid(Guid, PFR_Known);
			return File < 0 ? nullptr : *Installed.GetFile(File).Name;
		}

	private:
		const FInstalledPackages& Installed;
	};

	void SayMissing(const TCHAR* What, const FString& Path)
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: the %s folder %s does not exist"), What, *Path);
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
				return FString(appReasonText(TEXT("the disk is full"), appErrorOf(Result.Error)));
			if (Result.Error == PLAT_ERROR_FILENAME_EXCED_RANGE)
				return FString(appReasonText(TEXT("the name is too long"), appErrorOf(Result.Error)));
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
	case RO_AlreadyInstalled: return TEXT("already installed");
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

// Each folder was opened in the one before it.
FRestore::~FRestore()
{
	for (INT i = Opened.Num() - 1; i >= 0; i--)
		delete Opened(i);
	delete Game;
}

BOOL FRestore::OpenGame()
{
	if (Game)
		return 1;
	Game = GFileManager->OpenFolder(*Options.Game);
	if (Game)
		return 1;
	GFeedback->Logf(HN_Error, TEXT("ERROR: the game folder %s cannot be opened: %s"), *Options.Game, appSystemErrorText());
	return 0;
}

const FOpenFolder* FRestore::OpenBelow(const FOpenFolder& Parent, const FString& Name, BOOL FollowLinks)
{
	FOpenFolder* Folder = GFileManager->OpenFolderIn(Parent, *Name, FollowLinks);
	if (Folder)
		Opened.Append(Folder);
	return Folder;
}

INT FRestore::CountOf(ERestoreOutcome Outcome) const
{
	INT Count = 0;
	for (INT i = 0; i < Entries.Num(); i++)
		Count += Entries(i).Outcome == Outcome;
	return Count;
}

BOOL FRestore::CheckGame() const
{
	return IsFolderOrSay(TEXT("game"), Options.Game);
}

INT FRestore::FindCache()
{
	FCacheLocation Location;
	if (const INT Code = FindCacheThroughIni(Options.Game, Options.IniPath, Ini, Location))
		return Code;
	CacheExtension = Location.Extension;
	Options.Cache = Location.Cache;
	bIniLoaded = 1;
	return 0;
}

BOOL FRestore::CheckFolders()
{
	if (!IsFolderOrSay(TEXT("cache"), Options.Cache))
		return 0;
	// A folder that may not be listed would look empty, and the run would
	// end as if there were nothing to restore.
	TArray<FFolderEntry> Listing;
	if (const DWORD Code = GFileManager->ListFolder(Listing, *(Options.Cache * TEXT("*"))))
	{
		SayCacheUnreadable(Options.Cache, Code);
		return 0;
	}
	if (!CheckGame() || !OpenGame())
		return 0;
	for (INT i = 0; i < Options.KnownFolders.Num(); i++)
		if (!IsFolderOrSay(TEXT("known"), Options.KnownFolders(i)))
			return 0;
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
	// GAME itself first, then each folder below it: of every extension
	// with a folder of its own (the kinds', the ini's, the options'), of
	// any other extension, and all that the options name.
	TArray<FString> Extensions = GameFolders.GetExtensions();
	Extensions.Append(FString());
	TArray<FString> Folders;
	Folders.Append(FString());
	for (INT i = 0; i < Extensions.Num(); i++)
		Folders.Append(GameFolders.FolderFor(Extensions(i)));
	for (INT i = 0; i < Options.FolderNames.Num(); i++)
		Folders.Append(Options.FolderNames(i));
	for (INT i = 0; i < Folders.Num(); i++)
	{
		const FWriteFolder& Folder = WriteFolders(WriteFolderOf(Folders(i)));
		if (!Folder.bOutsideCache)
		{
			const FString Path = GamePath(Folder.Spelt);
			if (Folder.Untold.Length())
				GFeedback->Logf(HN_Error, TEXT("ERROR: the game folder %s may lie in the cache folder %s, which is only read: %s"), *Path, *Options.Cache, *Folder.Untold);
			else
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

FString FRestore::GamePath(const FString& Relative) const
{
	return Relative.Length() ? Options.Game * Relative : Options.Game;
}

// Each folder is spelt and checked against the cache once per run, before
// the first copy; the copies go to it as it was found then.
INT FRestore::WriteFolderOf(const FString& Named)
{
	for (INT i = 0; i < WriteFolders.Num(); i++)
		if (!appStrcmp(*WriteFolders(i).Named, *Named))
			return i;
	FWriteFolder Folder;
	Folder.Named = Named;
	Folder.Spelt = ExistingFolderCase(Options.Game, Named);
	// As far as the folder is there, it is opened part by part, each in the
	// one before; the one reached is the one checked and written into.
	TArray<FString> Parts;
	appPathParts(Folder.Spelt, Parts, PATH_SKIP_EMPTY);
	Folder.Deepest = Game;
	if (!Game)
	{
		Folder.Untold = FString::Format(TEXT("%s was not opened"), *Options.Game);
		return WriteFolders.Append(Folder);
	}
	for (INT i = 0; i < Parts.Num(); i++)
	{
		const FOpenFolder* Next = Folder.Missing.Num() || !appStrcmp(*Parts(i), TEXT("..")) ? nullptr : OpenBelow(*Folder.Deepest, Parts(i), 1);
		if (Next)
			Folder.Deepest = Next;
		else
			Folder.Missing.Append(Parts(i));
	}
	Folder.bOutsideCache = !CacheFolders.Holds(*Folder.Deepest, Folder.Untold);
	return WriteFolders.Append(Folder);
}

INT FRestore::Run()
{
	if (Options.Cache.Length() == 0)
		if (const INT Code = FindCache())
			return Code;
	if (!CheckFolders())
		return 1;
	FString Error;
	if (!bIniLoaded && !Ini.Load(Options.Game, Options.IniPath, Error))
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s"), *Error);
		return 1;
	}
	GameFolders.Resolve(Options, Ini, CacheFolders);
	if (const INT Refused = CheckWhereItWrites())
		return Refused;
	FCacheScan CacheScan(*Options.Cache, *(Options.Cache * TEXT("cache.ini")), *CacheExtension);
	// Without its names every file would come out unnamed.
	if (const TCHAR* Problem = CacheScan.CacheIniProblem())
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s cannot be read, so nothing was copied: %s"), *(Options.Cache * TEXT("cache.ini")), Problem);
		return 1;
	}
	if (Options.bJson && !Report.Begin(Error))
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s"), *Error);
		return 1;
	}

	GFeedback->Logf(TEXT("%s: %s into %s"), Options.bDryRun ? TEXT("Dry run, nothing is written") : TEXT("Restoring"), *Options.Cache, *Options.Game);
	GFeedback->Logf(TEXT("%s"), *GameFolders.Describe(Ini));
	const FString Unwritten = GameFolders.DescribeUnwritten();
	if (Unwritten.Length())
		GFeedback->Logf(TEXT("%s"), *Unwritten);
	if (!Scan(CacheScan))
		return 1;
	GFeedback->EndProgress();
	ReadInstalled();
	const FKnownByGuid Known(Installed);
	for (INT i = 0; i < Entries.Num(); i++)
	{
		GFeedback->Logf(HN_Progress, TEXT("%s %i/%i (%i%%)"), Options.bDryRun ? TEXT("Checking") : TEXT("Copying"), i + 1, Entries.Num(), Percent(i + 1, Entries.Num()));
		if (CacheScan.GetRecord(i))
		{
			NameByKnown(Entries(i), CacheScan.GetNaming(i, &Known));
			CacheScan.ReleaseRecord(i);
		}
		Place(Entries(i), CacheScan, i);
		ReportEntry(Entries(i));
	}
	GFeedback->EndProgress();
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
		SayMissing(TEXT("cache"), Options.Cache);
		return 0;
	}
	GFeedback->Logf(TEXT("Found %i cache files"), Found);
	for (INT i = 0; i < Found; i++)
	{
		FRestoreEntry Entry;
		Entry.RelativePath = CacheScan.GetPath(i);
		Entries.Append(Entry);
	}
	if (Found == 0)
		return 1;
	FRestoreListener Listener;
	CacheScan.Read(&Listener);
	CacheScan.CrossReference(&Listener);

	// One slot per entry, in the order of the files. The records stay
	// until the known packages are read, which may name them.
	for (INT i = 0; i < CacheScan.Num(); i++)
	{
		if (const FCacheRecord* Record = CacheScan.GetRecord(i))
			Name(Entries(i), *Record, CacheScan.GetNaming(i));
		else
		{
			Entries(i).Outcome = RO_Unreadable;
			Entries(i).Detail = CacheScan.GetReadFailure(i);
		}
	}
	return 1;
}

void FRestore::Name(FRestoreEntry& Entry, const FCacheRecord& Record, const FNaming& Naming) const
{
	Entry.bRead = 1;
	Entry.SourceInfo = Record.FileInfo;
	Entry.Guid = Record.Guid;
	Entry.Kind = Record.Kind;
	Entry.Extension = Naming.FileExtension;
	Entry.ExtraInfo = Record.ExtraInfo;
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

// The folders the game searches are listed once, in the ini's order, then
// the folders written into, each for the extensions that go there, then
// the --known folders for every extension met.
void FRestore::ReadInstalled()
{
	TArray<FString> Extensions = GameFolders.GetExtensions();
	for (INT i = 0; i < Entries.Num(); i++)
	{
		BOOL Known = Entries(i).Extension.Length() == 0;
		for (INT j = 0; j < Extensions.Num() && !Known; j++)
			Known = appStricmp(*Extensions(j), *Entries(i).Extension) == 0;
		if (!Known)
			Extensions.Append(Entries(i).Extension);
	}
	const TArray<FSearchPath>& Paths = GameFolders.GetSearchPaths();
	for (INT i = 0; i < Paths.Num(); i++)
		if (Paths(i).Extension.Length())
			Installed.AddFolder(Paths(i).Path, Paths(i).Shown, PFR_Searched, Paths(i).Extension);
	for (INT i = 0; i <= Extensions.Num(); i++)
	{
		const FString Extension = i < Extensions.Num() ? Extensions(i) : FString();
		FWriteFolder& Folder = WriteFolders(WriteFolderOf(GameFolders.FolderFor(Extension)));
		if (Folder.bOutsideCache)
			Folder.Listed = Installed.AddFolder(GamePath(Folder.Spelt), Folder.Spelt, PFR_Searched, Extension, Folder.Missing.Num() ? nullptr : Folder.Deepest);
	}
	for (INT i = 0; i < Options.KnownFolders.Num(); i++)
		for (INT j = 0; j < Extensions.Num(); j++)
			Installed.AddFolder(Options.KnownFolders(i), Options.KnownFolders(i), PFR_Known, Extensions(j));
	Installed.Read();
	for (INT i = 0; i < Installed.NumFolders(); i++)
		if (const DWORD Code = Installed.GetFolder(i).ListError)
			GFeedback->Logf(HN_Warning, TEXT("Warning: the folder %s cannot be listed, so its packages are not known: %s"), *Installed.GetFolder(i).Path, appSystemErrorText(Code));
	FindTemporaryFiles();
}

// A package of the same GUID in a --known folder names a file that the
// cache itself does not name for certain.
void FRestore::NameByKnown(FRestoreEntry& Entry, const FNaming& Naming) const
{
	if (Naming.Source != NS_KnownPackage)
		return;
	Entry.Name = Naming.Name;
	Entry.Extension = Naming.FileExtension;
	Entry.NameSource = NS_KnownPackage;
	Entry.bHasRate = 0;
	Entry.Rate = 0.f;
	Entry.Outcome = RO_Copied;
}

BOOL FRestore::IsInstalled(FRestoreEntry& Entry) const
{
	const INT File = Installed.FindGuid(Entry.Guid, PFR_Searched);
	if (File < 0)
		return 0;
	Entry.Outcome = RO_AlreadyInstalled;
	Entry.InstalledAs = Installed.ShownPath(File);
	Entry.Detail = FString::Format(TEXT("as %s%s"), *Entry.InstalledAs, Installed.GetFile(File).bPlanned ? TEXT(", planned in this run") : TEXT(""));
	return 1;
}

void FRestore::Place(FRestoreEntry& Entry, const FCacheScan& CacheScan, INT Index)
{
	if (!Entry.bRead)
		return;
	// A file without a name the run would copy under may be installed all
	// the same, under whatever name.
	if (Entry.Outcome != RO_Copied)
	{
		IsInstalled(Entry);
		return;
	}
	const FString FileName = Entry.Name + TEXT(".") + Entry.Extension;
	if (const TCHAR* Reason = RefusedPackageNameReason(Entry.Name, Entry.Extension))
	{
		if (IsInstalled(Entry))
			return;
		Entry.Outcome = RO_RefusedName;
		Entry.Detail = FString::Format(TEXT("\"%s\": %s"), *FileName, Reason);
		return;
	}
	const INT Write = WriteFolderOf(GameFolders.FolderFor(Entry.Extension));
	// An extension that a known package gave may go to a folder not met yet.
	if (WriteFolders(Write).Listed < 0 && WriteFolders(Write).bOutsideCache)
	{
		FWriteFolder& Unmet = WriteFolders(Write);
		Unmet.Listed = Installed.AddFolder(GamePath(Unmet.Spelt), Unmet.Spelt, PFR_Searched, Entry.Extension, Unmet.Missing.Num() ? nullptr : Unmet.Deepest);
		Installed.Read();
	}
	FWriteFolder& Folder = WriteFolders(Write);
	Entry.Destination = Folder.Spelt * FileName;
	const FString Source = Options.Cache * Entry.RelativePath;
	if (!Folder.bOutsideCache)
	{
		Entry.Outcome = RO_CopyFailed;
		Entry.Detail = FString::Format(TEXT("%s lies in the cache folder, which is only read"), *GamePath(Folder.Spelt));
		return;
	}
	// What would be compared or copied must be the file that was read, in
	// the folder the scan found it in.
	const FOpenFolder* SourceFolder = CacheScan.GetFolderOf(Index);
	const FString SourceName = Entry.RelativePath.Mid(appPathLastSeparator(Entry.RelativePath) + 1);
	FFileInfo Now;
	if (!SourceFolder || !GFileManager->GetFileInfoIn(*SourceFolder, *SourceName, Now))
	{
		const DWORD Code = SourceFolder ? appLastErrorCode() : PLAT_ERROR_FILE_NOT_FOUND;
		if (Code != PLAT_ERROR_FILE_NOT_FOUND && Code != PLAT_ERROR_PATH_NOT_FOUND)
		{
			Entry.Outcome = RO_CopyFailed;
			Entry.Detail = FString::Format(TEXT("the cache file could not be read: %s"), appSystemErrorText(Code));
			return;
		}
		Entry.Outcome = RO_SourceChanged;
		return;
	}
	if (!Now.bRegular || !Now.IsUntouched(Entry.SourceInfo))
	{
		Entry.Outcome = RO_SourceChanged;
		return;
	}
	if (!CheckExisting(Entry, Folder.Listed, FileName, Source))
		return;
	// Later files of this run meet the copy by its name and its GUID.
	if (Options.bDryRun)
	{
		Installed.AddCopy(Folder.Listed, FileName, Entry.Guid, Source, 1);
		return;
	}
	Copy(Entry, Folder, FileName, *SourceFolder, SourceName);
	if (Entry.Outcome == RO_Copied || Entry.Outcome == RO_AlreadyThere)
		Installed.AddCopy(Folder.Listed, FileName, Entry.Guid, FString(), 0);
}

// What has the name already, in any letter case, in the folder written
// into (on disk, or planned by this dry run), or another version of the
// package where the game searches. False when the entry's outcome is
// settled by it.
BOOL FRestore::CheckExisting(FRestoreEntry& Entry, INT Folder, const FString& FileName, const FString& Source)
{
	const FPackageFolder& Listed = Installed.GetFolder(Folder);
	for (INT File = Installed.FindName(Folder, FileName); File >= 0; File = Installed.NextSameName(File))
		if (Installed.GetFile(File).bFolder)
		{
			Entry.Outcome = RO_Conflict;
			Entry.Detail = FString::Format(TEXT("a folder %s is there"), *Installed.ShownPath(File));
			return 0;
		}
	for (INT File = Installed.FindName(Folder, FileName); File >= 0; File = Installed.NextSameName(File))
	{
		const FInstalledFile& Found = Installed.GetFile(File);
		if (SameContent(Found.bPlanned ? Found.Source : Listed.Path * Found.Name, Source))
		{
			Entry.Outcome = RO_AlreadyThere;
			if (Found.bPlanned)
				Entry.Detail = TEXT("planned in this run");
			else if (appStrcmp(*Found.Name, *FileName) != 0)
				Entry.Detail = FString::Format(TEXT("as %s"), *Installed.ShownPath(File));
			return 0;
		}
	}
	if (IsInstalled(Entry))
		return 0;
	if (const INT File = Installed.FindName(Folder, FileName); File >= 0)
	{
		Entry.Outcome = RO_Conflict;
		Entry.Detail = Installed.GetFile(File).bPlanned ? FString(TEXT("planned in this run")) : FString::Format(TEXT("%s holds other content"), *Installed.ShownPath(File));
		return 0;
	}
	if (const INT Other = Installed.FindOtherVersion(FileName, Entry.Extension, Entry.Guid); Other >= 0)
	{
		Entry.Outcome = RO_Conflict;
		Entry.InstalledAs = Installed.ShownPath(Other);
		Entry.Detail = FString::Format(TEXT("another version at %s"), *Entry.InstalledAs);
		return 0;
	}
	return 1;
}

// The parts of the folder that are missing are made one by one, each in
// the one before and opened without following a link: a folder made here
// lies below one that was checked, unless someone moved one of the cache's
// folders into its place.
const FOpenFolder* FRestore::MakeWriteFolder(FWriteFolder& Folder, FString& Detail)
{
	while (Folder.Missing.Num())
	{
		const FString Name = Folder.Missing(0);
		const FString Path = Folder.Deepest->GetPath() * Name;
		// Something else that has the name is met as the copy would meet it.
		if (!GFileManager->MakeFolderIn(*Folder.Deepest, *Name) && appLastErrorCode() != PLAT_ERROR_ALREADY_EXISTS)
		{
			Detail = FString::Format(TEXT("the folder %s could not be made: %s"), *Path, appSystemErrorText());
			return nullptr;
		}
		const FOpenFolder* Made = OpenBelow(*Folder.Deepest, Name, 0);
		if (!Made)
		{
			Detail = FString::Format(TEXT("%s could not be written: %s"), *GamePath(Folder.Spelt), appSystemErrorText());
			return nullptr;
		}
		if (CacheFolders.IsCacheFolder(Made->GetInfo()))
		{
			Detail = FString::Format(TEXT("%s lies in the cache folder, which is only read"), *Path);
			return nullptr;
		}
		Folder.Deepest = Made;
		Folder.Missing.RemoveAt(0);
	}
	return Folder.Deepest;
}

// The file manager's copy without replacing: under a temporary name in
// the destination folder, renamed into place only when complete, only
// while the cache file is still the one that was read, and only while the
// folder still has the name this run gives it.
void FRestore::Copy(FRestoreEntry& Entry, FWriteFolder& Folder, const FString& FileName, const FOpenFolder& SourceFolder, const FString& SourceName)
{
	const FOpenFolder* Into = MakeWriteFolder(Folder, Entry.Detail);
	if (!Into)
	{
		Entry.Outcome = RO_CopyFailed;
		return;
	}
	const FCopyResult Result = GFileManager->CopyNewIn(*Into, *FileName, SourceFolder, *SourceName, &Entry.SourceInfo);
	if (Result.Ok())
		return;
	if (Result.Result == CR_DestExists)
	{
		Entry.Outcome = GFileManager->CompareContentIn(*Into, *FileName, SourceFolder, *SourceName) != CM_Differs ? RO_AlreadyThere : RO_Conflict;
		Entry.Detail = TEXT("appeared while copying");
	}
	else if (Result.Result == CR_SourceChanged || Result.Result == CR_ChangedWhileCopied)
	{
		Entry.Outcome = RO_SourceChanged;
		if (Result.Result == CR_ChangedWhileCopied)
			Entry.Detail = TEXT("changed while it was copied");
	}
	else
	{
		Entry.Outcome = RO_CopyFailed;
		Entry.Detail = CopyFailure(Result, GamePath(Folder.Spelt));
	}
	// A temporary file that stays is said where the copy is.
	if (Result.LeftTemp.Length())
	{
		const FString Left = FString::Format(TEXT("the temporary file %s could not be removed: %s"), *GamePath(Folder.Spelt * Result.LeftTemp), appSystemErrorText(Result.LeftError));
		Entry.Detail = Entry.Detail.Length() ? Entry.Detail + TEXT("; ") + Left : Left;
	}
}

// Listed, never touched: another run may still be writing one. The
// folders written into were listed once, before any copy of this run.
void FRestore::FindTemporaryFiles()
{
	const FString OwnReport = Report.TemporaryName();
	TArray<BYTE> Written;
	for (INT i = 0; i < Installed.NumFolders(); i++)
		Written.Append(0);
	for (INT i = 0; i < WriteFolders.Num(); i++)
		if (WriteFolders(i).Listed >= 0)
			Written(WriteFolders(i).Listed) = 1;
	for (INT i = 0; i < Installed.NumFiles(); i++)
	{
		const FInstalledFile& File = Installed.GetFile(i);
		if (Written(File.Folder) && !File.bFolder && !File.bPlanned && IsTempFileName(*File.Name) && appStrcmp(*File.Name, *OwnReport) != 0)
			TemporaryFiles.Append(Installed.ShownPath(i));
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
	case RO_AlreadyInstalled:
		// A file without a name of its own has no destination.
		if (Entry.Destination.Length() == 0)
		{
			GFeedback->Logf(TEXT("%s: %s%s"), What, *Entry.RelativePath, *Detail);
			break;
		}
		[[fallthrough]];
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
