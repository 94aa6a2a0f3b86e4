// Sorting a cache file into the folder of its extension.
#include "FLinkerLoad.h"
#include "FFileManager.h"

namespace
{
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
}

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
		// Already in a folder named exactly the extension (a folder whose
		// name only ends with it, such as "Menu" for "u", is not one).
		if (IsFolderNamed(File, Sep, Ext))
			return;
		Dest = (File.Left(Sep) * Ext) + File.Mid(Sep);
	}
	GFileManager->Move(*Dest, *File, 1, 0, 0);
}
