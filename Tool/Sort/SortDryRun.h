// A dry run's moves: what sorting a file into the folder of its kind would
// do, worked out by looking, never by acting.
#pragma once

#include "FKindFolders.h"

// For a dry run: what MoveToExtensionFolder would do with the file, said
// in a line ("would move: A -> B", or "would not move: A -> B (reason)"),
// with nothing changed. In the cache folder itself (bInCache) the kind
// folders count as made.
EMoveResult PlanMoveToExtensionFolder(const FCacheRecord& Record, const FNaming& Naming, const FOpenFolder& From, BOOL bInCache, FKindFolders& Kinds);
