/*
 * Serialises values into the public Bytes vector, low byte first. The wider writers are built from
 * the narrower ones, down to DWord, Raw and Byte, so byte order is settled in a few places.
 * Writers append at the end, while the Patch methods overwrite in place through PatchRaw and leave
 * the length as it was.
 */
#include "ByteWriter.h"

#include <cstring>
#include <stdexcept>

namespace PackageWriter
{

// For example -300 has the magnitude 0x12C: the first byte is 0x2C with sign and continue flags,
// 0xEC, and the remaining 4 gives 0x04.
FBytes EncodeIndex(int32_t Value)
{
	FBytes Out;
	// Negate in unsigned arithmetic so that INT32_MIN keeps its magnitude.
	uint32_t Magnitude = Value < 0 ? 0u - static_cast<uint32_t>(Value) : static_cast<uint32_t>(Value);
	uint8_t First = static_cast<uint8_t>(Magnitude & 0x3F);
	if (Value < 0)
		First |= 0x80;
	Magnitude >>= 6;
	if (Magnitude != 0)
		First |= 0x40;
	Out.push_back(First);
	for (int i = 0; i < 3 && Magnitude != 0; i++)
	{
		uint8_t Next = static_cast<uint8_t>(Magnitude & 0x7F);
		Magnitude >>= 7;
		if (Magnitude != 0)
			Next |= 0x80;
		Out.push_back(Next);
	}
	// The first four bytes took 6 + 21 bits, so at most 5 bits are left and this byte needs no
	// continue flag.
	if (Magnitude != 0)
		Out.push_back(static_cast<uint8_t>(Magnitude));
	return Out;
}

FByteWriter& FByteWriter::Byte(uint8_t Value)
{
	Bytes.push_back(Value);
	return *this;
}

FByteWriter& FByteWriter::Word(uint16_t Value)
{
	Bytes.push_back(static_cast<uint8_t>(Value));
	Bytes.push_back(static_cast<uint8_t>(Value >> 8));
	return *this;
}

FByteWriter& FByteWriter::DWord(uint32_t Value)
{
	for (int Shift = 0; Shift < 32; Shift += 8)
		Bytes.push_back(static_cast<uint8_t>(Value >> Shift));
	return *this;
}

FByteWriter& FByteWriter::Int(int32_t Value)
{
	return DWord(static_cast<uint32_t>(Value));
}

FByteWriter& FByteWriter::QWord(uint64_t Value)
{
	DWord(static_cast<uint32_t>(Value));
	return DWord(static_cast<uint32_t>(Value >> 32));
}

FByteWriter& FByteWriter::Float(float Value)
{
	uint32_t Bits;
	// Copying the bits avoids reading a float through an integer pointer, which is undefined
	// behaviour.
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return DWord(Bits);
}

FByteWriter& FByteWriter::Index(int32_t Value)
{
	return Raw(EncodeIndex(Value));
}

FByteWriter& FByteWriter::Guid(const FGuid& Value)
{
	return DWord(Value.A).DWord(Value.B).DWord(Value.C).DWord(Value.D);
}

FByteWriter& FByteWriter::String(const std::string& Text)
{
	if (Text.empty())
		return Index(0);
	Index(static_cast<int32_t>(Text.size() + 1));
	return CString(Text);
}

FByteWriter& FByteWriter::String16(const std::u16string& Text)
{
	// Unlike String, an empty Text is not shortened to a count of 0: it gives the count -1 and a
	// single 0 unit.
	Index(-static_cast<int32_t>(Text.size() + 1));
	for (char16_t Unit : Text)
		Word(static_cast<uint16_t>(Unit));
	return Word(0);
}

FByteWriter& FByteWriter::StringRaw(int32_t Count, const FBytes& Characters)
{
	Index(Count);
	return Raw(Characters);
}

FByteWriter& FByteWriter::CString(const std::string& Text)
{
	Raw(Text.data(), Text.size());
	return Byte(0);
}

FByteWriter& FByteWriter::Raw(const FBytes& Data)
{
	Bytes.insert(Bytes.end(), Data.begin(), Data.end());
	return *this;
}

FByteWriter& FByteWriter::Raw(const void* Data, size_t Length)
{
	const uint8_t* Begin = static_cast<const uint8_t*>(Data);
	Bytes.insert(Bytes.end(), Begin, Begin + Length);
	return *this;
}

FByteWriter& FByteWriter::Fill(size_t Count, uint8_t Value)
{
	Bytes.insert(Bytes.end(), Count, Value);
	return *this;
}

void FByteWriter::PatchRaw(size_t Offset, const FBytes& Data)
{
	// Offset is tested first so that the unsigned subtraction cannot wrap; the sum Offset + size
	// could overflow.
	if (Offset > Bytes.size() || Data.size() > Bytes.size() - Offset)
		throw std::out_of_range("FByteWriter: patch outside the written bytes");
	std::memcpy(Bytes.data() + Offset, Data.data(), Data.size());
}

void FByteWriter::PatchByte(size_t Offset, uint8_t Value)
{
	PatchRaw(Offset, FBytes{Value});
}

void FByteWriter::PatchDWord(size_t Offset, uint32_t Value)
{
	// A temporary writer supplies the byte order, so that patched and appended values agree.
	FByteWriter Four;
	Four.DWord(Value);
	PatchRaw(Offset, Four.Bytes);
}

void FByteWriter::PatchInt(size_t Offset, int32_t Value)
{
	PatchDWord(Offset, static_cast<uint32_t>(Value));
}

FBytes Truncate(const FBytes& Data, size_t Length)
{
	return FBytes(Data.begin(), Data.begin() + (Length < Data.size() ? Length : Data.size()));
}

} // namespace PackageWriter
