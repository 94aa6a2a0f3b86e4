#include "RestorePlan.h"
#include "FCacheScan.h"

namespace
{
	BOOL HasName(const TArray<FString>& Names, const FString& Name)
	{
		for (INT i = 0; i < Names.Num(); i++)
			if (!appStricmp(*Names(i), *Name))
				return 1;
		return 0;
	}

	// The record keeps every top-level import that is no stock package.
	TArray<FString> NeedsOf(const FCacheRecord& Record, const FString& OwnName)
	{
		const FName PackageClass(TEXT("Package"));
		TArray<FString> Needs;
		const TArray<FKeptImport>& Imports = Record.Tables.Imports;
		for (INT i = 0; i < Imports.Num(); i++)
		{
			if (Imports(i).PackageIndex != 0 || Imports(i).ClassName != PackageClass || IsStockPackage(Imports(i).ObjectName))
				continue;
			const FString Name(Imports(i).ObjectName.GetText());
			if (appStricmp(*Name, *OwnName) && !HasName(Needs, Name))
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
			BOOL Met = Extension.Length() == 0;
			for (INT j = 0; j < Extensions.Num() && !Met; j++)
				Met = appStricmp(*Extensions(j), *Extension) == 0;
			if (!Met)
				Extensions.Append(Extension);
		}
	return Extensions;
}

TArray<FPlannedFile> PlanFromScan(FCacheScan& Scan, const FInstalledPackages& Installed)
{
	const FKnownByGuid Known(Installed);
	TArray<FPlannedFile> Files;
	for (INT i = 0; i < Scan.Num(); i++)
	{
		FPlannedFile File;
		if (const FCacheRecord* Record = Scan.GetRecord(i))
			File = PlannedFileOf(*Record, Scan.GetNaming(i, &Known));
		else
			File.ReadFailure = Scan.GetReadFailure(i);
		File.RelativePath = Scan.GetPath(i);
		File.SourceFolder = Scan.GetFolderOf(i);
		Scan.ReleaseRecord(i);
		Files.Append(File);
	}
	return Files;
}
