// The names the analysis tests (FAnalyzeNames.h).
#include "FAnalyzeNames.h"

const FAnalyzeNames& FAnalyzeNames::Get()
{
	// The values fill the members in declaration order; all are FName, so a swapped pair would
	// still compile.
	static const FAnalyzeNames Names = {
		FName(TEXT("myLevel")), FName(TEXT("Level")), FName(TEXT("LevelInfo")), FName(TEXT("Author")), FName(TEXT("Palette")),
		FName(TEXT("GameName")), FName(TEXT("ItemName")), FName(TEXT("MenuName")),
	};
	return Names;
}
