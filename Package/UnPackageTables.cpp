// Lookups in a package's tables (FPackageTables.h).
#include "FPackageTables.h"

FImportRecord* FPackageTables::GetImport(INT ObjectIndex)
{
	// Index -1 is Imports(0) and -3 is Imports(2). Adding 1 before negating keeps the lowest INT
	// from overflowing.
	if (ObjectIndex < 0 && -(ObjectIndex + 1) < Imports.Num())
		return &Imports(-(ObjectIndex + 1));
	return nullptr;
}

FExportRecord* FPackageTables::GetExport(INT ObjectIndex)
{
	// Index 1 is Exports(0), so 0 names no entry and yields null from both lookups.
	if (ObjectIndex > 0 && ObjectIndex - 1 < Exports.Num())
		return &Exports(ObjectIndex - 1);
	return nullptr;
}

const FImportRecord* FPackageTables::GetImport(INT ObjectIndex) const
{
	return const_cast<FPackageTables*>(this)->GetImport(ObjectIndex);
}

const FExportRecord* FPackageTables::GetExport(INT ObjectIndex) const
{
	return const_cast<FPackageTables*>(this)->GetExport(ObjectIndex);
}
