// The process-wide name table and the text hash behind it.
#include <cstddef>
#include <cstring>
#include <string>
#include "UnName.h"
#include "UnCheck.h"
#include "UnString.h"
#include "FOutputDeviceAnsiError.h"
#include "FOutputDeviceRedirector.h"

TArray<FNameTableEntry*> FName::Entries;
INT* FName::HashBuckets = nullptr;
INT FName::HashBucketCount = 0;
BOOL FName::Initialized = 0;

DWORD GCrc32Table[256];

namespace
{
	struct FHardcodedName
	{
		INT Index;
		const TCHAR* Text;
		DWORD Flags;
	};

	// Registration order matters only for the chains' order; the indices are fixed.
	const FHardcodedName GHardcodedNames[] =
	{
#define NAME(Index, Text, Flags) { Index, TEXT(#Text), Flags },
#include "UnNames.inc"
#undef NAME
	};

	// Equal ignoring the case of ASCII letters only.
	bool NamesEqual(const TCHAR* A, const TCHAR* B)
	{
		for (; appToLower(*A) == appToLower(*B); A++, B++)
			if (*A == 0)
				return true;
		return false;
	}

	INT& BucketOf(const TCHAR* Text)
	{
		return FName::HashBuckets[appStrHashNoCase(Text) & (FName::HashBucketCount - 1)];
	}

	void LinkIntoBucket(FNameTableEntry* Entry)
	{
		INT& Bucket = BucketOf(Entry->Text);
		Entry->HashNext = Bucket;
		Bucket = Entry->Index;
	}

	// The next entry of a chain, null at its end.
	FNameTableEntry* NextInBucket(const FNameTableEntry* Entry)
	{
		return Entry->HashNext == -1 ? nullptr : FName::Entries(Entry->HashNext);
	}

	void CheckDuplicateTexts()
	{
		for (INT i = 0; i < FName::HashBucketCount; i++)
		{
			if (FName::HashBuckets[i] == -1)
				continue;
			for (FNameTableEntry* A = FName::Entries(FName::HashBuckets[i]); A; A = NextInBucket(A))
				for (FNameTableEntry* B = NextInBucket(A); B; B = NextInBucket(B))
					if (NamesEqual(A->Text, B->Text))
						appErrorf(TEXT("Name '%s' was duplicated"), A->Text);
		}
	}
}

void appInitCrc32Table()
{
	for (DWORD i = 0; i < 256; i++)
	{
		DWORD C = i << 24;
		for (INT Bit = 0; Bit < 8; Bit++)
			C = (C & 0x80000000) ? (C << 1) ^ 0x04C11DB7 : C << 1;
		GCrc32Table[i] = C;
	}
}

// Not a standard CRC: the MSB-first table is indexed and shifted in the
// LSB-first manner, and there is no final inversion. The values are fixed;
// do not "correct" it.
DWORD appStrHashNoCase(const TCHAR* Text)
{
	DWORD Hash = 0;
	for (; *Text; Text++)
	{
		const TCHAR C = appToUpper(*Text);
		const BYTE Bytes[2] = { (BYTE)(C & 0xFF), (BYTE)(C >> 8) };
		for (BYTE B : Bytes)
			Hash = (Hash >> 8) ^ GCrc32Table[(Hash ^ B) & 0xFF];
	}
	return Hash;
}

namespace
{
	// The entries live in large blocks from GMalloc, freed together at
	// shut-down: no entry is ever freed alone, and a block of its own would
	// cost each name more than its text (the table holds every name of every
	// package read). A block begins with a link to the one opened before it.
	enum { NAME_BLOCK_SIZE = 65536 };
	struct FNameBlock
	{
		FNameBlock* Previous;
	};
	const size_t NameAlign = alignof(FNameTableEntry);
	const size_t NameBlockHeader = (sizeof(FNameBlock) + NameAlign - 1) & ~(NameAlign - 1);
	FNameBlock* GNameBlocks = nullptr; // the open block first
	size_t GNameBlockUsed = NAME_BLOCK_SIZE; // full: the next entry opens a block

	void* AllocateNameMemory(size_t Size)
	{
		Size = (Size + NameAlign - 1) & ~(NameAlign - 1);
		if (NameBlockHeader + Size > NAME_BLOCK_SIZE)
		{
			// A very long text gets a block of its own behind the open one.
			FNameBlock* Block = (FNameBlock*)GMalloc->Malloc((DWORD)(NameBlockHeader + Size));
			if (GNameBlocks)
			{
				Block->Previous = GNameBlocks->Previous;
				GNameBlocks->Previous = Block;
			}
			else
			{
				Block->Previous = nullptr;
				GNameBlocks = Block;
				GNameBlockUsed = NAME_BLOCK_SIZE;
			}
			return (char*)Block + NameBlockHeader;
		}
		if (GNameBlockUsed + Size > NAME_BLOCK_SIZE)
		{
			FNameBlock* Block = (FNameBlock*)GMalloc->Malloc(NAME_BLOCK_SIZE);
			Block->Previous = GNameBlocks;
			GNameBlocks = Block;
			GNameBlockUsed = NameBlockHeader;
		}
		void* Result = (char*)GNameBlocks + GNameBlockUsed;
		GNameBlockUsed += Size;
		return Result;
	}

	void FreeNameMemory()
	{
		while (GNameBlocks)
		{
			FNameBlock* Previous = GNameBlocks->Previous;
			GMalloc->Free(GNameBlocks);
			GNameBlocks = Previous;
		}
		GNameBlockUsed = NAME_BLOCK_SIZE;
	}
}

FNameTableEntry* FNameTableEntry::Allocate(INT Index, DWORD Flags, const TCHAR* Text)
{
	const size_t Length = std::char_traits<TCHAR>::length(Text);
	const size_t Size = offsetof(FNameTableEntry, Text) + (Length + 1) * sizeof(TCHAR);
	FNameTableEntry* Entry = (FNameTableEntry*)AllocateNameMemory(Size);
	Entry->Index = Index;
	Entry->Flags = Flags;
	Entry->HashNext = -1;
	std::memcpy(Entry->Text, Text, (Length + 1) * sizeof(TCHAR));
	return Entry;
}

FName::FName(const TCHAR* Name)
{
	checkAt(Name, CHECK_NameText);
	if (!Initialized)
		appErrorf(TEXT("FName constructed before FName::StaticInit"));
	Index = HN_None;
	if (*Name == 0)
		return;
	INT& Bucket = BucketOf(Name);
	for (INT i = Bucket; i != -1; i = Entries(i)->HashNext)
	{
		if (NamesEqual(Entries(i)->Text, Name))
		{
			Index = i;
			return;
		}
	}
	FNameTableEntry* Entry = FNameTableEntry::Allocate(Entries.Num(), 0, Name);
	Entry->HashNext = Bucket;
	Bucket = Entry->Index;
	Index = Entries.Append(Entry);
	// Chains stay about one entry long however many names packages bring.
	if (Entries.Num() > HashBucketCount)
		GrowBuckets();
}

void FName::AllocateBuckets(INT Count)
{
	HashBuckets = (INT*)GMalloc->Malloc((DWORD)(Count * sizeof(INT)));
	HashBucketCount = Count;
	for (INT i = 0; i < Count; i++)
		HashBuckets[i] = -1;
}

// Relinks every entry into twice the buckets. Indices and entries stay where
// they are; only the chains change, and a lookup finds the same entry.
void FName::GrowBuckets()
{
	INT* Old = HashBuckets;
	AllocateBuckets(HashBucketCount * 2);
	GMalloc->Free(Old);
	for (INT i = 0; i < Entries.Num(); i++)
		if (Entries(i))
			LinkIntoBucket(Entries(i));
}

const TCHAR* FName::GetText() const
{
	return Entries(Index)->Text;
}

FNameTableEntry* FName::GetEntry(INT Index)
{
	return Index >= 0 && Index < Entries.Num() ? Entries(Index) : nullptr;
}

void FName::Hardcode(FNameTableEntry* Entry)
{
	LinkIntoBucket(Entry);
	while (Entries.Num() <= Entry->Index)
		Entries.Append(nullptr);
	if (Entries(Entry->Index))
		appErrorf(TEXT("Hardcoded name %i was duplicated"), Entry->Index);
	Entries(Entry->Index) = Entry;
}

void FName::StaticInit()
{
	checkAt(Initialized==0, CHECK_NameTableStart);
	Initialized = 1;
	AllocateBuckets(NAME_HASH_BUCKETS);
	for (const FHardcodedName& Name : GHardcodedNames)
		Hardcode(FNameTableEntry::Allocate(Name.Index, Name.Flags, Name.Text));
	CheckDuplicateTexts();
	GLog->Logf(HN_Init, TEXT("Name subsystem initialized"));
}

void FName::StaticShutdown()
{
	checkAt(Initialized, CHECK_NameTableShutdown);
	Entries.Clear();
	FreeNameMemory();
	// No chain may outlive the entries it points into.
	GMalloc->Free(HashBuckets);
	HashBuckets = nullptr;
	HashBucketCount = 0;
	Initialized = 0;
	// Logged only now: the device must not look the event up in a freed table.
	GLog->Logf(HN_Exit, TEXT("Name subsystem shut down"));
}
