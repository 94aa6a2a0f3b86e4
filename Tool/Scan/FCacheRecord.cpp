// The record of one cache file (FCacheRecord.h).
#include "FCacheRecord.h"

FCacheRecord::FCacheRecord(const FString* InFolder, const FString& InPath, const FPackageTables& Full)
	: Tables(Full)
	, Folder(InFolder)
	, Path(InPath)
	, Kind(PK_Generic)
	, NameSource(NS_None)
	, bHasIniExtension(0)
{
}
