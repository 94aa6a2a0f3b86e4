// What a package's tables say about where its objects lie and what other
// packages it imports from: the fields that matching imports to exports
// reads, kept once the file is closed. A cache of tiny files holds one
// such table pair per file, so it leaves out what only the reading uses
// (class packages, the classes of objects, supers, flags, data sizes and
// offsets).
#pragma once

#include "FPackageTables.h"

struct FKeptImport
{
	FName ClassName;
	INT PackageIndex = 0;
	FName ObjectName;

	FKeptImport() {}
	FKeptImport(const FImportRecord& Import)
		: ClassName(Import.ClassName), PackageIndex(Import.PackageIndex), ObjectName(Import.ObjectName)
	{
	}
};

struct FKeptExport
{
	// Whether the export is a class (its ClassIndex is 0); which class an
	// object has is not kept.
	BYTE bIsClass = 0;
	INT PackageIndex = 0;
	FName ObjectName;

	FKeptExport() {}
	FKeptExport(const FExportRecord& Export)
		: bIsClass(Export.ClassIndex == 0), PackageIndex(Export.PackageIndex), ObjectName(Export.ObjectName)
	{
	}
};

struct FKeptTables : TObjectTables<FKeptImport, FKeptExport>
{
	// Takes the kept fields of Full, without spare slots.
	void Keep(const FPackageTables& Full);
};
