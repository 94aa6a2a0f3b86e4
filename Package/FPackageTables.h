// The import and export tables of a package, with lookups by object index.
// The reader holds them in full (FPackageTables); the table types take other
// entry types for copies that keep fewer fields.
#pragma once

#include "UnPackageRecords.h"

template <typename TImport, typename TExport>
struct TObjectTables
{
	TArray<TImport> Imports;
	TArray<TExport> Exports;

	// Table lookups by object index; null for 0 and for an index outside
	// its table, which callers treat as no entry.
	TImport* GetImport(INT ObjectIndex)
	{
		if (ObjectIndex < 0 && -(ObjectIndex + 1) < Imports.Num())
			return &Imports(-(ObjectIndex + 1));
		return nullptr;
	}
	TExport* GetExport(INT ObjectIndex)
	{
		if (ObjectIndex > 0 && ObjectIndex - 1 < Exports.Num())
			return &Exports(ObjectIndex - 1);
		return nullptr;
	}
	const TImport* GetImport(INT ObjectIndex) const { return const_cast<TObjectTables*>(this)->GetImport(ObjectIndex); }
	const TExport* GetExport(INT ObjectIndex) const { return const_cast<TObjectTables*>(this)->GetExport(ObjectIndex); }
};

typedef TObjectTables<FImportRecord, FExportRecord> FPackageTables;
