// Readers of the on-disk records of a package: the summary, the table
// entries, property tags and the small lists inside class data.
#include "UnPackageRecords.h"

namespace
{

// The version from which the summary carries the GUID and revision list.
enum { VER_SUMMARY_REVISIONS = 68, VER_COUNTED_NAMES = 64 };

enum { PROPERTY_TYPE_MASK = 0x0F, PROPERTY_SIZE_MASK = 0x70, PROPERTY_ARRAY_FLAG = 0x80 };
enum { PROPERTY_BOOL = 3, PROPERTY_STRUCT = 10 };

// The summary's tail before version 68: the package GUID is the last entry
// of a GUID history stored elsewhere, and there is one revision.
void ReadGuidHistory(FArchive& Ar, FPackageSummary& Summary)
{
	INT HistoryCount = 0, HistoryOffset = 0;
	Ar << HistoryCount << HistoryOffset;
	const INT Resume = Ar.Tell();
	if (HistoryCount != 0)
	{
		Ar.Seek(HistoryOffset);
		for (INT i = 0; i < HistoryCount; i++)
			Ar << Summary.Guid;
	}
	Ar.Seek(Resume);
	if (Ar.IsLoading)
	{
		Summary.Revisions.Clear(1);
		FPackageRevision Revision;
		Revision.ExportCount = Summary.ExportCount;
		Revision.NameCount = Summary.NameCount;
		Summary.Revisions.Append(Revision);
	}
}

void ReadRevisions(FArchive& Ar, FPackageSummary& Summary)
{
	INT RevisionCount = 0;
	Ar << Summary.Guid << RevisionCount;
	if (!Ar.IsLoading)
		return;
	INT Kept = RevisionCount < 0 ? 0 : RevisionCount;
	if (Kept > (INT)PACKAGE_MAX_REVISIONS)
		Kept = (INT)PACKAGE_MAX_REVISIONS;
	Summary.Revisions.Clear(Kept);
	for (INT i = 0; i < Kept; i++)
	{
		const INT Index = Summary.Revisions.AddDefaulted();
		Ar << Summary.Revisions(Index);
	}
}

INT ReadPropertySize(FArchive& Ar, BYTE Info)
{
	static const INT FixedSizes[] = { 1, 2, 4, 12, 16 };
	const INT Code = (Info & PROPERTY_SIZE_MASK) >> 4;
	if (Code < 5)
		return FixedSizes[Code];
	if (Code == 5)
	{
		BYTE Size = 0;
		Ar << Size;
		return Size;
	}
	if (Code == 6)
	{
		WORD Size = 0;
		Ar << Size;
		return Size;
	}
	INT Size = 0;
	Ar << Size;
	return Size;
}

// One, two or four bytes, big-end first, told apart by the top bits of the first.
INT ReadPropertyArrayIndex(FArchive& Ar)
{
	BYTE B0 = 0;
	Ar << B0;
	if (B0 < 0x80)
		return B0;
	BYTE B1 = 0;
	Ar << B1;
	if ((B0 & 0xC0) == 0x80)
		return ((B0 & 0x7F) << 8) + B1;
	BYTE B2 = 0, B3 = 0;
	Ar << B2 << B3;
	return ((B0 & 0x3F) << 24) + (B1 << 16) + (B2 << 8) + B3;
}

// Below version 64 a name is a bare run of bytes ended by 0; a run that
// does not fit the entry buffer is refused rather than cut.
void ReadTerminatedName(FArchive& Ar, TCHAR* Text)
{
	for (INT i = 0; i < NAME_ENTRY_SIZE; i++)
	{
		BYTE Ch = 0;
		Ar << Ch;
		Text[i] = Ch;
		if (Ch == 0)
			return;
	}
	Text[NAME_ENTRY_SIZE - 1] = 0;
	appThrowFormatted(TEXT("Name too long %i/%i"), (INT)NAME_ENTRY_SIZE, (INT)NAME_ENTRY_SIZE - 1);
}

// Puts the archive's string limit back even when the string reader throws.
struct FStringLimitScope
{
	FArchive& Ar;
	FStringLimitScope(FArchive& InAr, INT Limit) : Ar(InAr) { Ar.StringLimit = Limit; }
	~FStringLimitScope() { Ar.StringLimit = 0; }
};

// From version 64 a name is a counted string. The string reader ends a
// 128-character text without NUL at its last character, so the copy below
// always fits the buffer.
void ReadCountedName(FArchive& Ar, TCHAR* Text)
{
	FString Str;
	{
		FStringLimitScope Limit(Ar, NAME_ENTRY_SIZE);
		Ar << Str;
	}
	appStrncpy(Text, *Str, NAME_ENTRY_SIZE);
}

} // namespace

FArchive& operator<<(FArchive& Ar, FPackageSummary& Summary)
{
	Ar << Summary.Tag << Summary.FileVersion << Summary.PackageFlags;
	Ar << Summary.NameCount << Summary.NameOffset;
	Ar << Summary.ExportCount << Summary.ExportOffset;
	Ar << Summary.ImportCount << Summary.ImportOffset;
	if ((Summary.FileVersion & 0xFFFF) < VER_SUMMARY_REVISIONS)
		ReadGuidHistory(Ar, Summary);
	else
		ReadRevisions(Ar, Summary);
	return Ar;
}

FArchive& operator<<(FArchive& Ar, FPackageGuid& Guid)
{
	return Ar << Guid.A << Guid.B << Guid.C << Guid.D;
}

FArchive& operator<<(FArchive& Ar, FPackageRevision& Revision)
{
	return Ar << Revision.ExportCount << Revision.NameCount;
}

FArchive& operator<<(FArchive& Ar, FImportRecord& Import)
{
	Ar << Import.ClassPackageName << Import.ClassName;
	Ar << Import.PackageIndex;
	return Ar << Import.ObjectName;
}

FArchive& operator<<(FArchive& Ar, FExportRecord& Export)
{
	Export.ClassIndex = appReadCompactIndex(Ar);
	Export.SuperIndex = appReadCompactIndex(Ar);
	Ar << Export.PackageIndex;
	Ar << Export.ObjectName;
	Ar << Export.ObjectFlags;
	Export.DataSize = appReadCompactIndex(Ar);
	if (Export.DataSize != 0)
		Export.DataOffset = appReadCompactIndex(Ar);
	return Ar;
}

FArchive& operator<<(FArchive& Ar, FPropertyTagRecord& Tag)
{
	Ar << Tag.Name;
	if (Tag.Name == HN_None)
		return Ar;
	Ar << Tag.Info;
	Tag.Type = Tag.Info & PROPERTY_TYPE_MASK;
	if (Tag.Type == PROPERTY_STRUCT)
		Ar << Tag.StructName;
	Tag.Size = ReadPropertySize(Ar, Tag.Info);
	if ((Tag.Info & PROPERTY_ARRAY_FLAG) && Tag.Type != PROPERTY_BOOL)
		Tag.ArrayIndex = ReadPropertyArrayIndex(Ar);
	else
		Tag.ArrayIndex = 0;
	return Ar;
}

FArchive& operator<<(FArchive& Ar, FDependencyRecord& Dependency)
{
	Ar << Dependency.Object;
	return Ar << Dependency.ValueA << Dependency.ValueB;
}

void appReadNameEntry(FArchive& Ar, TCHAR* Text, DWORD& Flags)
{
	if (Ar.Version < VER_COUNTED_NAMES)
		ReadTerminatedName(Ar, Text);
	else
		ReadCountedName(Ar, Text);
	Ar << Flags;
}
