/*
 * Keeps folders, files and GUIDs in memory, joined by array indices, so that lookups need no
 * further disk access. AddFolder registers the folders first; Read then lists those that exist,
 * and each entry goes through AddFile into its folder's name chain, while files read as packages
 * also go through LinkGuid into a chain per GUID. The Find methods walk these chains and return a
 * file index, or -1. AddCopy puts later copies into the same chains, so lookups after it meet them
 * too.
 */
#include "FInstalledPackages.h"
#include "FLinkerLoad.h"
#include "UnPath.h"

namespace
{
	// Any two separators match each other; a trailing separator changes the length and so makes
	// the paths differ.
	BOOL SameFolderSpelling(const FString& A, const FString& B)
	{
		if (A.Length() != B.Length())
			return 0;
		for (INT i = 0; i < A.Length(); i++)
		{
			const BOOL SeparatorA = appIsPathSeparator(A(i)), SeparatorB = appIsPathSeparator(B(i));
			if (SeparatorA != SeparatorB || (!SeparatorA && appToLower(A(i)) != appToLower(B(i))))
				return 0;
		}
		return 1;
	}
}

FString GuidText(const FPackageGuid& Guid)
{
	return FString::Format(TEXT("%08X%08X%08X%08X"), Guid.A, Guid.B, Guid.C, Guid.D);
}

BOOL IsNullGuid(const FPackageGuid& Guid)
{
	return (Guid.A | Guid.B | Guid.C | Guid.D) == 0;
}

BOOL SameGuid(const FPackageGuid& A, const FPackageGuid& B)
{
	// Testing A alone is enough, as a B equal to it is then not null either.
	return !IsNullGuid(A) && A.A == B.A && A.B == B.B && A.C == B.C && A.D == B.D;
}

BOOL FPackageFolder::Reads(const FString& Extension) const
{
	return appFindNoCase(Extensions, *Extension) != -1;
}

INT FInstalledPackages::AddFolder(const FString& Path, const FString& Shown, BYTE Roles, const FString& Extension, const FOpenFolder* Open)
{
	FFileInfo Info;
	const BOOL bLooked = GFileManager->GetFileInfo(*Path, Info, 1);
	const DWORD LookError = bLooked ? 0 : appLastErrorCode();
	const BOOL bExists = bLooked && Info.bFolder;
	INT Index = -1;
	for (INT i = 0; i < Folders.Num() && Index < 0; i++)
		if (bExists ? Folders(i).bExists && Folders(i).Info.IsSameFile(Info) : !Folders(i).bExists && SameFolderSpelling(Folders(i).Path, Path))
			Index = i;
	if (Index < 0)
	{
		FPackageFolder Folder;
		Folder.Path = Path;
		Folder.Shown = Shown;
		Folder.Info = Info;
		Folder.bExists = bExists ? 1 : 0;
		// A folder that cannot be looked at is said as one that cannot be
		// listed: its packages are not known.
		if (LookError != 0 && LookError != PLAT_ERROR_FILE_NOT_FOUND && LookError != PLAT_ERROR_PATH_NOT_FOUND)
		{
			Folder.bListed = 1;
			Folder.ListError = LookError;
		}
		Index = Folders.Append(Folder);
	}
	// Fetched by index after the Append, which may move the array's elements.
	FPackageFolder& Folder = Folders(Index);
	Folder.Roles |= Roles;
	// The first handle of the same folder is kept, as a bare pointer: it must stay valid until
	// Read has used it.
	if (Open && !Folder.Open && Folder.bExists && Folder.Info.IsSameFile(Open->GetInfo()))
		Folder.Open = Open;
	if (Extension.Length() && !Folder.Reads(Extension))
		Folder.Extensions.Append(Extension);
	return Index;
}

void FInstalledPackages::Read()
{
	for (INT i = 0; i < Folders.Num(); i++)
		if (Folders(i).bExists && !Folders(i).bListed)
			ReadFolder(i);
}

void FInstalledPackages::ReadFolder(INT Index)
{
	TArray<FFolderEntry> Listing;
	// Set before the listing, so that a folder that fails is not tried again by a later Read.
	Folders(Index).bListed = 1;
	const FOpenFolder* Open = Folders(Index).Open;
	Folders(Index).ListError = Open ? GFileManager->ListFolderIn(Listing, *Open, TEXT("*")) : GFileManager->ListFolder(Listing, *(Folders(Index).Path * TEXT("*")));
	for (INT i = 0; i < Listing.Num(); i++)
	{
		// A large folder still ends on request.
		appDispatchCtrlEvents();
		const FFolderEntry& Entry = Listing(i);
		const INT File = AddFile(Index, Entry.Name, Entry.bFolder);
		if (Entry.bFolder || !Folders(Index).Reads(appPathExtension(Entry.Name)))
			continue;
		FPackageSummary Summary;
		try
		{
			appLoadPackageSummary(*(Folders(Index).Path * Entry.Name), Summary);
		}
		catch (...)
		{
			// No package: it takes its name, and nothing more.
			(Folders(Index).Roles & PFR_Searched ? PassedOverSearched : PassedOverKnown)++;
			continue;
		}
		Files(File).bPackage = 1;
		Files(File).Guid = Summary.Guid;
		LinkGuid(File);
	}
}

INT FInstalledPackages::AddFile(INT Folder, const FString& Name, BYTE bFolder)
{
	FInstalledFile File;
	File.Name = Name;
	File.Folder = Folder;
	File.bFolder = bFolder;
	const INT Index = Files.Append(File);
	// Later files of a name go to the end of its chain, so that the first
	// one listed is found first.
	TMap<FString, INT>& Names = Folders(Folder).Names;
	if (INT* First = Names.Find(Name))
	{
		INT Last = *First;
		while (Files(Last).NextSameName >= 0)
			Last = Files(Last).NextSameName;
		Files(Last).NextSameName = Index;
	}
	else
		Names.Insert(Name, Index);
	return Index;
}

// Guid must be set before the call. Last lets a file be appended without a walk: with files 4 and
// 9 linked, file 12 makes 9 point to 12 and becomes Last, while First stays 4.
void FInstalledPackages::LinkGuid(INT File)
{
	if (IsNullGuid(Files(File).Guid))
		return;
	const FString Key = GuidText(Files(File).Guid);
	if (FGuidChain* Chain = Guids.Find(Key))
	{
		Files(Chain->Last).NextSameGuid = File;
		Chain->Last = File;
		return;
	}
	FGuidChain Chain;
	Chain.First = Chain.Last = File;
	Guids.Insert(Key, Chain);
}

FString FInstalledPackages::ShownPath(INT File) const
{
	return Folders(Files(File).Folder).Shown * Files(File).Name;
}

INT FInstalledPackages::FindName(INT Folder, const FString& Name) const
{
	const INT* First = Folders(Folder).Names.Find(Name);
	return First ? *First : -1;
}

INT FInstalledPackages::FindGuid(const FPackageGuid& Guid, EPackageFolderRole Role) const
{
	if (IsNullGuid(Guid))
		return -1;
	const FGuidChain* Chain = Guids.Find(GuidText(Guid));
	if (!Chain)
		return -1;
	// The chain holds the files in the order read, which is the folders'
	// order; copies of this run come last.
	INT Best = -1;
	// Folder indices are compared because a copy made into folder 0 joins the chain after a file
	// read from folder 3, yet must win. The strict comparison keeps the earliest file within one
	// folder.
	for (INT File = Chain->First; File >= 0; File = Files(File).NextSameGuid)
		if ((Folders(Files(File).Folder).Roles & Role) && (Best < 0 || Files(File).Folder < Files(Best).Folder))
			Best = File;
	return Best;
}

INT FInstalledPackages::FindOtherVersion(const FString& FileName, const FString& Extension, const FPackageGuid& Guid) const
{
	for (INT Folder = 0; Folder < Folders.Num(); Folder++)
	{
		if (!(Folders(Folder).Roles & PFR_Searched) || !Folders(Folder).Reads(Extension))
			continue;
		for (INT File = FindName(Folder, FileName); File >= 0; File = Files(File).NextSameName)
		{
			const FInstalledFile& Found = Files(File);
			// SameGuid is false for null GUIDs, so a package with one counts as another version
			// even when Guid is null too.
			if (Found.bPackage && !SameGuid(Found.Guid, Guid))
				return File;
		}
	}
	return -1;
}

// Folder order comes before extension order: a match in folder 0 beats one in folder 1, and within
// a folder the extensions are tried in the order they were added.
INT FInstalledPackages::FindPackage(const FString& Package) const
{
	for (INT Folder = 0; Folder < Folders.Num(); Folder++)
	{
		if (!(Folders(Folder).Roles & PFR_Searched))
			continue;
		const TArray<FString>& Extensions = Folders(Folder).Extensions;
		for (INT i = 0; i < Extensions.Num(); i++)
			if (Extensions(i).Length())
				for (INT File = FindName(Folder, appPathWithExtension(Package, Extensions(i))); File >= 0; File = Files(File).NextSameName)
					if (!Files(File).bFolder)
						return File;
	}
	return -1;
}

// Nothing is read from disk here: the caller's GUID is taken as given, and set before LinkGuid
// builds its key from it.
void FInstalledPackages::AddCopy(INT Folder, const FString& Name, const FPackageGuid& Guid, const FString& Source, BYTE bPlanned)
{
	const INT File = AddFile(Folder, Name, 0);
	Files(File).bPackage = 1;
	Files(File).Guid = Guid;
	Files(File).bPlanned = bPlanned;
	Files(File).Source = Source;
	LinkGuid(File);
}

// A folder with both roles counts its failures under PFR_Searched alone, so PFR_Known leaves them
// out.
INT FInstalledPackages::PassedOver(EPackageFolderRole Role) const
{
	return Role == PFR_Searched ? PassedOverSearched : PassedOverKnown;
}
