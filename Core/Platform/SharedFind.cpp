// The collected search of both back ends.
#include "SharedPlatform.h"

#include <cstdlib>

namespace
{
	// Folds only A to Z and ignores the locale, so the sort order is the same on every machine.
	char16_t FoldAscii(char16_t C)
	{
		return C >= 'A' && C <= 'Z' ? static_cast<char16_t>(C + ('a' - 'A')) : C;
	}

	// The first pass compares folded names, the second breaks ties by exact units: "README",
	// "readme", "Setup" come out in this order. qsort is not stable, so without the second pass
	// names differing only in case could change places.
	int CompareNames(const void* A, const void* B)
	{
		const char16_t* NameA = static_cast<const FPlatFindData*>(A)->Name;
		const char16_t* NameB = static_cast<const FPlatFindData*>(B)->Name;
		size_t i = 0;
		while (NameA[i] && FoldAscii(NameA[i]) == FoldAscii(NameB[i]))
			i++;
		if (FoldAscii(NameA[i]) != FoldAscii(NameB[i]))
			return FoldAscii(NameA[i]) < FoldAscii(NameB[i]) ? -1 : 1;
		for (i = 0; NameA[i] && NameA[i] == NameB[i]; i++)
		{
		}
		return NameA[i] == NameB[i] ? 0 : NameA[i] < NameB[i] ? -1 : 1;
	}

}

FPlatFindList* PlatFindListNew()
{
	// The zeroed Entries pointer lets the first realloc in PlatFindListAppend act as malloc.
	FPlatFindList* List = static_cast<FPlatFindList*>(calloc(1, sizeof(FPlatFindList)));
	if (!List)
		PlatSetLastError(PLAT_ERROR_NOT_ENOUGH_MEMORY);
	return List;
}

bool PlatFindListAppend(FPlatFindList& List, const FPlatFindData& Entry)
{
	if (List.Count == List.Capacity)
	{
		const size_t Capacity = List.Capacity ? List.Capacity * 2 : 16;
		void* Entries = realloc(List.Entries, Capacity * sizeof(FPlatFindData));
		// The old block is still valid and owned by the list here, so the caller can free the list
		// as usual.
		if (!Entries)
			return false;
		List.Entries = static_cast<FPlatFindData*>(Entries);
		List.Capacity = Capacity;
	}
	List.Entries[List.Count++] = Entry;
	return true;
}

// Takes over List: it is either freed here or becomes the handle that PlatRealFindClose frees.
FPlatFind PlatFindListFinish(FPlatFindList* List, FPlatFindData* Data)
{
	if (List->Count == 0)
	{
		PlatFindListFree(List);
		PlatSetLastError(PLAT_ERROR_FILE_NOT_FOUND);
		return nullptr;
	}
	qsort(List->Entries, List->Count, sizeof(FPlatFindData), CompareNames);
	*Data = List->Entries[0];
	List->Next = 1;
	return List;
}

void PlatFindListFree(FPlatFindList* List)
{
	if (List)
	{
		free(List->Entries);
		free(List);
	}
}

int PlatRealFindNext(FPlatFind Handle, FPlatFindData* Data)
{
	FPlatFindList* List = static_cast<FPlatFindList*>(Handle);
	// The null test on List must come first, as the last test reads through it. At the end Next
	// stays put, so repeated calls keep failing the same way.
	const uint32_t Error = !List ? PLAT_ERROR_INVALID_HANDLE : !Data ? PLAT_ERROR_INVALID_PARAMETER : List->Next >= List->Count ? (uint32_t)PLAT_ERROR_NO_MORE_FILES : 0u;
	if (Error)
	{
		PlatSetLastError(Error);
		return 0;
	}
	*Data = List->Entries[List->Next++];
	return 1;
}

int PlatRealFindClose(FPlatFind Handle)
{
	PlatFindListFree(static_cast<FPlatFindList*>(Handle));
	return 1;
}
