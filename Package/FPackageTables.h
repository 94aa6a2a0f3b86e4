// The import and export tables of a package, with lookups by object index:
// what is left of a package once its file has been read and closed.
#pragma once

#include "UnPackageRecords.h"

struct FPackageTables
{
	TArray<FImportRecord> Imports;
	TArray<FExportRecord> Exports;

	// Table lookups by object index; null for 0 and for an index outside
	// its table, which callers treat as no entry.
	FImportRecord* GetImport(INT ObjectIndex);
	FExportRecord* GetExport(INT ObjectIndex);
	const FImportRecord* GetImport(INT ObjectIndex) const;
	const FExportRecord* GetExport(INT ObjectIndex) const;
};
