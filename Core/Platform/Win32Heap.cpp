// Aligned heap blocks and the heap check of the run-time library.
#include "Win32Internal.h"

#include <cerrno>
#include <cstdint>
#include <malloc.h>

namespace
{
	// The run-time's own smallest alignment is that of a pointer; the
	// layer gives every block at least 16, as the POSIX back end does.
	const size_t MinAlignment = 16;
	// Room the run-time adds to a block: the alignment and a pointer.
	const size_t Overhead = 64;

	// Checks the request; false (and the last error set) when it cannot
	// be served. The run-time does not check that the size plus its own
	// room stays in range.
	bool Acceptable(size_t Size, size_t& Alignment)
	{
		if (Alignment < MinAlignment)
			Alignment = MinAlignment;
		if (Alignment & (Alignment - 1))
			return Win32Fail(ERROR_INVALID_PARAMETER);
		if (Size > SIZE_MAX - Alignment - Overhead)
			return Win32Fail(ERROR_NOT_ENOUGH_MEMORY);
		return true;
	}
}

void* PlatAlignedMalloc(size_t Size, size_t Alignment)
{
	if (!Acceptable(Size, Alignment))
		return nullptr;
	void* Block = _aligned_malloc(Size, Alignment);
	if (!Block)
		Win32Fail(ERROR_NOT_ENOUGH_MEMORY);
	return Block;
}

void* PlatAlignedRealloc(void* Ptr, size_t Size, size_t Alignment)
{
	if (!Ptr)
		return PlatAlignedMalloc(Size, Alignment);
	if (Size == 0)
	{
		_aligned_free(Ptr);
		return nullptr;
	}
	if (!Acceptable(Size, Alignment))
		return nullptr; // the old block stays valid
	void* Block = _aligned_realloc(Ptr, Size, Alignment);
	if (!Block)
		Win32Fail(ERROR_NOT_ENOUGH_MEMORY);
	return Block;
}

void PlatAlignedFree(void* Ptr)
{
	_aligned_free(Ptr);
}

int PlatHeapCheck()
{
	return _heapchk();
}
