#include "RestoreSearchPaths.h"
#include "RestoreNames.h"
#include "UnPackageKind.h"
#include "UnPath.h"

namespace
{
	BOOL FolderInfo(const FString& Path, FFileInfo& Info)
	{
		return GFileManager->GetFileInfo(*Path, Info, 1) && Info.bFolder;
	}

	// The entry's folder as the lines and the report show it: from GAME,
	// with ".." taken out as far as the path goes down ("../Shared" for a
	// folder beside GAME), or absolute where GAME or the entry is.
	FString ShownFromGame(const FString& Game, const FString& Folder)
	{
		const BOOL Absolute = appPathIsRooted(Game) || appPathIsRooted(Folder);
		return appPathNormalize(Absolute ? GameSystemPath(Game, Folder) : ExistingFolderCase(Game, FString(GSystemFolder)) * Folder);
	}

	// Path with each part that names an existing folder in another letter
	// case spelt as it is there, as the copies' folder is found: "../Maps"
	// reaches the "maps" beside System. ".." is kept for the system to
	// resolve.
	FString InExistingCase(const FString& Path)
	{
		const FSplitPath Split(Path);
		return appPathJoin(Split.Root, ExistingFolderCase(Split.Join(0), appPathJoinParts(Split.Parts)));
	}

	// The extension of a wildcard "*.EXT"; empty for any other form.
	FString WildcardExtension(const FString& Wildcard)
	{
		if (Wildcard.Length() < 3 || Wildcard(0) != '*' || Wildcard(1) != '.')
			return FString();
		const FString Extension = Wildcard.Mid(2);
		for (INT i = 0; i < Extension.Length(); i++)
			if (Extension(i) == '*' || Extension(i) == '?' || Extension(i) == '.')
				return FString();
		return RefusedFileNameReason(appPathWithExtension(FString(TEXT("x")), Extension)) ? FString() : Extension;
	}
}

FString GameSystemPath(const FString& Game, const FString& Path)
{
	const FString System = Game * ExistingFolderCase(Game, FString(GSystemFolder));
	return appPathIsRooted(Path) ? Path : Path.Length() ? System * Path : System;
}

void FGameFolders::AddExtension(const FString& Extension)
{
	if (Extension.Length() && appFindNoCase(Extensions, *Extension) == -1)
		Extensions.Append(Extension);
}

void FGameFolders::Resolve(const FRestoreOptions& InOptions, const FRestoreGameIni& Ini, const FCacheFolders& Cache)
{
	Options = InOptions;
	SearchPaths.Clear();
	Extensions.Clear();
	GetOutputFolders(Extensions);
	for (INT i = 0; i < Ini.GetPaths().Num(); i++)
	{
		FSearchPath Path;
		Path.Entry = Ini.GetPaths()(i);
		ResolveEntry(Path, InOptions.Game, Cache);
		AddExtension(Path.Extension);
		SearchPaths.Append(Path);
	}
	for (INT i = 0; i < InOptions.FolderExtensions.Num(); i++)
		AddExtension(InOptions.FolderExtensions(i));
}

// The entry's folder is relative to GAME/System (or absolute). It may be
// written only when its spelling, with ".." taken out, lies below a folder
// that is GAME itself, and the folder the game reaches through the
// spelling as written (where a link may lead elsewhere) is that one too.
void FGameFolders::ResolveEntry(FSearchPath& Path, const FString& Game, const FCacheFolders& Cache) const
{
	const FString Folder = appPathFolder(Path.Entry);
	Path.Extension = WildcardExtension(appPathName(Path.Entry));
	if (Path.Extension.Length() == 0)
	{
		Path.Why = TEXT("not of the form FOLDER/*.EXT");
		return;
	}
	FFileInfo GameInfo, Info;
	Path.Path = GameSystemPath(Game, Folder);
	FSplitPath Spelt(Path.Path);
	Spelt.Normalize();
	Path.Shown = ShownFromGame(Game, Folder);
	// Without a System folder a ".." after it leads nowhere where the system
	// resolves it, and past the text where it is taken as text: the game
	// could not run there, and the entry is taken as its text says.
	if (!appPathIsRooted(Folder) && !FolderInfo(GameSystemPath(Game, FString()), Info))
		Path.Path = Path.Shown;
	const FSplitPath Raw(InExistingCase(Path.Path));

	FolderInfo(Game, GameInfo);
	INT Below = -1;
	for (INT Count = Spelt.Parts.Num(); Count >= 0 && Below < 0; Count--)
		if (FolderInfo(Spelt.Join(Count), Info) && Info.IsSameFile(GameInfo))
			Below = Count;
	// A ".." left after GAME's own spelling (GAME given as ".") climbs out of it.
	if (Below < 0 || (Below < Spelt.Parts.Num() && appStrcmp(*Spelt.Parts(Below), TEXT("..")) == 0))
	{
		Path.Why = TEXT("outside the game folder");
		return;
	}
	const FString Relative = appPathJoinParts(Spelt.Parts, Below);
	Path.Shown = Relative;
	if (Relative.Length())
		if (const TCHAR* Reason = RefusedFolderReason(Relative))
		{
			Path.Why = Reason;
			return;
		}
	const FString InGame = ExistingFolderCase(Game, Relative);
	const FSplitPath Parts(InGame);
	INT Existing = 0;
	while (Existing < Parts.Parts.Num() && FolderInfo(Game * Parts.Join(Existing + 1), Info))
		Existing++;
	// The folder the game reaches through the entry as written (where a
	// link on the way may lead elsewhere) must be this one: the same folder
	// ends the existing part of both, and what is missing below it is made
	// under the same names.
	const INT Missing = Parts.Parts.Num() - Existing;
	const FString Deepest = Existing ? Game * Parts.Join(Existing) : Game;
	FFileInfo Reached, Expected;
	BOOL Same = Raw.Parts.Num() >= Missing;
	for (INT i = 0; Same && i < Missing; i++)
		Same = appStrcmp(*Raw.Parts(Raw.Parts.Num() - 1 - i), TEXT("..")) != 0;
	Same = Same && FolderInfo(Raw.Join(Raw.Parts.Num() - Missing), Reached) && FolderInfo(Deepest, Expected) && Reached.IsSameFile(Expected);
	if (!Same)
	{
		Path.Why = FString::Format(TEXT("it leads elsewhere than %s"), *(InGame.Length() ? Game * InGame : Game));
		return;
	}
	FString Untold;
	if (Cache.Holds(Deepest, Untold))
	{
		Path.Why = Untold.Length() ? FString::Format(TEXT("perhaps in the cache folder: %s"), *Untold) : FString(TEXT("in the cache folder"));
		return;
	}
	Path.Shown = InGame;
	Path.InGame = InGame;
	Path.bWritable = 1;
	// The same folder, as the copies name it.
	Path.Path = InGame.Length() ? Game * InGame : Game;
}

FString FGameFolders::FolderFor(const FString& Extension) const
{
	if (Options.HasFolderFor(Extension))
		return Options.FolderFor(Extension);
	for (INT i = 0; i < SearchPaths.Num(); i++)
		if (SearchPaths(i).bWritable && appStricmp(*SearchPaths(i).Extension, *Extension) == 0)
			return SearchPaths(i).InGame;
	return Options.FolderFor(Extension);
}

const TCHAR* FGameFolders::SourceOf(const FString& Extension) const
{
	if (Options.HasFolderFor(Extension))
		return TEXT("--folder");
	for (INT i = 0; i < SearchPaths.Num(); i++)
		if (SearchPaths(i).bWritable && appStricmp(*SearchPaths(i).Extension, *Extension) == 0)
			return TEXT("ini");
	return TEXT("usual");
}

FString FGameFolders::Describe(const FRestoreGameIni& Ini) const
{
	FString Line = TEXT("Search paths: ");
	if (Ini.GetNote().Length())
		Line += FString::Format(TEXT("the usual folders (%s)"), *Ini.GetNote());
	else if (Ini.GetCandidates() > 1)
		Line += FString::Format(TEXT("%s (the last written of %i inis with Paths=; --ini FILE names another)"), *Ini.GetPath(), Ini.GetCandidates());
	else
		Line += Ini.GetPath();
	Line += TEXT("; written into:");
	for (INT i = 0; i < Extensions.Num(); i++)
	{
		const FString Folder = FolderFor(Extensions(i));
		Line += FString::Format(TEXT("%s %s %s"), i ? TEXT(",") : TEXT(""), *Extensions(i), Folder.Length() ? *Folder : TEXT("."));
	}
	return Line + FString::Format(TEXT(", other %s"), *FolderFor(FString()));
}

FString FGameFolders::DescribeUnwritten() const
{
	FString Searched, Unused;
	for (INT i = 0; i < SearchPaths.Num(); i++)
	{
		const FSearchPath& Path = SearchPaths(i);
		if (Path.bWritable)
			continue;
		FString& List = Path.Extension.Length() ? Searched : Unused;
		List += FString::Format(TEXT("%s%s (%s)"), List.Length() ? TEXT(", ") : TEXT(""), *Path.Entry, *Path.Why);
	}
	FString Line;
	if (Searched.Length())
		Line = FString(TEXT("Searched only, never written: ")) + Searched;
	if (Unused.Length())
		Line += FString(Line.Length() ? TEXT("; not used: ") : TEXT("Not used: ")) + Unused;
	return Line;
}
