// The allocators and the core globals.
#include <cstdio>
#include "FMallocError.h"
#include "FMallocAnsi.h"
#include "FOutputDeviceAnsiError.h"
#include "FOutputDeviceRedirector.h"
#include "UnFormat.h"

int32_t GUseWideApi = 0;
BOOL GIsRunning = 0;

FMallocError GMallocError;
FMallocAnsi GMallocAnsi;
FMalloc* GMalloc = &GMallocError;

void* appMalloc(DWORD Size)
{
	return GMalloc->Malloc(Size);
}

void* appRealloc(void* Ptr, DWORD NewSize)
{
	return GMalloc->Realloc(Ptr, NewSize);
}

void appFree(void* Ptr)
{
	GMalloc->Free(Ptr);
}

void appLogAllocationCheckingDisabled()
{
	if (GLog)
		GLog->Serialize(TEXT("Allocation checking disabled"), HN_Exit);
}

// ---------------------------------------------------------------------------
// FMallocError.

void FMallocError::Called(const TCHAR* Name)
{
	// Formatted on the stack: the report throws or ends the process, and
	// no heap is in use yet.
	TCHAR Message[256];
	appFormat(Message, ARRAY_COUNT(Message), TEXT("Called %s before memory init"), Name);
	if (GError)
		GError->Serialize(Message, HN_Critical);
	else
	{
		// No error device yet: say it on standard error and stop here.
		char Message8[1024];
		PlatWideToAnsi(Message, Message8, sizeof(Message8));
		std::fputs(Message8, stderr);
		std::fputs("\n", stderr);
		std::fflush(stderr);
		PlatExitProcess(1);
	}
	// Only reached if the error device ever returns.
	checkAt(0, CHECK_ErrorDeviceReturned);
}

void* FMallocError::Malloc(DWORD)
{
	Called(TEXT("appMalloc"));
}

void* FMallocError::Realloc(void*, DWORD)
{
	Called(TEXT("appRealloc"));
}

void FMallocError::Free(void*)
{
	Called(TEXT("appFree"));
}

void* FMallocError::PhysicalAlloc(DWORD, DWORD)
{
	return nullptr;
}

void FMallocError::PhysicalFree(void*)
{
	Called(TEXT("PhysicalFree"));
}

void FMallocError::DumpAllocs()
{
	Called(TEXT("appDumpAllocs"));
}

void FMallocError::HeapCheck()
{
	Called(TEXT("appHeapCheck"));
}

void FMallocError::Init(INT)
{
	Called(TEXT("FMallocError::Init"));
}

void FMallocError::Exit()
{
	Called(TEXT("FMallocError::Exit"));
}

void FMallocError::DumpMemoryImage()
{
	Called(TEXT("FMallocError::DumpMemoryImage"));
}

void FMallocError::GetAllocationInfo(INT&, INT&)
{
	Called(TEXT("FMallocError::GetAllocationInfo"));
}
