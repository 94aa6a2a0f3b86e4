// A record's foreign top-level packages, each with its member imports, in
// the order the cross reference takes them, laid out flat in one block: for
// each package its import, the number of its members, then their imports.
// Walks go by position: First, then Next until -1.
#pragma once

#include "Core.h"

struct FForeignPackages
{
	TArray<INT> Entries;

	INT First() const { return Entries.Num() ? 0 : -1; }
	INT Next(INT Package) const
	{
		const INT Following = Package + 2 + NumMembers(Package);
		return Following < Entries.Num() ? Following : -1;
	}
	// The package's import.
	INT Import(INT Package) const { return Entries(Package); }
	INT NumMembers(INT Package) const { return Entries(Package + 1); }
	// The import of the package's member i.
	INT Member(INT Package, INT i) const { return Entries(Package + 2 + i); }
};
