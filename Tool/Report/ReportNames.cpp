/*
 * Builds the one set of names that the report's object readers share.
 */
#include "ReportNames.h"

const FReportNames& FReportNames::Get()
{
	// Filled by position, in the order FReportNames declares its fields: the first "Palette" is
	// the class, the second the property PaletteRef.
	static const FReportNames Names = {
		FName(TEXT("Palette")), FName(HN_Sound), FName(TEXT("Music")), FName(TEXT("LevelInfo")),
		FName(TEXT("Format")), FName(TEXT("Palette")), FName(TEXT("USize")), FName(TEXT("VSize")),
		FName(TEXT("bMasked")), FName(TEXT("bHasComp")), FName(TEXT("CompFormat")),
		FName(TEXT("Author")), FName(TEXT("IdealPlayerCount")), FName(TEXT("Screenshot")),
	};
	return Names;
}
