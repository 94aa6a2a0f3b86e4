// Little-endian byte output for building package files in tests.
//
// Standard library only: the package writer must build and run without the
// product's headers, so that it can check the product's reader from outside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PackageWriter
{

typedef std::vector<uint8_t> FBytes;

// A package GUID: four 32-bit values, stored in the order A, B, C, D.
struct FGuid
{
	uint32_t A = 0, B = 0, C = 0, D = 0;
};

// The compact index form of Value: sign in bit 7 and a continue flag in bit 6
// of the first byte with 6 value bits; then up to three bytes of 7 value bits
// with a continue flag in bit 7; then a fifth byte used whole.
// INT32_MIN is written as the sign with a magnitude of 0x80000000.
FBytes EncodeIndex(int32_t Value);

// Appends values to a growing byte buffer. Every writer returns *this so that
// calls chain: Writer.Int(1).Index(-3).String("Foo").
class FByteWriter
{
public:
	FBytes Bytes;

	FByteWriter& Byte(uint8_t Value);
	FByteWriter& Word(uint16_t Value);
	FByteWriter& Int(int32_t Value);
	FByteWriter& DWord(uint32_t Value);
	FByteWriter& QWord(uint64_t Value);
	FByteWriter& Float(float Value);
	FByteWriter& Index(int32_t Value);
	FByteWriter& Guid(const FGuid& Value);

	// Counted 8-bit string: INDEX count (characters plus the NUL), the bytes
	// of Text as they are (ASCII or Latin-1), then the NUL. An empty Text is
	// written as the count 0 with no characters.
	FByteWriter& String(const std::string& Text);
	// Counted 16-bit string: INDEX of minus (units plus the NUL), then the
	// units and a 0 unit, little-endian.
	FByteWriter& String16(const std::u16string& Text);
	// A string count followed by whatever bytes the caller gives, for counts
	// that disagree with their text or exceed a limit.
	FByteWriter& StringRaw(int32_t Count, const FBytes& Characters);
	// Bytes of Text followed by a 0 byte, with no count.
	FByteWriter& CString(const std::string& Text);

	FByteWriter& Raw(const FBytes& Data);
	FByteWriter& Raw(const void* Data, size_t Length);
	// Count bytes of value Fill.
	FByteWriter& Fill(size_t Count, uint8_t Fill = 0);

	size_t Tell() const { return Bytes.size(); }

	// Overwrite bytes already written; Offset + size must lie inside Bytes.
	void PatchByte(size_t Offset, uint8_t Value);
	void PatchInt(size_t Offset, int32_t Value);
	void PatchDWord(size_t Offset, uint32_t Value);
	void PatchRaw(size_t Offset, const FBytes& Data);
};

// A copy of Data cut to its first Length bytes (all of it when shorter).
FBytes Truncate(const FBytes& Data, size_t Length);

} // namespace PackageWriter
