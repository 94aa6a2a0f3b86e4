/*
 * Turns one slot of the cache scan into an FPlannedFile, with the name, rate, GUID and needs of a
 * file that was read, or the read failure of one that was not. PlannedExtensions gathers the
 * extensions of the readable files from the same scan.
 */
#include "RestorePlan.h"
#include "FCacheScan.h"

namespace
{
	// The record keeps every top-level import that is no stock package.
	TArray<FString> NeedsOf(const FCacheRecord& Record, const FString& OwnName)
	{
		const FName PackageClass(TEXT("Package"));
		TArray<FString> Needs;
		const TArray<FKeptImport>& Imports = Record.Tables.Imports;
		for (INT i = 0; i < Imports.Num(); i++)
		{
			// PackageIndex 0 marks an import that lies in no other one; together with the class
			// this leaves whole packages, not the objects in them.
			if (Imports(i).PackageIndex != 0 || Imports(i).ClassName != PackageClass || IsStockPackage(Imports(i).ObjectName))
				continue;
			const FString Name(Imports(i).ObjectName.GetText());
			// Names are compared without letter case, so "Foo" and "foo" are one need, in the
			// spelling met first, and the file never needs itself.
			if (appStricmp(*Name, *OwnName) && appFindNoCase(Needs, *Name) == -1)
				Needs.Append(Name);
		}
		return Needs;
	}

	FPlannedFile PlannedFileOf(const FCacheRecord& Record, const FNaming& Naming)
	{
		FPlannedFile File;
		File.bRead = 1;
		File.SourceInfo = Record.FileInfo;
		File.Guid = Record.Guid;
		File.Kind = Record.Kind;
		File.Extension = Naming.FileExtension;
		File.ExtraInfo = Record.ExtraInfo;
		File.NameSource = Naming.Source;
		File.Name = Naming.Name;
		File.bHasRate = Naming.HasRate();
		File.Rate = Naming.Rate;
		File.Needs = NeedsOf(Record, Naming.Name);
		return File;
	}
}

TArray<FString> PlannedExtensions(const FCacheScan& Scan)
{
	TArray<FString> Extensions;
	for (INT i = 0; i < Scan.Num(); i++)
		if (Scan.GetRecord(i))
		{
			const FString Extension = Scan.GetNaming(i).FileExtension;
			// Starting as met keeps an empty extension out of the list.
			BOOL Met = Extension.Length() == 0;
			for (INT j = 0; j < Extensions.Num() && !Met; j++)
				Met = appStricmp(*Extensions(j), *Extension) == 0;
			if (!Met)
				Extensions.Append(Extension);
		}
	return Extensions;
}

FPlannedFile PlanOf(const FCacheScan& Scan, INT Slot, const FInstalledPackages& Installed)
{
	const FKnownByGuid Known(Installed);
	FPlannedFile File;
	if (const FCacheRecord* Record = Scan.GetRecord(Slot))
		File = PlannedFileOf(*Record, Scan.GetNaming(Slot, &Known));
	else
		File.ReadFailure = Scan.GetReadFailure(Slot);
	// Set after the branch, because the assignment of the whole File would overwrite them and an
	// unreadable file needs them too.
	File.RelativePath = Scan.GetPath(Slot);
	File.SourceFolder = Scan.GetFolderOf(Slot);
	return File;
}
