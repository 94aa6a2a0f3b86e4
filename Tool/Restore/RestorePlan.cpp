#include "RestorePlan.h"
#include "FCacheScan.h"

namespace
{
	// The packages of the --known folders, by GUID, for the naming.
	class FKnownByGuid : public FKnownPackages
	{
	public:
		explicit FKnownByGuid(const FInstalledPackages& InInstalled) : Installed(InInstalled) {}
		const TCHAR* FileNameOf(const FPackageGuid& Guid) const override
		{
			const INT File = Installed.FindGuid(Guid, PFR_Known);
			return File < 0 ? nullptr : *Installed.GetFile(File).Name;
		}

	private:
		const FInstalledPackages& Installed;
	};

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
