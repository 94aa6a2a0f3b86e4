// Names the analysis tests that are not among the hardcoded ones, made
// once on first use.
#pragma once

#include "Core.h"

struct FAnalyzeNames
{
	FName MyLevel, Level, LevelInfo, Author, Palette;
	FName GameName, ItemName, MenuName;

	static const FAnalyzeNames& Get();
};
