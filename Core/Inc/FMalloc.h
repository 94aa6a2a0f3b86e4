// The allocator interface and the framework's allocation functions.
#pragma once

#include "CoreTypes.h"

// Declares the replaceable heap interface behind GMalloc, so that one allocator can stand in for
// another.
class FMalloc
{
public:
	virtual void* Malloc(DWORD Size) = 0;
	// In FMallocAnsi a null Ptr allocates, and NewSize 0 frees a non-null Ptr and returns null, no
	// failure.
	virtual void* Realloc(void* Ptr, DWORD NewSize) = 0;
	virtual void Free(void* Ptr) = 0;
	virtual void* PhysicalAlloc(DWORD Size, DWORD Extra) = 0;
	virtual void PhysicalFree(void* Ptr) = 0;
	virtual void DumpAllocs() = 0;
	virtual void HeapCheck() = 0;
	virtual void Init(INT Flag) = 0;
	virtual void Exit() = 0;
	virtual void DumpMemoryImage() = 0;
	virtual void GetAllocationInfo(INT& A, INT& B) = 0;
};

extern FMalloc* GMalloc;

void* appMalloc(DWORD Size);
void* appRealloc(void* Ptr, DWORD NewSize);
void appFree(void* Ptr);
