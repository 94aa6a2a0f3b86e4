// Sorting a cache file into the folder of its extension.
#include "RipCache.h"
#include "FFileManager.h"

namespace
{
	// The flag arguments of the move, by name.
	const BOOL MOVE_REPLACE = 1, MOVE_EVEN_IF_READ_ONLY = 0, MOVE_ATTRIBUTES = 0;

	// Whether the folder that File lies in is named Name, compared without
	// regard to case. An empty name has no folder and counts as sorted, so
	// such a file stays where it is.
	BOOL IsInFolderNamed(const FString& File, const FString& Name)
	{
		return Name.Length() == 0 || appStricmp(*appPathName(appPathFolder(File)), *Name) == 0;
	}

	// A kind folder that is a link could lead out of the cache, or onto the
	// very file being moved: nothing is moved into one. A folder that is
	// not there is left to the move, which fails on it in its own words.
	BOOL IsLinkedFolder(const FString& Folder)
	{
		FFileInfo Info;
		return GFileManager->GetFileInfo(*Folder, Info) && Info.bLink;
	}
}

EMoveResult MoveToExtensionFolder(const FCacheRecord& Record)
{
	const FString Ext = OutputFolderOf(Record.Extension.GetText());
	const FString File = Record.GetFilename();
	const INT Sep = appPathLastSeparator(File);

	FString Dest;
	if (Sep == -1)
		Dest = Ext * File;
	else
	{
		// Already in a folder named exactly the extension (a folder whose
		// name only ends with it, such as "Menu" for "u", is not one).
		if (IsInFolderNamed(File, Ext))
			return MR_AlreadySorted;
		// The name keeps the separator it was found with.
		Dest = (appPathFolder(File) * Ext) + File.Mid(Sep);
	}
	if (IsLinkedFolder(Sep == -1 ? Ext : File.Left(Sep) * Ext))
	{
		// Refused here, not by the system: the warning's text is the one
		// that goes with the number.
		PlatSetLastError(PLAT_ERROR_ACCESS_DENIED);
		appMoveFailed(*File, *Dest, PLAT_ERROR_ACCESS_DENIED);
		return MR_Failed;
	}
	return GFileManager->Move(*Dest, *File, MOVE_REPLACE, MOVE_EVEN_IF_READ_ONLY, MOVE_ATTRIBUTES) ? MR_Moved : MR_Failed;
}
