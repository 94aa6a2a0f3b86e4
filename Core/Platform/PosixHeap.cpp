// Aligned heap blocks on POSIX, over malloc. A 16-byte header just before
// each block keeps the block's size, its distance from what malloc returned
// and a tag that catches foreign and freed pointers. For the alignments
// malloc gives anyway (all the framework asks for) the block follows the
// header directly and grows with realloc; a scan holds several small
// blocks per cache file, so the header is kept as small as it can be.
// The C library offers no heap walk, so the heap check has nothing to
// inspect and reports the heap as sound.
#include "PosixInternal.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
	const uint32_t LiveTag = 0x56416C67u;
	const uint32_t FreedTag = 0x56467265u;
	const size_t MinAlignment = 16;

	struct FBlockHeader
	{
		size_t Size;
		uint32_t Offset; // from what malloc returned to the block
		uint32_t Tag;
	};
	const size_t HeaderRoom = 16;
	static_assert(sizeof(FBlockHeader) == HeaderRoom, "the header fills its room");

	// Whether malloc's own alignment already suits blocks right after the header.
	bool IsNatural(size_t Alignment)
	{
		return Alignment <= alignof(std::max_align_t) && HeaderRoom % Alignment == 0;
	}

	FBlockHeader* HeaderOf(void* Ptr)
	{
		FBlockHeader* Header = reinterpret_cast<FBlockHeader*>(static_cast<char*>(Ptr) - HeaderRoom);
		if (Header->Tag != LiveTag)
		{
			// Freeing a block twice or one from elsewhere would corrupt the heap.
			fputs("PlatAlignedFree: not a live aligned block\n", stderr);
			abort();
		}
		return Header;
	}

	char* BaseOf(FBlockHeader* Header)
	{
		return reinterpret_cast<char*>(Header) + HeaderRoom - Header->Offset;
	}

	void* Finish(char* Base, char* Block, size_t Size)
	{
		FBlockHeader* Header = reinterpret_cast<FBlockHeader*>(Block - HeaderRoom);
		Header->Size = Size;
		Header->Offset = static_cast<uint32_t>(Block - Base);
		Header->Tag = LiveTag;
		return Block;
	}

	// Fails the request when it leaves no room for the header and alignment.
	bool FitsWithHeader(size_t Size, size_t Alignment)
	{
		if (Size > SIZE_MAX - HeaderRoom - Alignment)
		{
			PosixFail(PLAT_ERROR_NOT_ENOUGH_MEMORY);
			return false;
		}
		return true;
	}
}

void* PlatAlignedMalloc(size_t Size, size_t Alignment)
{
	if (Alignment < MinAlignment)
		Alignment = MinAlignment;
	if ((Alignment & (Alignment - 1)) || Alignment > UINT32_MAX / 2)
	{
		PosixFail(PLAT_ERROR_INVALID_PARAMETER);
		return nullptr;
	}
	if (!FitsWithHeader(Size, Alignment))
		return nullptr;
	// Size 0 still gets a block of its own, so every result is unique.
	const size_t Extra = IsNatural(Alignment) ? 0 : Alignment - 1;
	char* Base = static_cast<char*>(malloc(Size + HeaderRoom + Extra));
	if (!Base)
	{
		PosixFail(PLAT_ERROR_NOT_ENOUGH_MEMORY);
		return nullptr;
	}
	const uintptr_t First = reinterpret_cast<uintptr_t>(Base) + HeaderRoom;
	char* Block = reinterpret_cast<char*>((First + Alignment - 1) & ~(static_cast<uintptr_t>(Alignment) - 1));
	return Finish(Base, Block, Size);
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
	FBlockHeader* Old = HeaderOf(Ptr);
	if (Alignment < MinAlignment)
		Alignment = MinAlignment;
	if (IsNatural(Alignment) && Old->Offset == HeaderRoom)
	{
		if (!FitsWithHeader(Size, Alignment))
			return nullptr;
		char* Base = static_cast<char*>(realloc(BaseOf(Old), Size + HeaderRoom));
		if (!Base)
		{
			PosixFail(PLAT_ERROR_NOT_ENOUGH_MEMORY);
			return nullptr; // the old block stays valid
		}
		return Finish(Base, Base + HeaderRoom, Size);
	}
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
	free(BaseOf(Header));
}

int PlatHeapCheck()
{
	return -2; // _HEAPOK
}
