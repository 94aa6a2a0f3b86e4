// Readers of the pieces of object data named in UnObjectData.h.
#include "UnObjectData.h"
#include "ScriptSerializer.h"

namespace
{
enum { VER_OLD_CLASS_FLAGS_LAST = 61, VER_CLASS_WITHIN = 62 };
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
	while (iCode < Size)
		ScriptSerializer(iCode, Ar);
	return iCode;
}

void appSkipPropertyValue(FArchive& Ar, const FPropertyTagRecord& Tag, INT ValueStart)
{
	if (Tag.Size < 0)
		appThrowFormatted(TEXT("Bad property size %i"), Tag.Size);
	const SQWORD End = (SQWORD)ValueStart + Tag.Size;
	Ar.Seek(End > MAXINT ? MAXINT : (INT)End);
}
