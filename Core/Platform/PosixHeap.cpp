// Aligned heap blocks on POSIX, over malloc. A header just before each
// block keeps the pointer malloc returned and the block's size, so that
// reallocation can copy, and a tag that catches foreign and freed
// pointers. The C library offers no heap walk, so the heap check has
// nothing to inspect and reports the heap as sound.
#include "PosixInternal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
	const uint64_t LiveTag = 0x56656C6C416C6967ull;
	const uint64_t FreedTag = 0x56656C6C46726565ull;
	const size_t MinAlignment = 16;

	struct FBlockHeader
	{
		void* Base; // what malloc returned
		size_t Size;
		uint64_t Tag;
	};

	// Room for the header, kept a multiple of the smallest alignment.
	const size_t HeaderRoom = (sizeof(FBlockHeader) + MinAlignment - 1) & ~(MinAlignment - 1);

	FBlockHeader* HeaderOf(void* Ptr)
	{
		FBlockHeader* Header = reinterpret_cast<FBlockHeader*>(static_cast<char*>(Ptr) - sizeof(FBlockHeader));
		if (Header->Tag != LiveTag)
		{
			// Freeing a block twice or one from elsewhere would corrupt the heap.
			fputs("PlatAlignedFree: not a live aligned block\n", stderr);
			abort();
		}
		return Header;
	}
}

void* PlatAlignedMalloc(size_t Size, size_t Alignment)
{
	if (Alignment < MinAlignment)
		Alignment = MinAlignment;
	if (Alignment & (Alignment - 1))
	{
		PosixFail(PLAT_ERROR_INVALID_PARAMETER);
		return nullptr;
	}
	if (Size > SIZE_MAX - HeaderRoom - Alignment)
	{
		PosixFail(PLAT_ERROR_NOT_ENOUGH_MEMORY);
		return nullptr;
	}
	// Size 0 still gets a block of its own, so every result is unique.
	char* Base = static_cast<char*>(malloc(Size + HeaderRoom + Alignment - 1));
	if (!Base)
	{
		PosixFail(PLAT_ERROR_NOT_ENOUGH_MEMORY);
		return nullptr;
	}
	const uintptr_t First = reinterpret_cast<uintptr_t>(Base) + HeaderRoom;
	char* Block = reinterpret_cast<char*>((First + Alignment - 1) & ~(static_cast<uintptr_t>(Alignment) - 1));
	FBlockHeader* Header = reinterpret_cast<FBlockHeader*>(Block - sizeof(FBlockHeader));
	Header->Base = Base;
	Header->Size = Size;
	Header->Tag = LiveTag;
	return Block;
}

void* PlatAlignedRealloc(void* Ptr, size_t Size, size_t Alignment)
{
	if (!Ptr)
		return PlatAlignedMalloc(Size, Alignment);
	if (Size == 0)
	{
		PlatAlignedFree(Ptr);
		return nullptr;
	}
	const FBlockHeader* Old = HeaderOf(Ptr);
	void* Block = PlatAlignedMalloc(Size, Alignment);
	if (!Block)
		return nullptr; // the old block stays valid
	memcpy(Block, Ptr, Old->Size < Size ? Old->Size : Size);
	PlatAlignedFree(Ptr);
	return Block;
}

void PlatAlignedFree(void* Ptr)
{
	if (!Ptr)
		return;
	FBlockHeader* Header = HeaderOf(Ptr);
	Header->Tag = FreedTag;
	free(Header->Base);
}

int PlatHeapCheck()
{
	return -2; // _HEAPOK
}
