// Sorting a cache file into the folder of its extension (FKindFolders.h).
#include "FKindFolders.h"
#include "FFileManager.h"

namespace
{
	// The flag argument of the move, by name: a same-content duplicate may
	// take the place of its copy.
	const BOOL MOVE_REPLACE = 1;

	// Whether the folder that File lies in is named Name, compared without
	// regard to case. An empty name has no folder and counts as sorted, so
	// such a file stays where it is.
	BOOL IsInFolderNamed(const FString& File, const FString& Name)
	{
		return Name.Length() == 0 || appStricmp(*appPathName(appPathFolder(File)), *Name) == 0;
	}

	DWORD LastErrorOr(DWORD Fallback)
	{
		const DWORD Code = appLastErrorCode();
		return Code ? Code : Fallback;
	}

	// Why nothing may move into Kind now, or 0: the folders must still have
	// their names, so that the log says where the file went.
	DWORD Refusal(const FOpenFolder& Kind)
	{
		return GFileManager->IsStillNamed(Kind) ? 0 : LastErrorOr(PLAT_ERROR_PATH_NOT_FOUND);
	}
}

FKindFolders::~FKindFolders()
{
	for (INT i = Folders.Num() - 1; i >= 0; i--)
		delete Folders(i).Folder;
}

// The files of one folder come one after another: the search starts at
// the folders opened last.
const FOpenFolder* FKindFolders::Open(const FOpenFolder& In, const FString& Name, DWORD& Error)
{
	for (INT i = Folders.Num() - 1; i >= 0; i--)
		if (Folders(i).In == &In && appStrcmp(*Folders(i).Name, *Name) == 0)
			return Folders(i).Folder;
	// A kind folder that is a link could lead out of the cache, or onto the
	// very file being moved: nothing is moved into one. One that is not
	// there (yet) is looked for again at the next file.
	FOpenFolder* Folder = GFileManager->OpenFolderIn(In, *Name);
	if (!Folder)
	{
		Error = LastErrorOr(PLAT_ERROR_PATH_NOT_FOUND);
		if (Error == PLAT_ERROR_FILE_NOT_FOUND)
			Error = PLAT_ERROR_PATH_NOT_FOUND;
		return nullptr;
	}
	FKindFolder Kind;
	Kind.In = &In;
	Kind.Name = Name;
	Kind.Folder = Folder;
	Folders.Append(Kind);
	return Folder;
}

FMoveTarget MoveTargetOf(const FCacheRecord& Record, const FString& Ext)
{
	FMoveTarget Target;
	Target.File = Record.GetFilename();
	const INT Sep = appPathLastSeparator(Target.File);
	Target.Name = appPathName(Target.File);
	if (Sep == -1)
		Target.Dest = Ext * Target.File;
	else
	{
		// Already in a folder named exactly the extension (a folder whose
		// name only ends with it, such as "Menu" for "u", is not one).
		Target.bAlreadySorted = IsInFolderNamed(Target.File, Ext);
		// The name keeps the separator it was found with.
		Target.Dest = (appPathFolder(Target.File) * Ext) + Target.File.Mid(Sep);
	}
	return Target;
}

EMoveResult MoveToExtensionFolder(const FCacheRecord& Record, const FNaming& Naming, const FOpenFolder& From, FKindFolders& Kinds)
{
	const FString& Ext = Naming.OutputFolder;
	const FMoveTarget Target = MoveTargetOf(Record, Ext);
	if (Target.bAlreadySorted)
		return MR_AlreadySorted;
	DWORD Code = 0;
	const FOpenFolder* Kind = Kinds.Open(From, Ext, Code);
	if (Kind)
		Code = Refusal(*Kind);
	if (Code == 0)
		Code = GFileManager->MoveIn(*Kind, *Target.Name, From, *Target.Name, MOVE_REPLACE);
	if (Code == 0)
		return MR_Moved;
	appMoveFailed(*Target.File, *Target.Dest, Code);
	return MR_Failed;
}
