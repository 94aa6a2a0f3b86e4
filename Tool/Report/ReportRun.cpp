/*
 * Carries out one report from the options to the finished page. Run settles the folders, checks
 * them and the output path, and then has Scan make one entry per cache file. ReadInstalled lists
 * the game's and the known packages, after which the entries are named again, compared with the
 * game, given their objects and needs, and rendered by ReportPageText. Facts collects the results
 * throughout, and its entries keep the index of the scan, which the later steps rely on.
 */
#include "ReportRun.h"
#include <unordered_map>
#include "FCacheScan.h"
#include "FKeptTables.h"
#include "FNaming.h"
#include "ReportObjects.h"
#include "ReportPage.h"
#include "ReportPageFile.h"
#include "RestoreCacheLocation.h"
#include "RestorePlacement.h"
#include "RestoreScanListener.h"

namespace
{
	// A folder given alone is a game when it has a System folder.
	BOOL HasSystemFolder(const FString& Folder)
	{
		FFileInfo Info;
		return GFileManager->GetFileInfo(*(Folder * GSystemFolder), Info, 1) && Info.bFolder;
	}
}

FReportRun::FReportRun(const FReportOptions& InOptions)
	: Options(InOptions)
	, Page(InOptions.OutputPath, IsReportPage, TEXT("vellimor-report"))
{
}

INT FReportRun::ResolveFolders()
{
	// Returns 0 on success or the exit code for Run. With two folders nothing is looked up, and
	// the ini is loaded later by Run.
	if (Options.Folders.Num() == 2)
	{
		Cache = Options.Folders(0);
		Game = Options.Folders(1);
		return 0;
	}
	const FString& Folder = Options.Folders(0);
	// An --ini option makes a single folder a game even when it has no System folder, since the
	// ini is what leads to the cache.
	if (Options.IniPath.Length() == 0 && !HasSystemFolder(Folder))
	{
		Cache = Folder;
		return 0;
	}
	Game = Folder;
	FCacheLocation Location;
	if (const INT Code = FindCacheThroughIni(Game, Options.IniPath, Ini, Location))
		return Code;
	Cache = Location.Cache;
	CacheExtension = Location.Extension;
	// Tells Run that Ini is already filled, so that it is not loaded a second time.
	bIniLoaded = 1;
	return 0;
}

BOOL FReportRun::CheckFolders()
{
	if (!IsFolderOrSay(TEXT("cache"), Cache))
		return 0;
	// A folder that may not be listed would look empty.
	TArray<FFolderEntry> Listing;
	if (const DWORD Code = GFileManager->ListFolder(Listing, *(Cache * TEXT("*"))))
	{
		SayCacheUnreadable(Cache, Code);
		return 0;
	}
	if (Game.Length() && !IsFolderOrSay(TEXT("game"), Game))
		return 0;
	for (INT i = 0; i < Options.KnownFolders.Num(); i++)
		if (!IsFolderOrSay(TEXT("known"), Options.KnownFolders(i)))
			return 0;
	// Gathered before Run resolves the game's folders and judges the output path, as both of those
	// take CacheFolders.
	FString Error;
	if (!CacheFolders.Gather(Cache, Error))
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s"), *Error);
		return 0;
	}
	return 1;
}

INT FReportRun::Run()
{
	if (const INT Code = ResolveFolders())
		return Code;
	if (!CheckFolders())
		return 1;
	FString Error;
	// The game's folders keep these options for the rest of the run.
	FRestoreOptions Folders;
	if (Game.Length())
	{
		if (!bIniLoaded && !Ini.Load(Game, Options.IniPath, Error))
		{
			GFeedback->Logf(HN_Error, TEXT("ERROR: %s"), *Error);
			return 1;
		}
		Folders.Game = Game;
		Folders.Cache = Cache;
		Folders.IniPath = Options.IniPath;
		GameFolders.Resolve(Folders, Ini, CacheFolders);
	}
	// Asked before Page.Begin, so a refused output path ends the run before output starts. It
	// returns 2, while failures of the run itself return 1.
	const FString Refusal = Page.Refusal(CacheFolders, Cache);
	if (Refusal.Length())
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s"), *Refusal);
		return 2;
	}
	FCacheScan CacheScan(*Cache, *CacheExtension);
	// Read in the cache folder as the scan opened it, so that its names are
	// that folder's (a folder that cannot be opened is said by the scan).
	// Without its names every file would come out unnamed.
	FCacheIni CacheIni;
	if (CacheScan.Open() && !CacheIni.Load(*CacheScan.GetOpenFolder(), Error))
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s cannot be read, so no page was written: %s"), *(Cache * TEXT("cache.ini")), *Error);
		return 1;
	}
	// Begun after the inputs have been checked but before the long scan, so an output that cannot
	// be started is reported early.
	if (!Page.Begin(Error))
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s"), *Error);
		return 1;
	}
	GFeedback->Logf(TEXT("Reporting on %s%s%s"), *Cache, Game.Length() ? TEXT(" for ") : TEXT(""), *Game);
	Facts.Cache = Cache;
	Facts.Game = Game;
	Facts.Ini = Ini.GetPath();
	if (!Scan(CacheScan, CacheIni))
		return 1;
	GFeedback->EndProgress();
	// Has to follow Scan, because the extensions found there decide which folders are listed.
	ReadInstalled();
	// The known packages name what the cache does not name for certain.
	const FKnownByGuid Known(Installed);
	// Names the files a second time, now with the packages on disk as a further source. Entry i
	// belongs to record i because Scan adds an entry for unreadable files too. A record is
	// released once its naming is taken, as the entry holds its own copy of the rest.
	for (INT i = 0; i < CacheScan.Num(); i++)
		if (CacheScan.GetRecord(i))
		{
			Name(Facts.Entries[i], CacheScan.GetNaming(i, &Known));
			CacheScan.ReleaseRecord(i);
		}
	// Waits for the final names, since a conflict is looked for by file name and extension.
	for (FReportEntry& Entry : Facts.Entries)
		FindInstalled(Entry);
	ReadPackageObjects(Facts, Cache);
	// Looks needs up by the final names of all entries, and comes after the object pass because
	// Scan leaves the entries without needs.
	MarkNeeds();
	const std::string Text = ReportPageText(Facts);
	if (!Page.Finish(Text, Error))
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: %s"), *Error);
		return 1;
	}
	if (!Page.ToStandardOutput())
		GFeedback->Logf(TEXT("Wrote %s: %s"), *Options.OutputPath, *ReportSummaryLine(Facts));
	return 0;
}

BOOL FReportRun::Scan(FCacheScan& CacheScan, const FCacheIni& CacheIni)
{
	FScanConsoleListener Listener;
	const INT Found = CacheScan.Discover(&Listener);
	// Told apart from the other folder problems because the system's error explains it, while
	// those are reported as a folder that does not exist.
	if (CacheScan.GetFolderProblem() == FP_Unlistable)
	{
		SayCacheUnreadable(Cache, CacheScan.GetFolderError());
		return 0;
	}
	if (CacheScan.GetFolderProblem() != FP_None)
	{
		GFeedback->Logf(HN_Error, TEXT("ERROR: the cache folder %s does not exist"), *Cache);
		return 0;
	}
	GFeedback->Logf(TEXT("Found %i cache files"), Found);
	// An empty cache is not a failure: the run goes on and writes a page without files.
	if (Found == 0)
		return 1;
	CacheScan.Read(CacheIni, &Listener);
	CacheScan.CrossReference(&Listener);
	for (INT i = 0; i < CacheScan.Num(); i++)
	{
		// Made even when the file could not be read, which keeps the entries in step with the scan
		// and lets the page give the reason.
		FReportEntry Entry;
		Entry.RelativePath = CacheScan.GetPath(i);
		if (const FCacheRecord* Record = CacheScan.GetRecord(i))
		{
			Entry.bRead = 1;
			Entry.Size = Record->FileInfo.Size;
			Entry.SourceInfo = Record->FileInfo;
			Entry.Guid = Record->Guid;
			Entry.Kind = Record->Kind;
			Entry.ExtraInfo = Record->ExtraInfo;
			// A first naming from the cache alone. ReadInstalled needs its extension, and Run
			// replaces it later.
			Name(Entry, CacheScan.GetNaming(i));
		}
		else
			Entry.Failure = CacheScan.GetReadFailure(i);
		Facts.Entries.push_back(Entry);
	}
	return 1;
}

void FReportRun::Name(FReportEntry& Entry, const FNaming& Naming)
{
	// Sets all the naming fields together, so that a second call leaves nothing of the first
	// behind.
	Entry.Extension = Naming.FileExtension;
	Entry.NameSource = Naming.Source;
	Entry.Name = Naming.Name;
	Entry.bHasRate = Naming.HasRate();
	Entry.Rate = Naming.Rate;
}

// The folders the game searches, in the ini's order, then the usual folder
// of every extension met, then the --known folders.
void FReportRun::ReadInstalled()
{
	TArray<FString> Extensions;
	if (Game.Length())
		Extensions = GameFolders.GetExtensions();
	for (const FReportEntry& Entry : Facts.Entries)
	{
		// An entry without an extension is treated as known and adds nothing. Case is ignored, so
		// ".UTX" and ".utx" would not be listed twice.
		BOOL Known = Entry.Extension.Length() == 0;
		for (INT j = 0; j < Extensions.Num() && !Known; j++)
			Known = appStricmp(*Extensions(j), *Entry.Extension) == 0;
		if (!Known)
			Extensions.Append(Entry.Extension);
	}
	if (Game.Length())
	{
		const TArray<FSearchPath>& Paths = GameFolders.GetSearchPaths();
		for (INT i = 0; i < Paths.Num(); i++)
			if (Paths(i).Extension.Length())
				Installed.AddFolder(Paths(i).Path, Paths(i).Shown, PFR_Searched, Paths(i).Extension);
		// DestinationExtensions and DestinationFolders grow together, and FindInDestination relies
		// on equal positions. An empty folder stands for the game folder itself.
		for (INT i = 0; i < Extensions.Num(); i++)
		{
			const FString Folder = ExistingFolderCase(Game, GameFolders.FolderFor(Extensions(i)));
			DestinationExtensions.Append(Extensions(i));
			DestinationFolders.Append(Installed.AddFolder(Folder.Length() ? Game * Folder : Game, Folder, PFR_Searched, Extensions(i)));
		}
	}
	// The separate role keeps these folders from counting as installed: the searches by GUID and
	// by needed name ask for PFR_Searched.
	for (INT i = 0; i < Options.KnownFolders.Num(); i++)
		for (INT j = 0; j < Extensions.Num(); j++)
			Installed.AddFolder(Options.KnownFolders(i), Options.KnownFolders(i), PFR_Known, Extensions(j));
	Installed.Read();
	// A folder that cannot be listed gives a warning and not an error, so the page is still
	// written with what the others hold.
	for (INT i = 0; i < Installed.NumFolders(); i++)
		if (const DWORD Code = Installed.GetFolder(i).ListError)
			GFeedback->Logf(HN_Warning, TEXT("Warning: the folder %s cannot be listed, so its packages are not known: %s"), *Installed.GetFolder(i).Path, appSystemErrorText(Code));
}

void FReportRun::FindInstalled(FReportEntry& Entry) const
{
	// Leaves Install untouched when there is nothing to compare, and the page then omits the row.
	if (!Entry.bRead || Game.Length() == 0)
		return;
	Entry.Install = IS_NotInstalled;
	// The GUID is tried first because it finds the same package under any file name. A match ends
	// the search, so a file counted as installed is not also reported as a conflict.
	const INT File = Installed.FindGuid(Entry.Guid, PFR_Searched);
	if (File >= 0)
	{
		Entry.Install = IS_Installed;
		Entry.InstalledAs = Installed.ShownPath(File);
		return;
	}
	// Conflicts are found by file name, so a file without a name stays "not installed".
	if (Entry.Name.Length() == 0)
		return;
	const INT Other = Installed.FindOtherVersion(Entry.FileName(), Entry.Extension, Entry.Guid);
	if (Other >= 0)
	{
		Entry.Install = IS_Conflict;
		Entry.InstalledAs = Installed.ShownPath(Other);
		Entry.ConflictDetail = ConflictVersionDetail(Entry.InstalledAs);
		return;
	}
	// Whatever else has the name where restore would copy the file stands
	// in its way as well, as restore says.
	const INT Taken = FindInDestination(Entry);
	if (Taken >= 0)
	{
		Entry.Install = IS_Conflict;
		Entry.InstalledAs = Installed.ShownPath(Taken);
		Entry.ConflictDetail = Installed.GetFile(Taken).bFolder ? ConflictFolderDetail(Entry.InstalledAs) : ConflictContentDetail(Entry.InstalledAs);
	}
}

INT FReportRun::FindInDestination(const FReportEntry& Entry) const
{
	// The first destination for the extension decides. The result is -1 when no folder is known
	// for it.
	for (INT i = 0; i < DestinationExtensions.Num(); i++)
		if (appStricmp(*DestinationExtensions(i), *Entry.Extension) == 0)
			return Installed.FindName(DestinationFolders(i), Entry.FileName());
	return -1;
}

INT FReportRun::FindInstalledName(const FString& Name) const
{
	// Folders are tried in the order they were added and, within one, its extensions in order. The
	// first file found wins, and a folder that happens to bear the name is passed over.
	for (INT Folder = 0; Folder < Installed.NumFolders(); Folder++)
	{
		const FPackageFolder& Listed = Installed.GetFolder(Folder);
		if (!(Listed.Roles & PFR_Searched))
			continue;
		for (INT i = 0; i < Listed.Extensions.Num(); i++)
		{
			const INT File = Installed.FindName(Folder, appPathWithExtension(Name, Listed.Extensions(i)));
			if (File >= 0 && !Installed.GetFile(File).bFolder)
				return File;
		}
	}
	return -1;
}

namespace
{
	std::u16string LowerKey(const FString& Name)
	{
		// Lowers the name character by character, so that equal keys mean names equal but for
		// case.
		std::u16string Key;
		for (INT i = 0; i < Name.Length(); i++)
			Key += appToLower(Name(i));
		return Key;
	}
}

// Each package a file needs: the cache's own first (by the name found for
// a cache file), then the game's own packages, then what the game has.
void FReportRun::MarkNeeds()
{
	// emplace keeps the first entry of a name: if entries 2 and 7 are both called "Castle", a need
	// for "castle" points to entry 2. Entries without a name are left out, as they cannot be
	// matched.
	std::unordered_map<std::u16string, size_t> ByName;
	for (size_t i = 0; i < Facts.Entries.size(); i++)
		if (Facts.Entries[i].Name.Length())
			ByName.emplace(LowerKey(Facts.Entries[i].Name), i);
	for (FReportEntry& Entry : Facts.Entries)
		for (FReportNeed& Need : Entry.Needs)
		{
			// The starting value stands when none of the lookups below succeeds, and NeedsList
			// words it differently when no game was given.
			Need.State = ND_Missing;
			const auto InCache = ByName.find(LowerKey(Need.Name));
			if (InCache != ByName.end())
			{
				// A match in the cache ends the search, so a package that is also installed shows
				// its cache file. A stock package is likewise marked before the game is searched,
				// and gets no path.
				Need.State = ND_InCache;
				Need.Where = Facts.Entries[InCache->second].RelativePath;
			}
			else if (IsStockPackage(FName(*Need.Name)))
				Need.State = ND_Stock;
			else if (Game.Length())
				if (const INT File = FindInstalledName(Need.Name); File >= 0)
				{
					Need.State = ND_Installed;
					Need.Where = Installed.ShownPath(File);
				}
		}
}
