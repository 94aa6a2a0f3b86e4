// What a cache record keeps of its package's tables once the file is
// closed: the fields that matching imports to exports reads, and the
// look-ups the cross references use, made once from the reader's full
// tables. A cache of tiny files holds one such table pair per file, so it
// leaves out what only the reading uses (class packages, the classes of
// objects, supers, flags, data sizes and offsets), and of the imports all
// but the foreign packages, their members and the groups around them.
#pragma once

#include "FForeignPackages.h"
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

class FKeptTables : public TObjectTables<FKeptImport, FKeptExport>
{
public:
	/// The top-level package imports that are no stock package, in reverse
	/// table order, each with its members (imports inside it, but for
	/// palettes and groups) in reverse table order; by kept import index.
	FForeignPackages ForeignPackages;

	/// Keeps every export of Full and, of its imports, the foreign packages,
	/// their members and the imports on the members' chains of outers, in
	/// table order and without spare slots; an outer index points into the
	/// kept imports.
	explicit FKeptTables(const FPackageTables& Full);
	~FKeptTables();
	FKeptTables(const FKeptTables&) = delete;
	FKeptTables& operator=(const FKeptTables&) = delete;

	/// The first export named Name, -1 when there is none.
	INT FindExport(FName Name) const;

	/// Export tables of up to this many entries keep no export name map:
	/// FindExport walks the table, which costs no more and keeps no copy of
	/// the names.
	enum { SMALL_EXPORT_TABLE = 8 };
	/// Object name -> index of the first export of that name; null for a
	/// small export table.
	const TMap<FName, INT>* GetExportNameMap() const { return ExportNameMap; }

private:
	TMap<FName, INT>* ExportNameMap;

	void KeepExports(const FPackageTables& Full);
	void KeepImports(const FPackageTables& Full);
};

// Whether Name is one of the packages that come with the game, which no
// cache file stands for.
BOOL IsStockPackage(FName Name);
