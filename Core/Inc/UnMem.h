// The framework's scratch memory stack. Nothing in the system takes memory
// from it; it exists for the check at exit.
#pragma once

#include "CoreTypes.h"

class FScratchStack
{
public:
	struct FChunk
	{
		FChunk* Next;
	};

	BYTE* Top = nullptr;
	BYTE* End = nullptr;
	INT ChunkSize = 0;
	FChunk* TopChunk = nullptr;

	static FChunk* SpareChunks;

	void Init(INT InChunkSize);
	// Gives every spare chunk back; fails the check when a chunk is in use.
	void Exit();
};

extern FScratchStack GScratchStack;
