// Named readers for the pieces of object data that come before or between
// the parts a reader wants: the script state frame, the header of compiled
// code (classes, functions and states), the class fields after the script,
// and the skipping of a property value. Object references and names go
// through the archive's own operators, so a linker checks them against its
// tables.
#pragma once

#include "UnPackageRecords.h"

// Where the bytes of a lazy byte array lie in the file: Count bytes from
// Offset on. Textures (per mip), sounds and music hold their payload so.
struct FLazyArrayRecord
{
	INT Offset = 0;
	INT Count = 0;
};

// A file held inside an object (a sound's wave file, a music's module):
// the type name the package gives it, then its bytes as a lazy byte array.
struct FEmbeddedFileRecord
{
	FName Type;
	FLazyArrayRecord Bytes;
};

// The tagged property values of an object that its readers ask for, by
// name: byte, int, bool and object properties as numbers (an object's raw
// index, which the reader checks against its tables when it follows it),
// string properties as text. Only element 0 of a static array is kept.
struct FTaggedProperties
{
	TMap<FName, INT> Numbers;
	TMap<FName, FString> Strings;

	INT Number(FName Name, INT Default = 0) const;
	// Null when the object has no such string property.
	const FString* String(FName Name) const;
};

// Opens the data of an object flagged RF_HasStack.
struct FStateFrameRecord
{
	FObjectRef Node;
	FObjectRef StateNode;
	QWORD ProbeMask = 0;
	INT LatentAction = 0;
	// Read only when Node is not null.
	INT Offset = -1;
};

// Opens compiled code: in a class object right after the state frame, in a
// function or state after its property list. The script follows.
struct FStructHeaderRecord
{
	FObjectRef SuperField;
	FObjectRef Next;
	FObjectRef ScriptText;
	FObjectRef Children;
	FName FriendlyName;
	INT Line = 0;
	INT TextPos = 0;
	// In memory units, as the script walker counts them.
	INT ScriptSize = 0;
};

// The fields of a class object after its script, up to its default
// properties. The first entry of PackageImports names the script's own
// package.
struct FClassHeaderRecord
{
	QWORD ProbeMask = 0;
	QWORD IgnoreMask = 0;
	WORD LabelTableOffset = 0;
	DWORD StateFlags = 0;
	// Read only up to version 61.
	DWORD OldClassFlags = 0;
	DWORD ClassFlags = 0;
	FPackageGuid Guid;
	TArray<FDependencyRecord> Dependencies;
	TArray<FName> PackageImports;
	// Read only from version 62.
	FObjectRef Within;
	FName ConfigName;
};

FArchive& operator<<(FArchive& Ar, FStateFrameRecord& Frame);
FArchive& operator<<(FArchive& Ar, FStructHeaderRecord& Header);
FArchive& operator<<(FArchive& Ar, FClassHeaderRecord& Header);
// Reads a lazy byte array's count (and from version 63 the skip position
// before it) and seeks past its bytes. The bytes must lie inside the file
// and the skip position must agree with the count; else it throws.
FArchive& operator<<(FArchive& Ar, FLazyArrayRecord& Array);

FArchive& operator<<(FArchive& Ar, FEmbeddedFileRecord& File);

// Reads an object's property list from the archive's position up to its
// None tag, leaving the archive at the native data that follows.
void appReadTaggedProperties(FArchive& Ar, FTaggedProperties& Props);
// Seeks to the export's data and reads its property list (after the script
// state frame where there is one), leaving the linker at its native data.
void appReadObjectProperties(class FLinkerLoad& Linker, const FExportRecord& Export, FTaggedProperties& Props);

// Walks script expressions until the running position reaches Size; returns
// the position reached, which a well-formed script leaves at Size.
INT appWalkScript(FArchive& Ar, INT Size);

// Seeks past the value of Tag that starts at ValueStart. A negative size is
// refused: it would send the reading back over the same tags forever.
void appSkipPropertyValue(FArchive& Ar, const FPropertyTagRecord& Tag, INT ValueStart);
