// The records of a package's summary and tables as they stand in memory.
#pragma once

#include "Core.h"

enum { PACKAGE_FILE_TAG = 0x9E2A83C1, PACKAGE_MAX_COUNT = 100000, PACKAGE_MAX_REVISIONS = 64 };

// An object whose data begins with a script state frame.
enum { RF_HasStack = 0x02000000 };

struct FPackageGuid
{
	DWORD A = 0, B = 0, C = 0, D = 0;
};

struct FPackageRevision
{
	INT ExportCount = 0;
	INT NameCount = 0;
};

struct FPackageSummary
{
	DWORD Tag = 0;
	INT FileVersion = 0;
	DWORD PackageFlags = 0;
	INT NameCount = 0, NameOffset = 0;
	INT ExportCount = 0, ExportOffset = 0;
	INT ImportCount = 0, ImportOffset = 0;
	FPackageGuid Guid;
	TArray<FPackageRevision> Revisions;
};

struct FImportRecord
{
	FName ClassPackageName;
	FName ClassName;
	INT PackageIndex = 0;
	FName ObjectName;
};

struct FExportRecord
{
	INT ClassIndex = 0;
	INT SuperIndex = 0;
	INT PackageIndex = 0;
	FName ObjectName;
	DWORD ObjectFlags = 0;
	INT DataSize = 0;
	INT DataOffset = 0;
};

struct FPropertyTagRecord
{
	BYTE Type = 0;
	BYTE Info = 0;
	FName Name;
	FName StructName;
	INT Size = 0;
	INT ArrayIndex = 0;
};

struct FDependencyRecord
{
	FObjectRef Object;
	INT ValueA = 0;
	INT ValueB = 0;
};

enum { NAME_ENTRY_SIZE = 128 };

// Record readers; names and object references go through the archive's
// own operators, so a linker decodes them against its tables.
FArchive& operator<<(FArchive& Ar, FPackageSummary& Summary);
FArchive& operator<<(FArchive& Ar, FPackageGuid& Guid);
FArchive& operator<<(FArchive& Ar, FPackageRevision& Revision);
FArchive& operator<<(FArchive& Ar, FImportRecord& Import);
FArchive& operator<<(FArchive& Ar, FExportRecord& Export);
FArchive& operator<<(FArchive& Ar, FPropertyTagRecord& Tag);
FArchive& operator<<(FArchive& Ar, FDependencyRecord& Dependency);
// A name entry: its text into a buffer of NAME_ENTRY_SIZE characters.
void appReadNameEntry(FArchive& Ar, TCHAR* Text, DWORD& Flags);
