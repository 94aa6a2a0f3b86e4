// The allocator of the running system: 16-byte aligned blocks from the
// run-time library's heap.
// Despite the "Ansi" in its name, the code is portable and serves every platform.
#pragma once

#include "FMalloc.h"
#include "UnCheck.h"
#include "Platform.h"

enum { MALLOC_ALIGNMENT = 16 };

// Heap check results of the run-time library.
enum
{
	HEAP_CHECK_OK = -2,
	HEAP_CHECK_EMPTY = -1,
	HEAP_CHECK_BADBEGIN = -3,
	HEAP_CHECK_BADNODE = -4,
	HEAP_CHECK_BADPTR = -6,
};

void appLogAllocationCheckingDisabled();

class FMallocAnsi : public FMalloc
{
public:
	void* Malloc(DWORD Size) override
	{
		void* Ptr = PlatAlignedMalloc(Size, MALLOC_ALIGNMENT);
		checkAt(Ptr, CHECK_MallocResult);
		return Ptr;
	}
	void* Realloc(void* Ptr, DWORD NewSize) override
	{
		// A first block is checked as Malloc checks it: every container
		// takes its first storage here.
		if (!Ptr)
			return Malloc(NewSize);
		if (NewSize == 0)
		{
			PlatAlignedFree(Ptr);
			return nullptr;
		}
		// The containers rely on growth succeeding: a heap that cannot grow
		// the block fails the same check as Malloc instead of handing back null.
		void* Result = PlatAlignedRealloc(Ptr, NewSize, MALLOC_ALIGNMENT);
		checkTextAt(Result, TEXT("Ptr"), CHECK_MallocResult);
		return Result;
	}
	void Free(void* Ptr) override
	{
		if (Ptr)
			PlatAlignedFree(Ptr);
	}
	void* PhysicalAlloc(DWORD, DWORD) override { return nullptr; }
	void PhysicalFree(void*) override {}
	void DumpAllocs() override { appLogAllocationCheckingDisabled(); }
	void HeapCheck() override
	{
		const INT Result = PlatHeapCheck();
		checkTextAt(Result != HEAP_CHECK_BADBEGIN, TEXT("Result!=_HEAPBADBEGIN"), CHECK_HeapBadBegin);
		checkTextAt(Result != HEAP_CHECK_BADNODE, TEXT("Result!=_HEAPBADNODE"), CHECK_HeapBadNode);
		checkTextAt(Result != HEAP_CHECK_BADPTR, TEXT("Result!=_HEAPBADPTR"), CHECK_HeapBadPtr);
		checkTextAt(Result != HEAP_CHECK_EMPTY, TEXT("Result!=_HEAPEMPTY"), CHECK_HeapEmpty);
		checkTextAt(Result == HEAP_CHECK_OK, TEXT("Result==_HEAPOK"), CHECK_HeapOk);
	}
	void Init(INT) override {}
	void Exit() override {}
	void DumpMemoryImage() override {}
	void GetAllocationInfo(INT& A, INT& B) override { A = 0; B = 0; }
};

extern FMallocAnsi GMallocAnsi;
