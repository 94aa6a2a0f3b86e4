// Aligned heap blocks on POSIX: malloc's own blocks, which every POSIX
// system aligns for any fundamental type (16 bytes on 64-bit systems), and
// posix_memalign's for larger alignments; free releases both. No header of
// our own is added: a scan holds several small blocks per cache file. The
// C library offers no heap walk, so the heap check has nothing to inspect
// and reports the heap as sound.
#include "PosixInternal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
	const size_t MinAlignment = 16;

	bool IsNatural(size_t Alignment)
	{
		return Alignment <= alignof(std::max_align_t);
	}

	bool IsAligned(const void* Ptr, size_t Alignment)
	{
		return (reinterpret_cast<uintptr_t>(Ptr) & (Alignment - 1)) == 0;
	}

	// No object may be larger than half the address space; such a request
	// fails here rather than in the run-time library, which may abort on it.
	bool IsPossibleSize(size_t Size)
	{
		return Size <= (size_t)PTRDIFF_MAX;
	}

	// Alignment raised to the smallest one given out; 0 when it is no power of two.
	size_t CheckedAlignment(size_t Alignment)
	{
		if (Alignment < MinAlignment)
			Alignment = MinAlignment;
		return (Alignment & (Alignment - 1)) ? 0 : Alignment;
	}

	void* Fail(int Error)
	{
		PosixFail(Error);
		return nullptr;
	}
}

void* PlatAlignedMalloc(size_t Size, size_t Alignment)
{
	Alignment = CheckedAlignment(Alignment);
	if (!Alignment)
		return Fail(PLAT_ERROR_INVALID_PARAMETER);
	if (!IsPossibleSize(Size))
		return Fail(PLAT_ERROR_NOT_ENOUGH_MEMORY);
	// Size 0 still gets a block of its own, so every result is unique.
	if (Size == 0)
		Size = 1;
	void* Block = nullptr;
	if (IsNatural(Alignment))
		Block = malloc(Size);
	else if (posix_memalign(&Block, Alignment, Size) != 0)
		Block = nullptr;
	return Block ? Block : Fail(PLAT_ERROR_NOT_ENOUGH_MEMORY);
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
	Alignment = CheckedAlignment(Alignment);
	if (!Alignment)
		return Fail(PLAT_ERROR_INVALID_PARAMETER);
	if (!IsPossibleSize(Size))
		return Fail(PLAT_ERROR_NOT_ENOUGH_MEMORY); // the old block stays valid
	if (IsNatural(Alignment))
	{
		void* Grown = realloc(Ptr, Size);
		return Grown ? Grown : Fail(PLAT_ERROR_NOT_ENOUGH_MEMORY); // the old block stays valid
	}
	// realloc keeps only malloc's own alignment, and the old size is not
	// known: the aligned block is taken first, so that a failure at any
	// step leaves the old block as it was.
	void* Block = PlatAlignedMalloc(Size, Alignment);
	if (!Block)
		return nullptr;
	void* Grown = realloc(Ptr, Size);
	if (!Grown)
	{
		free(Block);
		return Fail(PLAT_ERROR_NOT_ENOUGH_MEMORY);
	}
	if (IsAligned(Grown, Alignment))
	{
		free(Block);
		return Grown;
	}
	memcpy(Block, Grown, Size);
	free(Grown);
	return Block;
}

void PlatAlignedFree(void* Ptr)
{
	free(Ptr);
}

int PlatHeapCheck()
{
	return -2; // _HEAPOK
}
