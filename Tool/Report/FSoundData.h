// The object data of a sound: the file type its package names and the
// facts of the RIFF WAVE file it holds (rate, channels, bits, length).
#pragma once

#include "FLinkerLoad.h"
#include "UnObjectData.h"

struct FWaveInfo
{
	INT Rate = 0;
	INT Channels = 0;
	INT Bits = 0;
	// Bytes of sound a second, as the format chunk gives it.
	INT ByteRate = 0;
	// The size of the data chunk.
	INT DataBytes = 0;

	// The length in seconds; 0 when the rates are unknown.
	DOUBLE Seconds() const;
};

struct FSoundData
{
	// Its type ("WAV" in practice) and where its file lies.
	FEmbeddedFileRecord File;
	// Set when Reason is empty.
	FWaveInfo Wave;
	// Why there are no wave facts: "no sound data" for a sound stripped of
	// its bytes, else what is wrong with the file.
	FString Reason;
};

// Reads a sound's type and where its file lies, then the wave file's
// header chunks; throws the reader's message when the object data itself
// is bad.
void appReadSoundData(FLinkerLoad& Linker, const FExportRecord& Export, FSoundData& Sound);

// The wave facts of the RIFF WAVE file in Bytes, read through Ar by its
// chunk headers alone; the reason when it is not such a file.
FString appReadWaveInfo(FArchive& Ar, const FLazyArrayRecord& Bytes, FWaveInfo& Info);
