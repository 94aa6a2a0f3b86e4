#include "RestoreRun.h"
#include "FCacheScan.h"
#include "RestoreCacheLocation.h"
#include "RestoreJson.h"
#include "RestoreNames.h"
#include "RestorePlan.h"
#include "RestoreScanListener.h"
#include "RestoreSummary.h"
#include "UnPath.h"

namespace
{
	void SayMissing(const TCHAR* What, const FString& Path)
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: the %s folder %s does not exist"), What, *Path);
	}

	// The bare name of the cache file in its folder.
	FString SourceNameOf(const FPlannedFile& File)
	{
		return appPathName(File.RelativePath);
	}
}

FRestoreRun::FRestoreRun(const FRestoreOptions& InOptions)
	: Options(InOptions)
	, Report(InOptions.JsonPath)
{
}

// Each folder was opened in the one before it.
FRestoreRun::~FRestoreRun()
{
	for (INT i = Opened.Num() - 1; i >= 0; i--)
		delete Opened(i);
	delete Game;
}

BOOL FRestoreRun::OpenGame()
{
	if (Game)
		return 1;
	Game = GFileManager->OpenFolder(*Options.Game);
	if (Game)
		return 1;
	GFeedback->Logf(HN_Error, TEXT("ERROR: the game folder %s cannot be opened: %s"), *Options.Game, appSystemErrorText());
	return 0;
}

const FOpenFolder* FRestoreRun::OpenBelow(const FOpenFolder& Parent, const FString& Name, BOOL FollowLinks)
{
	FOpenFolder* Folder = GFileManager->OpenFolderIn(Parent, *Name, FollowLinks);
	if (Folder)
		Opened.Append(Folder);
	return Folder;
}

BOOL FRestoreRun::CheckGame() const
{
	return IsFolderOrSay(TEXT("game"), Options.Game);
}

INT FRestoreRun::FindCache()
{
	FCacheLocation Location;
	if (const INT Code = FindCacheThroughIni(Options.Game, Options.IniPath, Ini, Location))
		return Code;
	CacheExtension = Location.Extension;
	Options.Cache = Location.Cache;
	bIniLoaded = 1;
	return 0;
}

BOOL FRestoreRun::CheckFolders()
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
INT FRestoreRun::CheckWhereItWrites()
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

FString FRestoreRun::GamePath(const FString& Relative) const
{
	return Relative.Length() ? Options.Game * Relative : Options.Game;
}

// Each folder is spelt and checked against the cache once per run, before
// the first copy; the copies go to it as it was found then.
INT FRestoreRun::WriteFolderOf(const FString& Named)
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

INT FRestoreRun::Run()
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
	FCacheScan CacheScan(*Options.Cache, *CacheExtension);
	// Read in the cache folder as the scan opened it, so that its names are
	// that folder's (a folder that cannot be opened is said by the scan).
	// Without its names every file would come out unnamed.
	FCacheIni CacheIni;
	if (CacheScan.Open() && !CacheIni.Load(*CacheScan.GetOpenFolder(), Error))
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s cannot be read, so nothing was copied: %s"), *(Options.Cache * TEXT("cache.ini")), *Error);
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
	if (!Scan(CacheScan, CacheIni))
		return 1;
	GFeedback->EndProgress();
	ReadInstalled(PlannedExtensions(CacheScan));
	// The files are planned as they are placed, each record let go then;
	// a first look at every plan tells which names the run copies later.
	const INT Files = CacheScan.Num();
	for (INT i = 0; i < Files; i++)
		CountRestoredLater(PlanOf(CacheScan, i, Installed), 1);
	TArray<FRestoreEntry> Entries;
	for (INT i = 0; i < Files; i++)
	{
		GFeedback->Logf(HN_Progress, TEXT("%s %i/%i (%i%%)"), Options.bDryRun ? TEXT("Checking") : TEXT("Copying"), i + 1, Files, ProgressPercent(i + 1, Files));
		const FPlannedFile File = PlanOf(CacheScan, i, Installed);
		CacheScan.ReleaseRecord(i);
		CountRestoredLater(File, -1);
		const FPlacement Placement = Place(File);
		const FRestoreEntry& Entry = Entries(Entries.Append(FRestoreEntry(File, Placement, NeedsNotInGame(File, Placement.Outcome, *this))));
		GFeedback->Logf(TEXT("%s"), *RestoreLineOf(Entry, Options.bDryRun, Options.MinRate));
	}
	GFeedback->EndProgress();
	const FRestoreCounts Counts = CountOutcomes(Entries);
	const FRestoreFacts Facts = FactsOfRun();
	PrintRestoreSummary(Counts, Facts);

	INT ExitCode = 0;
	for (INT Outcome = 0; Outcome < RO_Count; Outcome++)
		if (IsFailedOutcome((ERestoreOutcome)Outcome) && Counts.Of((ERestoreOutcome)Outcome))
			ExitCode = 1;
	if (Options.bJson && !Report.Finish(RestoreReportText(Entries, Counts, Facts, Report.ToStandardOutput()), Error))
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s"), *Error);
		ExitCode = 1;
	}
	return ExitCode;
}

BOOL FRestoreRun::Scan(FCacheScan& CacheScan, const FCacheIni& CacheIni)
{
	FScanConsoleListener Listener;
	const INT Found = CacheScan.Discover(&Listener);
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
	if (Found == 0)
		return 1;
	CacheScan.Read(CacheIni, &Listener);
	CacheScan.CrossReference(&Listener);
	return 1;
}

// The folders the game searches are listed once, in the ini's order, then
// the folders written into, each for the extensions that go there, then
// the --known folders for every extension met.
void FRestoreRun::ReadInstalled(const TArray<FString>& PlannedExtensions)
{
	TArray<FString> Extensions = GameFolders.GetExtensions();
	for (const FString& Extension : PlannedExtensions)
		if (appFindNoCase(Extensions, *Extension) == -1)
			Extensions.Append(Extension);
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

FRestoreRun::FWriteFolder& FRestoreRun::WriteFolderFor(const FString& Extension)
{
	return WriteFolders(WriteFolderOf(GameFolders.FolderFor(Extension)));
}

FPlacement FRestoreRun::Place(const FPlannedFile& File)
{
	const FPlacementDecision Decision = DecidePlacement(File, Options.MinRate, *this);
	if (!Decision.bCopy)
		return Decision.Placement;
	const FPlacement Placement = Options.bDryRun ? Decision.Placement : Copy(File, Decision.Placement);
	if (Placement.Outcome == RO_Copied || Placement.Outcome == RO_AlreadyThere)
		AddCopy(File);
	return Placement;
}

void FRestoreRun::AddCopy(const FPlannedFile& File)
{
	const FString FileName = appPathWithExtension(File.Name, File.Extension);
	if (Options.bDryRun)
		Installed.AddCopy(WriteFolderFor(File.Extension).Listed, FileName, File.Guid, Options.Cache * File.RelativePath, 1);
	else
		Installed.AddCopy(WriteFolderFor(File.Extension).Listed, FileName, File.Guid, FString(), 0);
}

void FRestoreRun::CountRestoredLater(const FPlannedFile& File, INT Step)
{
	FString Why;
	if (NamedForCopy(File, Options.MinRate, Why) != RO_Copied)
		return;
	if (INT* Count = RestoredLaterCount.Find(File.Name))
		*Count += Step;
	else
		RestoredLaterCount.Insert(File.Name, Step);
}

BOOL FRestoreRun::InGame(const FString& Package)
{
	return Installed.FindPackage(Package) >= 0;
}

BOOL FRestoreRun::RestoredLater(const FString& Package)
{
	const INT* Count = RestoredLaterCount.Find(Package);
	return Count && *Count > 0;
}

FFoundFile FRestoreRun::FoundOf(INT File) const
{
	FFoundFile Found;
	if (File < 0)
		return Found;
	Found.bFound = 1;
	Found.Shown = Installed.ShownPath(File);
	Found.bPlanned = Installed.GetFile(File).bPlanned;
	return Found;
}

FFoundFile FRestoreRun::InstalledByGuid(const FPackageGuid& Guid)
{
	return FoundOf(Installed.FindGuid(Guid, PFR_Searched));
}

void FRestoreRun::Destination(const FString& Extension, FString& Spelt, FString& Shown, BYTE& bOutside)
{
	FWriteFolder& Folder = WriteFolderFor(Extension);
	// An extension that a known package gave may go to a folder not met yet.
	if (Folder.Listed < 0 && Folder.bOutsideCache)
	{
		Folder.Listed = Installed.AddFolder(GamePath(Folder.Spelt), Folder.Spelt, PFR_Searched, Extension, Folder.Missing.Num() ? nullptr : Folder.Deepest);
		Installed.Read();
	}
	Spelt = Folder.Spelt;
	Shown = GamePath(Folder.Spelt);
	bOutside = Folder.bOutsideCache;
}

// The cache file, looked at in the folder the scan found it in.
ESourceState FRestoreRun::Source(const FPlannedFile& File, DWORD& Code)
{
	FFileInfo Now;
	if (!File.SourceFolder || !GFileManager->GetFileInfoIn(*File.SourceFolder, *SourceNameOf(File), Now))
	{
		Code = File.SourceFolder ? appLastErrorCode() : PLAT_ERROR_FILE_NOT_FOUND;
		return Code == PLAT_ERROR_FILE_NOT_FOUND || Code == PLAT_ERROR_PATH_NOT_FOUND ? SS_Gone : SS_Unreadable;
	}
	return Now.bRegular && Now.IsUntouched(File.SourceInfo) ? SS_Unchanged : SS_Changed;
}

// What has the name already, in any letter case, in the folder written
// into (on disk, or planned by this dry run).
FFoundFile FRestoreRun::FolderNamed(const FString& Extension, const FString& FileName)
{
	for (INT File = Installed.FindName(WriteFolderFor(Extension).Listed, FileName); File >= 0; File = Installed.NextSameName(File))
		if (Installed.GetFile(File).bFolder)
			return FoundOf(File);
	return FoundOf(-1);
}

FFoundFile FRestoreRun::SameContent(const FString& Extension, const FString& FileName, const FPlannedFile& File)
{
	const INT Folder = WriteFolderFor(Extension).Listed;
	const FString Source = Options.Cache * File.RelativePath;
	for (INT Each = Installed.FindName(Folder, FileName); Each >= 0; Each = Installed.NextSameName(Each))
	{
		const FInstalledFile& There = Installed.GetFile(Each);
		const FString Path = There.bPlanned ? There.Source : Installed.GetFolder(Folder).Path * There.Name;
		if (GFileManager->CompareContent(*Path, *Source) != CM_Differs)
		{
			FFoundFile Found = FoundOf(Each);
			Found.bOtherCase = appStrcmp(*There.Name, *FileName) != 0;
			return Found;
		}
	}
	return FoundOf(-1);
}

FFoundFile FRestoreRun::NameTaken(const FString& Extension, const FString& FileName)
{
	return FoundOf(Installed.FindName(WriteFolderFor(Extension).Listed, FileName));
}

FFoundFile FRestoreRun::OtherVersion(const FString& Extension, const FString& FileName, const FPackageGuid& Guid)
{
	return FoundOf(Installed.FindOtherVersion(FileName, Extension, Guid));
}

// The parts of the folder that are missing are made one by one, each in
// the one before and opened without following a link: a folder made here
// lies below one that was checked, unless someone moved one of the cache's
// folders into its place.
const FOpenFolder* FRestoreRun::MakeWriteFolder(FWriteFolder& Folder, FString& Detail)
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
FPlacement FRestoreRun::Copy(const FPlannedFile& File, const FPlacement& Planned)
{
	FWriteFolder& Folder = WriteFolderFor(File.Extension);
	FPlacement Failed = Planned;
	const FOpenFolder* Into = MakeWriteFolder(Folder, Failed.Detail);
	if (!Into)
	{
		Failed.Outcome = RO_CopyFailed;
		return Failed;
	}
	const FString FileName = appPathWithExtension(File.Name, File.Extension);
	const FString SourceName = SourceNameOf(File);
	const FCopyResult Result = GFileManager->CopyNewIn(*Into, *FileName, *File.SourceFolder, *SourceName, &File.SourceInfo);
	const BOOL bSameContent = Result.Result == CR_DestExists && GFileManager->CompareContentIn(*Into, *FileName, *File.SourceFolder, *SourceName) != CM_Differs;
	return CopiedPlacement(Planned, Result, bSameContent, GamePath(Folder.Spelt));
}

// Listed, never touched: another run may still be writing one. The
// folders written into were listed once, before any copy of this run.
void FRestoreRun::FindTemporaryFiles()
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

FRestoreFacts FRestoreRun::FactsOfRun() const
{
	FRestoreFacts Facts;
	Facts.Cache = Options.Cache;
	Facts.Game = Options.Game;
	Facts.bDryRun = Options.bDryRun;
	Facts.MinRate = Options.MinRate;
	Facts.IniPath = Ini.GetPath();
	Facts.IniNote = Ini.GetNote();
	Facts.bHasPurgeCacheDays = Ini.HasPurgeCacheDays();
	Facts.PurgeCacheDays = Ini.GetPurgeCacheDays();
	Facts.SearchPaths = GameFolders.GetSearchPaths();
	for (INT i = 0; i < GameFolders.GetExtensions().Num(); i++)
	{
		FRestoreFacts::FWriteFolder Folder;
		Folder.Extension = GameFolders.GetExtensions()(i);
		Folder.Folder = GameFolders.FolderFor(Folder.Extension);
		Folder.From = GameFolders.SourceOf(Folder.Extension);
		Facts.WriteFolders.Append(Folder);
	}
	Facts.OtherExtensionsFolder = GameFolders.FolderFor(FString());
	Facts.KnownFolders = Options.KnownFolders;
	Facts.PassedOverInGame = Installed.PassedOver(PFR_Searched);
	Facts.PassedOverInKnown = Installed.PassedOver(PFR_Known);
	Facts.TemporaryFiles = TemporaryFiles;
	return Facts;
}
