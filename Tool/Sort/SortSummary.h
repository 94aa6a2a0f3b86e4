// The closing summary of a sort run, on the console and in the log: what
// was found, how it was named and what was moved.
#pragma once

#include "FNaming.h"
#include "FKindFolders.h"
#include "SortRun.h"

class FSortSummary
{
public:
	// Files found by the scan, and read by it.
	FSortSummary(INT InFiles, INT Read) : Files(InFiles), UnreadableCount(InFiles - Read) {}
	void Named(const FNaming& Naming);
	void Dumped(EMoveResult Result);

	// The summary lines, after the last phase; the last one names the log
	// file, when there is one.
	void Print(const FSortOptions& Options) const;

private:
	INT Files;
	INT UnreadableCount;
	// By cache.ini or the script's own package name, by cross reference,
	// none.
	INT Certain = 0;
	INT ByRate = 0;
	INT Unknown = 0;
	INT Moved = 0;
	INT MoveFailed = 0;
};
