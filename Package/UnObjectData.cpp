// Readers of the pieces of object data named in UnObjectData.h.
#include "UnObjectData.h"
#include "ScriptSerializer.h"
#include "FLinkerLoad.h"

namespace
{
// Up to version 61 a class carries OldClassFlags but no Within or ConfigName; from 62 it is the
// other way round.
enum { VER_OLD_CLASS_FLAGS_LAST = 61, VER_CLASS_WITHIN = 62, VER_LAZY_SKIP_POSITION = 63 };
enum { PROPERTY_BYTE = 1, PROPERTY_INT = 2, PROPERTY_BOOL = 3, PROPERTY_OBJECT = 5, PROPERTY_STRING = 13 };
// For other types the tag reader takes this same bit of Info as the array flag, so a bool tag
// carries no array index.
enum { PROPERTY_BOOL_VALUE = 0x80 };

// Reads the value of Tag that the property readers keep; false for a type
// they skip.
bool ReadKeptValue(FArchive& Ar, const FPropertyTagRecord& Tag, FTaggedProperties& Props)
{
	INT Number = 0;
	switch (Tag.Type)
	{
	case PROPERTY_BYTE:
	{
		BYTE Value = 0;
		Ar << Value;
		Number = Value;
		break;
	}
	case PROPERTY_INT:
		Ar << Number;
		break;
	case PROPERTY_BOOL:
		Number = (Tag.Info & PROPERTY_BOOL_VALUE) ? 1 : 0;
		break;
	case PROPERTY_OBJECT:
		Number = appReadCompactIndex(Ar);
		break;
	case PROPERTY_STRING:
	{
		FString Value;
		Ar << Value;
		// Text goes to its own map, so this case returns before the numeric store below.
		Props.Strings.Assign(Tag.Name, Value);
		return true;
	}
	default:
		return false;
	}
	Props.Numbers.Assign(Tag.Name, Number);
	return true;
}
}

INT FTaggedProperties::Number(FName Name, INT Default) const
{
	const INT* Found = Numbers.Find(Name);
	return Found ? *Found : Default;
}

const FString* FTaggedProperties::String(FName Name) const
{
	return Strings.Find(Name);
}

FArchive& operator<<(FArchive& Ar, FStateFrameRecord& Frame)
{
	Ar << Frame.Node << Frame.StateNode << Frame.ProbeMask << Frame.LatentAction;
	if (!Frame.Node.IsNull())
		Frame.Offset = appReadCompactIndex(Ar);
	return Ar;
}

FArchive& operator<<(FArchive& Ar, FStructHeaderRecord& Header)
{
	Ar << Header.SuperField << Header.Next << Header.ScriptText << Header.Children;
	return Ar << Header.FriendlyName << Header.Line << Header.TextPos << Header.ScriptSize;
}

FArchive& operator<<(FArchive& Ar, FClassHeaderRecord& Header)
{
	Ar << Header.ProbeMask << Header.IgnoreMask << Header.LabelTableOffset << Header.StateFlags;
	if (Ar.Version <= VER_OLD_CLASS_FLAGS_LAST)
		Ar << Header.OldClassFlags;
	Ar << Header.ClassFlags << Header.Guid;
	Ar << Header.Dependencies << Header.PackageImports;
	if (Ar.Version >= VER_CLASS_WITHIN)
		Ar << Header.Within << Header.ConfigName;
	return Ar;
}

INT appWalkScript(FArchive& Ar, INT Size)
{
	INT iCode = 0;
	// Counts loaded size, not file bytes: an object token adds 1 + 4 = 5 however short its index
	// is in the file. Expressions are read whole, so the last one can carry iCode past Size.
	while (iCode < Size)
		ScriptSerializer(iCode, Ar);
	return iCode;
}

void appSkipPropertyValue(FArchive& Ar, const FPropertyTagRecord& Tag, INT ValueStart)
{
	if (Tag.Size < 0)
		appThrowFormatted(TEXT("Bad property size %i"), Tag.Size);
	// Summed in 64 bits because a large Size from the file could overflow INT.
	const SQWORD End = (SQWORD)ValueStart + Tag.Size;
	Ar.Seek(End > MAXINT ? MAXINT : (INT)End);
}

FArchive& operator<<(FArchive& Ar, FLazyArrayRecord& Array)
{
	INT SkipPos = -1;
	if (Ar.Version >= VER_LAZY_SKIP_POSITION)
		Ar << SkipPos;
	Array.Count = appReadCompactIndex(Ar);
	// Taken after the count, since the bytes start right there. With Offset 105 and Count 10, End
	// is 115, and a stored skip position must be 115 too.
	Array.Offset = Ar.Tell();
	const SQWORD End = (SQWORD)Array.Offset + Array.Count;
	if (Array.Count < 0 || End > Ar.TotalSize())
		appThrowFormatted(TEXT("Bad byte array size %i/%i"), Array.Count, Ar.TotalSize() - Array.Offset);
	// Below version 63 SkipPos is still -1, so there is nothing to compare.
	if (SkipPos != -1 && SkipPos != End)
		appThrowFormatted(TEXT("Bad byte array end %i/%lli"), SkipPos, End);
	Ar.Seek((INT)End);
	return Ar;
}

void appReadTaggedProperties(FArchive& Ar, FTaggedProperties& Props)
{
	for (;;)
	{
		FPropertyTagRecord Tag;
		Ar << Tag;
		if (Tag.Name == HN_None)
			return;
		const INT ValueStart = Ar.Tell();
		// Later array elements fail the first test, so they cannot overwrite element 0 under the
		// same name.
		if (Tag.ArrayIndex == 0 && ReadKeptValue(Ar, Tag, Props))
		{
			// A bool's value is in its tag; every other kept value must
			// fit the size its tag declares.
			if (Tag.Type != PROPERTY_BOOL && Ar.Tell() - ValueStart > Tag.Size)
				appThrowFormatted(TEXT("Bad property size %i/%i"), Tag.Size, Ar.Tell() - ValueStart);
		}
		// Seeking from ValueStart finds the next tag however much was read: a byte property of
		// Size 4 reads 1 byte and still moves on 4.
		appSkipPropertyValue(Ar, Tag, ValueStart);
	}
}

FArchive& operator<<(FArchive& Ar, FEmbeddedFileRecord& File)
{
	return Ar << File.Type << File.Bytes;
}

void appReadObjectProperties(FLinkerLoad& Linker, const FExportRecord& Export, FTaggedProperties& Props)
{
	// This also consumes any state frame, whose bytes would otherwise be read as property tags.
	Linker.SeekToObjectData(Export);
	appReadTaggedProperties(Linker, Props);
}
