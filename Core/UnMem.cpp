// The framework's scratch memory stack.
#include "UnMem.h"

#include "FMalloc.h"
#include "UnCheck.h"

FScratchStack GScratchStack;
// Shared by all stacks, so one stack's Exit frees the spare chunks for every other.
FScratchStack::FChunk* FScratchStack::SpareChunks = nullptr;

void FScratchStack::Init(INT InChunkSize)
{
	Top = nullptr;
	End = nullptr;
	ChunkSize = InChunkSize;
	TopChunk = nullptr;
}

void FScratchStack::Exit()
{
	checkTextAt(TopChunk == nullptr, TEXT("TopChunk==NULL"), "Core/UnMem", 37);
	while (SpareChunks)
	{
		FChunk* Chunk = SpareChunks;
		// The link lies inside the chunk, so it is read before the free.
		SpareChunks = Chunk->Next;
		GMalloc->Free(Chunk);
	}
}
