// The reader of a map's level information (FLevelSummary.h).
#include "FLevelSummary.h"
#include "ReportNames.h"
#include "UnObjectData.h"

namespace
{
void TakeString(const FTaggedProperties& Props, FName Name, FString& Value)
{
	// A property the object lacks leaves Value alone, so what an earlier object set survives.
	if (const FString* Found = Props.String(Name))
		Value = *Found;
}
} // namespace

void appReadLevelSummary(FLinkerLoad& Linker, FLevelSummary& Level)
{
	const FReportNames& N = FReportNames::Get();
	for (INT i = 0; i < Linker.Exports.Num(); i++)
	{
		const FExportRecord& Export = Linker.Exports(i);
		const FImportRecord* Class = Linker.GetImport(Export.ClassIndex);
		// GetImport gives null for an index of 0 or above, so an object whose class is defined in
		// the map itself is skipped here.
		if (!Class || Class->ObjectName != N.LevelInfo || Export.DataSize <= 0)
			continue;
		FTaggedProperties Props;
		appReadObjectProperties(Linker, Export, Props);
		// Set only after the read, which may throw.
		Level.bFound = 1;
		TakeString(Props, FName(HN_Title), Level.Title);
		TakeString(Props, N.Author, Level.Author);
		TakeString(Props, N.IdealPlayerCount, Level.IdealPlayerCount);
		Level.Screenshot = Props.Number(N.Screenshot, Level.Screenshot);
	}
}
