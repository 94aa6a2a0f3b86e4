// A dry run's moves: what sorting a file into the folder of its kind would
// do, worked out by looking, never by acting.
#include "SortDryRun.h"
#include "FFileManagerWindows.h"
#include "UnPackageKind.h"

namespace
{
	DWORD LastErrorOr(DWORD Fallback)
	{
		const DWORD Code = appLastErrorCode();
		return Code ? Code : Fallback;
	}

	BOOL IsMissing(DWORD Code)
	{
		return Code == PLAT_ERROR_FILE_NOT_FOUND || Code == PLAT_ERROR_PATH_NOT_FOUND;
	}

	// Whether the run makes the folder Name in the cache folder itself.
	BOOL IsMadeByTheRun(const FString& Name)
	{
		TArray<FString> Folders;
		GetOutputFolders(Folders);
		for (INT i = 0; i < Folders.Num(); i++)
			if (appStrcmp(*Folders(i), *Name) == 0)
				return 1;
		return 0;
	}

	BOOL IsFree(const FOpenFolder& Folder, const TCHAR* Name)
	{
		FFileInfo Info;
		return !GFileManager->GetFileInfoIn(Folder, Name, Info) && IsMissing(appLastErrorCode());
	}

	// Why the file Name of From could not take Name in Kind, or 0: a free
	// name, or a separate plain file of the very same bytes there (a
	// same-content duplicate, which gives way), as a move decides it.
	DWORD RefusalIn(const FOpenFolder& Kind, const FOpenFolder& From, const TCHAR* Name)
	{
		if (!appPathFitsIn(Kind, Name))
			return PLAT_ERROR_FILENAME_EXCED_RANGE;
		FFileInfo There, Source;
		if (!GFileManager->GetFileInfoIn(Kind, Name, There))
		{
			const DWORD Code = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
			return IsMissing(Code) ? 0 : Code;
		}
		if (!GFileManager->GetFileInfoIn(From, Name, Source))
			return LastErrorOr(PLAT_ERROR_FILE_NOT_FOUND);
		if (!There.bRegular || !Source.bRegular || There.IsSameFile(Source) || There.bReadOnly)
			return PLAT_ERROR_ALREADY_EXISTS;
		return GFileManager->CompareContentIn(From, Name, Kind, Name) == CM_SameBytes ? 0 : (DWORD)PLAT_ERROR_ALREADY_EXISTS;
	}
}

EMoveResult PlanMoveToExtensionFolder(const FCacheRecord& Record, const FNaming& Naming, const FOpenFolder& From, BOOL bInCache, FKindFolders& Kinds)
{
	const FString& Ext = Naming.OutputFolder;
	const FMoveTarget Target = MoveTargetOf(Record, Ext);
	if (Target.bAlreadySorted)
		return MR_AlreadySorted;
	DWORD Code = 0;
	const FOpenFolder* Kind = Kinds.Open(From, Ext, Code);
	if (Kind)
		Code = RefusalIn(*Kind, From, *Target.Name);
	// The run makes the kind folders of the cache folder itself first,
	// where nothing has their names.
	else if (bInCache && IsMissing(Code) && IsMadeByTheRun(Ext) && IsFree(From, *Ext))
		Code = 0;
	if (Code == 0)
	{
		GFeedback->Logf(TEXT("would move: %s -> %s"), *Target.File, *Target.Dest);
		return MR_Moved;
	}
	GFeedback->Logf(TEXT("would not move: %s -> %s (%s)"), *Target.File, *Target.Dest, appSystemErrorText(Code));
	return MR_Failed;
}
