/*
 * Every call puts its operand into Out and adds the operand's loaded size to Memory, then returns
 * the writer so that calls chain. The two totals part at Object and Name, whose file form varies
 * in length, and at Raw, where the caller gives the count. A new kind of operand must update both.
 */
#include "ScriptWriter.h"

namespace PackageWriter
{

FScriptWriter& FScriptWriter::Token(uint8_t Value)
{
	Out.Byte(Value);
	Memory += 1;
	return *this;
}

FScriptWriter& FScriptWriter::Byte(uint8_t Value)
{
	Out.Byte(Value);
	Memory += 1;
	return *this;
}

FScriptWriter& FScriptWriter::Word(uint16_t Value)
{
	Out.Word(Value);
	Memory += 2;
	return *this;
}

FScriptWriter& FScriptWriter::DWord(uint32_t Value)
{
	Out.DWord(Value);
	Memory += 4;
	return *this;
}

FScriptWriter& FScriptWriter::Object(int32_t ObjectIndex)
{
	Out.Index(ObjectIndex);
	Memory += 4;
	return *this;
}

FScriptWriter& FScriptWriter::Name(int32_t NameIndex)
{
	Out.Index(NameIndex);
	Memory += 4;
	return *this;
}

FScriptWriter& FScriptWriter::Text(const std::string& Value)
{
	Out.CString(Value);
	Memory += static_cast<int32_t>(Value.size() + 1);
	return *this;
}

// A character outside the 16-bit range is two units and counts 4 bytes. "ab" writes 6 bytes with
// its ending unit and adds 6.
FScriptWriter& FScriptWriter::Text16(const std::u16string& Value)
{
	for (char16_t Unit : Value)
		Out.Word(static_cast<uint16_t>(Unit));
	Out.Word(0);
	Memory += static_cast<int32_t>(2 * (Value.size() + 1));
	return *this;
}

FScriptWriter& FScriptWriter::Raw(const FBytes& Data, int32_t MemoryBytes)
{
	Out.Raw(Data);
	Memory += MemoryBytes;
	return *this;
}

FScriptWriter& FScriptWriter::Append(const FScriptWriter& Other)
{
	return Raw(Other.Bytes(), Other.MemorySize());
}

} // namespace PackageWriter
