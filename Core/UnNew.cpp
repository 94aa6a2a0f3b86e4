// The global new and delete of the tool: every object comes from GMalloc.
//
// The C++ run-time may call new before main (stream and locale set-up,
// exit registrations), while GMalloc is still the stand-by allocator that
// treats every use as a fatal error. Such requests are served from the
// run-time heap instead. They need no mark: the allocator that start-up
// installs, FMallocAnsi, hands out blocks of that same heap with the same
// alignment, so it frees them correctly later on. Misuse of the stand-by
// allocator is still reported for the framework's own appMalloc.
#include <new>

#include "FMallocAnsi.h"
#include "FMallocError.h"
#include "Platform.h"

namespace
{
bool IsStarted()
{
	return GMalloc != &GMallocError;
}

void* Allocate(std::size_t Size)
{
	if (Size == 0)
		Size = 1;
	// GMalloc takes 32-bit sizes; a larger request must not wrap.
	if (Size > 0xFFFFFFFFu)
		throw std::bad_alloc();
	if (IsStarted())
		return GMalloc->Malloc((DWORD)Size);
	void* Ptr = PlatAlignedMalloc(Size, MALLOC_ALIGNMENT);
	if (!Ptr)
		throw std::bad_alloc();
	return Ptr;
}

void Release(void* Ptr)
{
	if (!Ptr)
		return;
	if (IsStarted())
		GMalloc->Free(Ptr);
	else
		PlatAlignedFree(Ptr);
}

// Alignments beyond the allocator's own: the block is over-allocated and
// the address of the underlying block is kept just before the result.
void* AllocateAligned(std::size_t Size, std::align_val_t Alignment)
{
	const std::size_t Align = (std::size_t)Alignment;
	if (Align <= MALLOC_ALIGNMENT)
		return Allocate(Size);
	if (Size > ~(std::size_t)0 - Align)
		throw std::bad_alloc();
	char* Raw = (char*)Allocate(Size + Align);
	char* Aligned = (char*)(((std::uintptr_t)Raw + Align) & ~(std::uintptr_t)(Align - 1));
	((void**)Aligned)[-1] = Raw;
	return Aligned;
}

void ReleaseAligned(void* Ptr, std::align_val_t Alignment)
{
	if (!Ptr)
		return;
	if ((std::size_t)Alignment <= MALLOC_ALIGNMENT)
		Release(Ptr);
	else
		Release(((void**)Ptr)[-1]);
}

template <typename F>
void* NoThrow(F&& Body) noexcept
{
	try
	{
		return Body();
	}
	catch (...)
	{
		return nullptr;
	}
}
} // namespace

void* operator new(std::size_t Size) { return Allocate(Size); }
void* operator new[](std::size_t Size) { return Allocate(Size); }
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept { return NoThrow([&] { return Allocate(Size); }); }
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept { return NoThrow([&] { return Allocate(Size); }); }
void* operator new(std::size_t Size, std::align_val_t Alignment) { return AllocateAligned(Size, Alignment); }
void* operator new[](std::size_t Size, std::align_val_t Alignment) { return AllocateAligned(Size, Alignment); }
void* operator new(std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept
{
	return NoThrow([&] { return AllocateAligned(Size, Alignment); });
}
void* operator new[](std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept
{
	return NoThrow([&] { return AllocateAligned(Size, Alignment); });
}

void operator delete(void* Ptr) noexcept { Release(Ptr); }
void operator delete[](void* Ptr) noexcept { Release(Ptr); }
void operator delete(void* Ptr, const std::nothrow_t&) noexcept { Release(Ptr); }
void operator delete[](void* Ptr, const std::nothrow_t&) noexcept { Release(Ptr); }
void operator delete(void* Ptr, std::size_t) noexcept { Release(Ptr); }
void operator delete[](void* Ptr, std::size_t) noexcept { Release(Ptr); }
void operator delete(void* Ptr, std::align_val_t Alignment) noexcept { ReleaseAligned(Ptr, Alignment); }
void operator delete[](void* Ptr, std::align_val_t Alignment) noexcept { ReleaseAligned(Ptr, Alignment); }
void operator delete(void* Ptr, std::align_val_t Alignment, const std::nothrow_t&) noexcept { ReleaseAligned(Ptr, Alignment); }
void operator delete[](void* Ptr, std::align_val_t Alignment, const std::nothrow_t&) noexcept { ReleaseAligned(Ptr, Alignment); }
void operator delete(void* Ptr, std::size_t, std::align_val_t Alignment) noexcept { ReleaseAligned(Ptr, Alignment); }
void operator delete[](void* Ptr, std::size_t, std::align_val_t Alignment) noexcept { ReleaseAligned(Ptr, Alignment); }
