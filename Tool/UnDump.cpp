// Sorting a cache file into the folder of its extension.
#include "FLinkerLoad.h"
#include "FFileManager.h"

void FLinkerLoad::Dump()
{
	const FString Ext = Extension.GetText();
	const FString& File = Filename;
	INT Sep = File.Find(TEXT("\\"), 1);
	if (Sep == -1)
		Sep = File.Find(TEXT("/"), 1);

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
	GFileManager->Move(*Dest, *File, 1, 0, 0);
}
