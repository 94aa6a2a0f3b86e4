// Sorting a cache file into the folder of its extension.
#include "FCacheRecord.h"
#include "FFileManager.h"

namespace
{
	// The flag arguments of the move, by name.
	const BOOL MOVE_REPLACE = 1, MOVE_EVEN_IF_READ_ONLY = 0, MOVE_ATTRIBUTES = 0;

	// Whether the folder component that ends at Sep in File is Name,
	// compared without regard to case. An empty name has no folder and
	// counts as sorted, so such a file stays where it is.
	BOOL IsFolderNamed(const FString& File, INT Sep, const FString& Name)
	{
		if (Name.Length() == 0)
			return 1;
		const INT Start = Sep - Name.Length();
		if (Start < 0 || appStricmp(*File.Mid(Start, Name.Length()), *Name) != 0)
			return 0;
		return Start == 0 || File[Start - 1] == '\\' || File[Start - 1] == '/';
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

void FCacheRecord::MoveToExtensionFolder() const
{
	const FString Ext = OutputFolderOf(Extension.GetText());
	const FString File = GetFilename();
	INT Sep = File.Find(TEXT("\\"), FIND_FROM_END);
	if (Sep == -1)
		Sep = File.Find(TEXT("/"), FIND_FROM_END);

	FString Dest;
	if (Sep == -1)
		Dest = Ext * File;
	else
	{
		// Already in a folder named exactly the extension (a folder whose
		// name only ends with it, such as "Menu" for "u", is not one).
		if (IsFolderNamed(File, Sep, Ext))
			return;
		Dest = (File.Left(Sep) * Ext) + File.Mid(Sep);
	}
	if (IsLinkedFolder(Sep == -1 ? Ext : File.Left(Sep) * Ext))
	{
		appMoveFailed(*File, *Dest, PLAT_ERROR_ACCESS_DENIED);
		return;
	}
	GFileManager->Move(*Dest, *File, MOVE_REPLACE, MOVE_EVEN_IF_READ_ONLY, MOVE_ATTRIBUTES);
}
