// Restore's plan: for each slot of the cache scan, what the file is and
// the name it would be restored under, made from the slot's record once the
// known packages are read (they may name a file).
#pragma once

#include "FInstalledPackages.h"
#include "UnPackageKind.h"

class FCacheScan;

// One cache file as the plan has it.
struct FPlannedFile
{
	// Relative to CACHE, as the scan found it.
	FString RelativePath;
	BYTE bRead = 0;
	// Why it could not be read, when it could not.
	FString ReadFailure;
	// The file as the scan read it: only that file is copied, from the
	// folder the scan found it in (opened once, kept open by the scan).
	FFileInfo SourceInfo;
	const FOpenFolder* SourceFolder = nullptr;
	// The package's GUID, when read.
	FPackageGuid Guid;
	EPackageKind Kind = PK_Generic;
	// Without dot, spelt as the game looks for it; empty when the file
	// could not be read, or when cache.ini gives the name an empty
	// extension.
	FString Extension;
	// The package name (for one below the rate the best candidate's);
	// empty when there is none.
	FString Name;
	ENameSource NameSource = NS_None;
	// The rate as the sort program prints it (0 to 100), for names by
	// cross reference.
	BYTE bHasRate = 0;
	FLOAT Rate = 0.f;
	FString ExtraInfo;
	// The packages it imports, by name: the top-level imports of class
	// Package that are no stock package and not the file's own name, each
	// once, in table order.
	TArray<FString> Needs;
};

// The extensions of the files read, each once, as the scan names them
// (before any known package does): the extensions whose folders are read
// for installed copies.
TArray<FString> PlannedExtensions(const FCacheScan& Scan);

// The planned file of the scan's slot, from its record while the scan
// holds it (else it was not read); a package of the same GUID in a --known
// folder of Installed names a file that the cache itself does not name for
// certain.
FPlannedFile PlanOf(const FCacheScan& Scan, INT Slot, const FInstalledPackages& Installed);
