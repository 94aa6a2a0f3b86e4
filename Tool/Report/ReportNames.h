// The names that the report's object readers look for, made once on
// first use.
#pragma once

#include "Core.h"

struct FReportNames
{
	// Classes.
	FName Palette, Sound, Music, LevelInfo;
	// Texture properties.
	FName Format, PaletteRef, USize, VSize, bMasked, bHasComp, CompFormat;
	// Level information.
	FName Author, IdealPlayerCount, Screenshot;

	static const FReportNames& Get();
};
