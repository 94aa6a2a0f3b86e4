#include "ReportObjects.h"
#include "FLinkerLoad.h"
#include "UnPath.h"

namespace
{
	FName ClassNameOf(const FLinkerLoad& Linker, const FExportRecord& Export)
	{
		if (const FImportRecord* Import = Linker.GetImport(Export.ClassIndex))
			return Import->ObjectName;
		if (const FExportRecord* Class = Linker.GetExport(Export.ClassIndex))
			return Class->ObjectName;
		return FName();
	}

	// The top-level packages it imports from, each once, in table order;
	// not its own name.
	void ReadNeeds(const FLinkerLoad& Linker, FReportEntry& Entry)
	{
		const FName PackageClass(TEXT("Package"));
		for (INT i = 0; i < Linker.Imports.Num(); i++)
		{
			const FImportRecord& Import = Linker.Imports(i);
			if (Import.PackageIndex != 0 || Import.ClassName != PackageClass)
				continue;
			const FString Name(Import.ObjectName.GetText());
			BOOL Seen = Entry.Name.Length() && !appStricmp(*Name, *Entry.Name);
			for (size_t j = 0; j < Entry.Needs.size() && !Seen; j++)
				Seen = !appStricmp(*Entry.Needs[j].Name, *Name);
			if (!Seen)
			{
				FReportNeed Need;
				Need.Name = Name;
				Entry.Needs.push_back(Need);
			}
		}
	}

	void ReadClasses(const FLinkerLoad& Linker, FReportEntry& Entry)
	{
		for (INT i = 0; i < Linker.Exports.Num(); i++)
			if (Linker.Exports(i).ClassIndex == 0 && Linker.Exports(i).DataSize > 0)
				Entry.Classes.push_back(FString(Linker.Exports(i).ObjectName.GetText()));
	}

	void ReadEntry(FReportEntry& Entry, const FString& Path)
	{
		FLinkerLoad Linker;
		Linker.LoadTables(*Path);
		Entry.Version = Linker.Summary.FileVersion & 0xFFFF;
		Entry.Licensee = Linker.Summary.FileVersion >> 16;
		if (Entry.Kind == PK_Level || Entry.Kind == PK_Code)
			ReadNeeds(Linker, Entry);
		if (Entry.Kind == PK_Code)
			ReadClasses(Linker, Entry);
		(void)ClassNameOf;
	}
}

void ReadPackageObjects(FReportFacts& Facts, const FString& Cache)
{
	for (FReportEntry& Entry : Facts.Entries)
	{
		if (!Entry.bRead)
			continue;
		try
		{
			ReadEntry(Entry, Cache * Entry.RelativePath);
		}
		catch (const TCHAR* Message)
		{
			Entry.Notes.push_back(FString::Format(TEXT("the package could not be read again: %s"), Message));
		}
	}
}
