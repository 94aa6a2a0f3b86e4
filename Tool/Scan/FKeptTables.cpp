// The kept form of a package's tables (FKeptTables.h).
#include "FKeptTables.h"
#include "FAnalyzeNames.h"

BOOL IsStockPackage(FName Name)
{
	static TMap<FName, BYTE>* Stock = nullptr;
	if (!Stock)
	{
		Stock = new TMap<FName, BYTE>;
		static const TCHAR* const Others[] = { TEXT("UnrealI"), TEXT("UnrealShare"), TEXT("Fire"), TEXT("IpDrv"), TEXT("UBrowser"), TEXT("UMenu"), TEXT("UWindow") };
		Stock->Insert(FName(HN_Core), 1);
		Stock->Insert(FName(HN_Engine), 1);
		for (const TCHAR* Other : Others)
			Stock->Insert(FName(Other), 1);
	}
	return Stock->Find(Name) != nullptr;
}

namespace
{
	// A top-level import that is none of the stock packages.
	BOOL IsForeignPackage(const FImportRecord& Import)
	{
		return Import.PackageIndex == 0 && !IsStockPackage(Import.ObjectName);
	}

	// For each import, the import where its chain of outers ends: the first
	// one on the chain whose PackageIndex is not negative, or -1 when the
	// chain leaves the table or runs in a circle. Every import is walked
	// once, so a damaged table of long or circular chains costs linear time,
	// not a walk per pair of imports.
	void FindChainEnds(const TArray<FImportRecord>& Imports, TArray<INT>& Ends)
	{
		enum { END_UNKNOWN = -2, END_ON_PATH = -3 };
		const INT Num = Imports.Num();
		Ends.Init(Num, (INT)END_UNKNOWN);
		for (INT Start = 0; Start < Num; Start++)
		{
			INT Current = Start, End = -1;
			for (;;)
			{
				if (Ends(Current) == END_ON_PATH)
					break;
				if (Ends(Current) != END_UNKNOWN)
				{
					End = Ends(Current);
					break;
				}
				const INT PackageIndex = Imports(Current).PackageIndex;
				if (PackageIndex >= 0)
				{
					End = Ends(Current) = Current;
					break;
				}
				const INT Outer = -(PackageIndex + 1);
				if (Outer >= Num)
					break;
				Ends(Current) = END_ON_PATH;
				Current = Outer;
			}
			for (INT i = Start; Ends(i) == END_ON_PATH; i = -(Imports(i).PackageIndex + 1))
				Ends(i) = End;
		}
	}

	// The foreign packages of a full import table and their members as
	// linked lists, one link of each kind per import: packages and members
	// are prepended in table order, so each list runs in reverse table
	// order. A member lies inside the package where its chain of outers
	// ends.
	struct FForeignLists
	{
		INT First = -1;
		// The number of entries of the flat list (FForeignPackages).
		INT Entries = 0;
		TArray<INT> NextPackage;
		TArray<INT> MemberLink;

		explicit FForeignLists(const TArray<FImportRecord>& Imports)
		{
			const FAnalyzeNames& N = FAnalyzeNames::Get();
			const INT Num = Imports.Num();
			NextPackage.Init(Num, -1);
			MemberLink.Init(Num, -1);
			for (INT i = 0; i < Num; i++)
			{
				if (!IsForeignPackage(Imports(i)))
					continue;
				NextPackage(i) = First;
				First = i;
				Entries += 2;
			}
			TArray<INT> Ends;
			FindChainEnds(Imports, Ends);
			for (INT j = 0; j < Num; j++)
			{
				const FImportRecord& Member = Imports(j);
				if (Member.PackageIndex >= 0 || Ends(j) < 0 || !IsForeignPackage(Imports(Ends(j))))
					continue;
				if (Member.ClassName == N.Palette || Member.ClassName == HN_Package)
					continue;
				MemberLink(j) = MemberLink(Ends(j));
				MemberLink(Ends(j)) = j;
				Entries++;
			}
		}
	};
}

FKeptTables::FKeptTables(const FPackageTables& Full)
	: ExportNameMap(nullptr)
{
	KeepExports(Full);
	KeepImports(Full);
}

FKeptTables::~FKeptTables()
{
	delete ExportNameMap;
}

// The map takes the first export of each name, in table order.
void FKeptTables::KeepExports(const FPackageTables& Full)
{
	Exports.Clear(Full.Exports.Num());
	for (INT i = 0; i < Full.Exports.Num(); i++)
		Exports.Append(FKeptExport(Full.Exports(i)));
	if (Exports.Num() <= SMALL_EXPORT_TABLE)
		return;
	ExportNameMap = new TMap<FName, INT>;
	for (INT i = 0; i < Exports.Num(); i++)
		if (!ExportNameMap->Find(Exports(i).ObjectName))
			ExportNameMap->Insert(Exports(i).ObjectName, i);
	ExportNameMap->Trim();
}

// Once the file is closed only the foreign packages, their members and the
// imports on the members' chains of outers are read; the others (stock
// packages, classes) are not copied. Which imports stay is decided on the
// full table, so that the kept table and the flat list of foreign packages
// are each written once, in kept indices.
void FKeptTables::KeepImports(const FPackageTables& Full)
{
	enum { DROP = -1, KEEP = -2 };
	const FForeignLists Lists(Full.Imports);
	const INT Num = Full.Imports.Num();
	TArray<INT> NewIndex;
	NewIndex.Init(Num, (INT)DROP);
	for (INT P = Lists.First; P != -1; P = Lists.NextPackage(P))
	{
		NewIndex(P) = KEEP;
		// A member's chain reaches its package through imports only; the
		// walk stops at the first import kept already, so that every import
		// is stepped on once.
		for (INT M = Lists.MemberLink(P); M != -1; M = Lists.MemberLink(M))
			for (INT X = M; X >= 0 && X < Num && NewIndex(X) == DROP; X = -(Full.Imports(X).PackageIndex + 1))
				NewIndex(X) = KEEP;
	}
	INT Kept = 0;
	for (INT i = 0; i < Num; i++)
		if (NewIndex(i) == KEEP)
			NewIndex(i) = Kept++;

	Imports.Clear(Kept);
	for (INT i = 0; i < Num; i++)
	{
		if (NewIndex(i) < 0)
			continue;
		FKeptImport Import(Full.Imports(i));
		// The outer of a kept import is kept too; anything else would be
		// an outer outside the kept table.
		const INT Outer = -(Import.PackageIndex + 1);
		if (Import.PackageIndex < 0)
			Import.PackageIndex = Outer < Num && NewIndex(Outer) >= 0 ? -(NewIndex(Outer) + 1) : -(Kept + 1);
		Imports.Append(Import);
	}

	TArray<INT>& Flat = ForeignPackages.Entries;
	Flat.Clear(Lists.Entries);
	for (INT P = Lists.First; P != -1; P = Lists.NextPackage(P))
	{
		Flat.Append(NewIndex(P));
		const INT Count = Flat.Append(0);
		for (INT M = Lists.MemberLink(P); M != -1; M = Lists.MemberLink(M))
		{
			Flat.Append(NewIndex(M));
			Flat(Count)++;
		}
	}
}

INT FKeptTables::FindExport(FName Name) const
{
	if (ExportNameMap)
	{
		const INT* First = ExportNameMap->Find(Name);
		return First ? *First : -1;
	}
	for (INT i = 0; i < Exports.Num(); i++)
		if (Exports(i).ObjectName == Name)
			return i;
	return -1;
}
