// The process-wide name table: case-insensitive identifiers held once and
// carried everywhere as a 32-bit index.
#pragma once

#include "TArray.h"

enum EHardcodedName
{
#define NAME(Index, Text, Flags) HN_##Text = Index,
#include "UnNames.inc"
#undef NAME
};

// The bucket count at start-up; the table doubles it as names are added.
enum { NAME_HASH_BUCKETS = 4096 };

struct FNameTableEntry
{
	INT Index;
	DWORD Flags;
	// The index of the next entry in the same bucket, -1 at the end: half
	// a pointer, in a table that holds every name of every package read.
	INT HashNext;
	TCHAR Text[1]; // sized to the text and its NUL

	static FNameTableEntry* Allocate(INT Index, DWORD Flags, const TCHAR* Text);
};

class FName
{
public:
	FName() : Index(HN_None) {}
	FName(EHardcodedName Name) : Index(Name) {}
	// Find or add.
	explicit FName(const TCHAR* Text);

	INT GetIndex() const { return Index; }
	const TCHAR* GetText() const;
	bool operator==(const FName& Other) const { return Index == Other.Index; }
	bool operator!=(const FName& Other) const { return Index != Other.Index; }
	bool operator==(EHardcodedName Other) const { return Index == (INT)Other; }
	bool operator!=(EHardcodedName Other) const { return Index != (INT)Other; }

	static void StaticInit();
	static void StaticShutdown();
	static FNameTableEntry* GetEntry(INT Index);

	static TArray<FNameTableEntry*> Entries;
	// HashBucketCount heads (a power of two): the index of a bucket's first
	// entry, -1 when it is empty; null outside StaticInit..StaticShutdown.
	static INT* HashBuckets;
	static INT HashBucketCount;
	static BOOL Initialized;

private:
	INT Index;

	static void Hardcode(FNameTableEntry* Entry);
	static void AllocateBuckets(INT Count);
	static void GrowBuckets();
};

// The case-insensitive text hash of the name table and string-keyed maps.
DWORD appStrHashNoCase(const TCHAR* Text);

extern DWORD GCrc32Table[256];
void appInitCrc32Table();
