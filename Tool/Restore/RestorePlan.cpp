#include "RestorePlan.h"
#include "FCacheScan.h"
#include "FNaming.h"
#include "UnPath.h"

namespace
{
	// The game looks for "X.u", not "X.U" on a system that tells case
	// apart. "X." in cache.ini leaves the record the empty name None.
	FString ExtensionOf(const FCacheRecord& Record)
	{
		return Record.Extension == HN_None ? FString() : OutputFolderOf(Record.Extension.GetText());
	}

	FPlannedFile PlannedFileOf(const FCacheRecord& Record)
	{
		FPlannedFile File;
		File.bRead = 1;
		File.SourceInfo = Record.FileInfo;
		File.Guid = Record.Guid;
		File.Kind = Record.Kind;
		File.Extension = ExtensionOf(Record);
		File.ExtraInfo = Record.ExtraInfo;
		const FNaming Naming = NamingOf(Record);
		File.NameSource = Naming.Source;
		File.Name = Naming.Name;
		File.bHasRate = Naming.HasRate();
		File.Rate = Naming.Rate;
		return File;
	}

	// A package of the same GUID in a --known folder names a file that the
	// cache itself does not name for certain.
	void NameByKnown(FPlannedFile& File, const FInstalledPackages& Installed)
	{
		if (File.NameSource == NS_CacheIni || File.NameSource == NS_ScriptSelfRef)
			return;
		const INT Known = Installed.FindGuid(File.Guid, PFR_Known);
		if (Known < 0)
			return;
		const FString& Name = Installed.GetFile(Known).Name;
		File.Name = appPathStem(Name);
		if (appPathExtension(Name).Length())
			File.Extension = OutputFolderOf(appPathExtension(Name));
		File.NameSource = NS_KnownPackage;
		File.bHasRate = 0;
		File.Rate = 0.f;
	}
}

TArray<FString> PlannedExtensions(FCacheScan& Scan)
{
	TArray<FString> Extensions;
	for (INT i = 0; i < Scan.Num(); i++)
		if (const FCacheRecord* Record = Scan.GetRecord(i))
		{
			const FString Extension = ExtensionOf(*Record);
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
	TArray<FPlannedFile> Files;
	for (INT i = 0; i < Scan.Num(); i++)
	{
		FPlannedFile File;
		if (const FCacheRecord* Record = Scan.GetRecord(i))
		{
			File = PlannedFileOf(*Record);
			NameByKnown(File, Installed);
		}
		else
			File.ReadFailure = Scan.GetReadFailure(i);
		File.RelativePath = Scan.GetPath(i);
		File.SourceFolder = Scan.GetFolderOf(i);
		Scan.ReleaseRecord(i);
		Files.Append(File);
	}
	return Files;
}
