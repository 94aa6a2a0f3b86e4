// The stand-by allocator: every use before start-up is a fatal error.
#pragma once

#include "FMalloc.h"

// Overrides the whole allocator interface without state of its own, beside a private helper that
// takes a name.
class FMallocError : public FMalloc
{
public:
	void* Malloc(DWORD Size) override;
	void* Realloc(void* Ptr, DWORD NewSize) override;
	void Free(void* Ptr) override;
	void* PhysicalAlloc(DWORD Size, DWORD Extra) override;
	void PhysicalFree(void* Ptr) override;
	void DumpAllocs() override;
	void HeapCheck() override;
	void Init(INT Flag) override;
	void Exit() override;
	void DumpMemoryImage() override;
	void GetAllocationInfo(INT& A, INT& B) override;

private:
	// Being noreturn, it lets an override with a result end in this call without a return.
	[[noreturn]] static void Called(const TCHAR* Name);
};

extern FMallocError GMallocError;
