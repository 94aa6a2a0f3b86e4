// Sorting a cache file into the folder of its extension.
#include "FCacheRecord.h"
#include "FFileManager.h"

namespace
{
	// The flag arguments of the move, by name.
	const BOOL MOVE_REPLACE = 1, MOVE_EVEN_IF_READ_ONLY = 0, MOVE_ATTRIBUTES = 0;
}

void FCacheRecord::MoveToExtensionFolder() const
{
	const FString Ext = Extension.GetText();
	const FString& File = Filename;
	INT Sep = File.Find(TEXT("\\"), FIND_FROM_END);
	if (Sep == -1)
		Sep = File.Find(TEXT("/"), FIND_FROM_END);

	FString Dest;
	if (Sep == -1)
		Dest = Ext * File;
	else
	{
		// Already in a folder whose name ends with the extension.
		if (Sep >= Ext.Length() && appStricmp(*File.Mid(Sep - Ext.Length(), Ext.Length()), *Ext) == 0)
			return;
		Dest = (File.Left(Sep) * Ext) + File.Mid(Sep);
	}
	GFileManager->Move(*Dest, *File, MOVE_REPLACE, MOVE_EVEN_IF_READ_ONLY, MOVE_ATTRIBUTES);
}
