// The reader of sounds and their wave headers (FSoundData.h).
#include "FSoundData.h"

namespace
{
enum { CHUNK_HEADER_BYTES = 8, RIFF_HEADER_BYTES = 12, FMT_MIN_BYTES = 16 };

bool SameTag(const BYTE* Tag, const char* Text)
{
	return memcmp(Tag, Text, 4) == 0;
}

INT ReadInt(const BYTE* P)
{
	// Low byte first: 44 AC 00 00 (hex) gives 44100. Each byte is widened to DWORD so that the
	// shift by 24 cannot overflow a signed int.
	return (INT)((DWORD)P[0] | ((DWORD)P[1] << 8) | ((DWORD)P[2] << 16) | ((DWORD)P[3] << 24));
}

INT ReadWord(const BYTE* P)
{
	return P[0] | (P[1] << 8);
}
} // namespace

DOUBLE FWaveInfo::Seconds() const
{
	// The stored byte rate wins. Without it the length comes from bits: 44100 bytes at 22050 Hz,
	// one channel, 16 bits are 352800 / 352800 = 1 second.
	if (ByteRate > 0)
		return (DOUBLE)DataBytes / ByteRate;
	const SQWORD Rate8 = (SQWORD)Rate * Channels * Bits;
	return Rate8 > 0 ? DataBytes * 8.0 / Rate8 : 0.0;
}

FString appReadWaveInfo(FArchive& Ar, const FLazyArrayRecord& Bytes, FWaveInfo& Info)
{
	Info = FWaveInfo();
	const SQWORD End = (SQWORD)Bytes.Offset + Bytes.Count;
	BYTE Header[RIFF_HEADER_BYTES];
	if (Bytes.Count < RIFF_HEADER_BYTES)
		return FString(TEXT("not a RIFF WAVE file"));
	Ar.Seek(Bytes.Offset);
	Ar.Serialize(Header, RIFF_HEADER_BYTES);
	if (!SameTag(Header, "RIFF") || !SameTag(Header + 8, "WAVE"))
		return FString(TEXT("not a RIFF WAVE file"));
	BOOL bFormat = 0, bData = 0;
	SQWORD Pos = (SQWORD)Bytes.Offset + RIFF_HEADER_BYTES;
	// The two chunks may come in either order, and others are stepped over. Each pass moves Pos by
	// at least the 8 header bytes, so the loop ends; a body of 5 bytes moves it by 8 + 5 + 1 = 14.
	while (Pos + CHUNK_HEADER_BYTES <= End && !(bFormat && bData))
	{
		BYTE Chunk[CHUNK_HEADER_BYTES];
		Ar.Seek((INT)Pos);
		Ar.Serialize(Chunk, CHUNK_HEADER_BYTES);
		// Unsigned, so a size with its top bit set cannot move Pos backwards.
		const DWORD Size = (DWORD)ReadInt(Chunk + 4);
		const SQWORD Body = Pos + CHUNK_HEADER_BYTES;
		if (SameTag(Chunk, "fmt "))
		{
			if (Size < FMT_MIN_BYTES || Body + FMT_MIN_BYTES > End)
				return FString(TEXT("bad wave format chunk"));
			BYTE Fmt[FMT_MIN_BYTES];
			Ar.Serialize(Fmt, FMT_MIN_BYTES);
			Info.Channels = ReadWord(Fmt + 2);
			Info.Rate = ReadInt(Fmt + 4);
			Info.ByteRate = ReadInt(Fmt + 8);
			Info.Bits = ReadWord(Fmt + 14);
			bFormat = 1;
		}
		else if (SameTag(Chunk, "data"))
		{
			// A data chunk cut short by the end of the file counts what is there.
			Info.DataBytes = (INT)(Body + Size > End ? End - Body : Size);
			bData = 1;
		}
		// Chunks are padded to an even size.
		Pos = Body + Size + (Size & 1);
	}
	if (!bFormat)
		return FString(TEXT("no wave format chunk"));
	// Info already holds the format values here, so callers must go by the returned text.
	if (!bData)
		return FString(TEXT("no wave data chunk"));
	return FString();
}

void appReadSoundData(FLinkerLoad& Linker, const FExportRecord& Export, FSoundData& Sound)
{
	Sound = FSoundData();
	FTaggedProperties Props;
	appReadObjectProperties(Linker, Export, Props);
	// The file record is read from where the property read left the Linker, so the order of these
	// two matters.
	Linker << Sound.File;
	if (Sound.File.Bytes.Count == 0)
		Sound.Reason = TEXT("no sound data");
	else
		Sound.Reason = appReadWaveInfo(Linker, Sound.File.Bytes, Sound.Wave);
}
