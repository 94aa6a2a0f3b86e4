// The kept form of a package's tables (FKeptTables.h).
#include "FKeptTables.h"

namespace
{
	template <typename TKept, typename TFull>
	void KeepArray(TArray<TKept>& Kept, const TArray<TFull>& Full)
	{
		Kept.Clear(Full.Num());
		for (INT i = 0; i < Full.Num(); i++)
			Kept.Append(TKept(Full(i)));
	}
}

void FKeptTables::Keep(const FPackageTables& Full)
{
	KeepArray(Imports, Full.Imports);
	KeepArray(Exports, Full.Exports);
}
