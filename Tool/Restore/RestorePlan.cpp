#include "RestorePlan.h"
#include "FCacheScan.h"

namespace
{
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
