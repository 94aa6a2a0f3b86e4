// Names the analysis tests that are not among the hardcoded ones, made
// once on first use.
#pragma once

#include "Core.h"

struct FAnalyzeNames
{
	FName MyLevel, Level, LevelInfo, Author;
	FName Music, Mesh, LodMesh, StaticMesh, Palette, FractalTexture, ScriptedTexture;
	FName GameName, ItemName, MenuName;
	FName Ext_u, Ext_unr, Ext_umx, Ext_uax, Ext_utx, Ext_usm;

	static const FAnalyzeNames& Get();
};
