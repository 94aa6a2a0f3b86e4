// The packages a game already has: every folder the game searches (and
// every --known folder) listed once per run, the summary of each package
// there read through the package layer (its GUID, nothing more), and the
// names and GUIDs looked up in memory. Names compare in any letter case, as
// the file manager's listings match them. The copies a run makes, or a dry
// run plans, join the folders they go to, so that later files meet them.
#pragma once

#include "FFileManager.h"
#include "FNaming.h"
#include "UnPackageRecords.h"

// The GUID as a cache names its files after it: 32 hex digits.
FString GuidText(const FPackageGuid& Guid);
// Whether the GUID is all zero, which names no package.
BOOL IsNullGuid(const FPackageGuid& Guid);
// Whether two GUIDs name one package: equal, and not all zero.
BOOL SameGuid(const FPackageGuid& A, const FPackageGuid& B);

// One file or folder of a listed folder.
struct FInstalledFile
{
	FString Name;
	INT Folder = 0;
	BYTE bFolder = 0;
	// Read as a package: Guid holds its GUID.
	BYTE bPackage = 0;
	// A copy this dry run plans: Source holds its bytes.
	BYTE bPlanned = 0;
	FPackageGuid Guid;
	FString Source;
	INT NextSameName = -1;
	INT NextSameGuid = -1;
};

// What a folder is to the run.
enum EPackageFolderRole
{
	PFR_Searched = 1, // the game searches it
	PFR_Known = 2,    // --known: its packages lend their names
};

// A folder, listed once.
struct FPackageFolder
{
	// As the file system is asked for it.
	FString Path;
	// As lines print it: relative to GAME when it lies there, else Path.
	FString Shown;
	FFileInfo Info;
	BYTE bExists = 0;
	BYTE Roles = 0;
	// The extensions (without dot) whose files are read as packages.
	TArray<FString> Extensions;
	// Why the folder could not be listed (0: it was, or it is not there).
	DWORD ListError = 0;
	BYTE bListed = 0;
	// The folder opened once, when the run writes into it: it is listed
	// through that (null: by its path).
	const FOpenFolder* Open = nullptr;
	// File name -> its first file.
	TMap<FString, INT> Names;

	BOOL Reads(const FString& Extension) const;
};

class FInstalledPackages
{
public:
	// The folder at Path, with Roles and one more extension to read,
	// before Read. A folder that is there is met again by its identity,
	// however spelt; one that is not, by its spelling. Returns its index.
	// Open, when given, is the folder opened once, listed through that.
	INT AddFolder(const FString& Path, const FString& Shown, BYTE Roles, const FString& Extension, const FOpenFolder* Open = nullptr);
	// Lists every folder not listed before, once, and reads the summary of
	// each file of an extension the folder is read for. Files that cannot
	// be read as packages are passed over (counted), never touched. An
	// extension added to a folder already listed is not read there.
	void Read();

	INT NumFolders() const { return Folders.Num(); }
	INT NumFiles() const { return Files.Num(); }
	const FPackageFolder& GetFolder(INT Index) const { return Folders(Index); }
	const FInstalledFile& GetFile(INT Index) const { return Files(Index); }
	// The file as lines print it: its folder's Shown and its name.
	FString ShownPath(INT File) const;

	// The first file named Name in the folder, -1 when none; then the next
	// of that name (in another letter case), -1 at the end.
	INT FindName(INT Folder, const FString& Name) const;
	INT NextSameName(INT File) const { return Files(File).NextSameName; }
	// The first package of the GUID in a folder of the role, in the order
	// the folders were added; -1 when none.
	INT FindGuid(const FPackageGuid& Guid, EPackageFolderRole Role) const;
	// A package named FileName of another GUID in a folder searched for
	// Extension; -1 when none.
	INT FindOtherVersion(const FString& FileName, const FString& Extension, const FPackageGuid& Guid) const;
	// A file (no folder) named Package with an extension that a folder the
	// game searches is read for, as the game looks a package up by its
	// name; -1 when none.
	INT FindPackage(const FString& Package) const;
	// A copy made (or, bPlanned, planned) into the folder, from Source.
	void AddCopy(INT Folder, const FString& Name, const FPackageGuid& Guid, const FString& Source, BYTE bPlanned);

	// Files of the extensions read that could not be read as packages, in
	// the folders of the role.
	INT PassedOver(EPackageFolderRole Role) const;

private:
	TArray<FPackageFolder> Folders;
	TArray<FInstalledFile> Files;
	// GUID text -> the first and the last file of that GUID.
	struct FGuidChain
	{
		INT First = -1;
		INT Last = -1;
	};
	TMap<FString, FGuidChain> Guids;
	INT PassedOverSearched = 0;
	INT PassedOverKnown = 0;

	INT AddFile(INT Folder, const FString& Name, BYTE bFolder);
	void LinkGuid(INT File);
	void ReadFolder(INT Folder);
};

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
