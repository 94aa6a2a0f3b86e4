// Script bytecode for class objects in test packages.
//
// A script has two sizes: the bytes in the file, and its size once loaded,
// which is what a class object declares and what the reader's walk counts.
// Object and name operands take 1 to 5 bytes in the file but always count 4
// once loaded. FScriptWriter keeps both as it writes:
//
//	FScriptWriter Script;
//	Script.Token(0x1B).Name(3).Token(0x24).Byte(3).Token(0x16);
//	// Script.Bytes() has 5 bytes, Script.MemorySize() is 8.
//
// The writer does not check that the tokens and operands form valid
// expressions: tests write bad streams on purpose. Token values follow the
// walker's table (for example 0x1D takes a DWORD, 0x1F 8-bit text,
// 0x16 ends an expression list, 0x70 and above open one).
#pragma once

#include "ByteWriter.h"

namespace PackageWriter
{

class FScriptWriter
{
public:
	FScriptWriter& Token(uint8_t Value);         // file 1, memory 1
	FScriptWriter& Byte(uint8_t Value);          // file 1, memory 1
	FScriptWriter& Word(uint16_t Value);         // file 2, memory 2
	FScriptWriter& DWord(uint32_t Value);        // file 4, memory 4
	FScriptWriter& Object(int32_t ObjectIndex);  // INDEX in the file, memory 4
	FScriptWriter& Name(int32_t NameIndex);      // INDEX in the file, memory 4
	// Bytes of Text and a 0 byte; memory: the same count.
	FScriptWriter& Text(const std::string& Text);
	// 16-bit units of Text and a 0 unit; memory: 2 per unit.
	FScriptWriter& Text16(const std::u16string& Text);
	// Bytes taken as they are, counted in memory as MemoryBytes.
	FScriptWriter& Raw(const FBytes& Data, int32_t MemoryBytes);
	// Another script appended (both sizes add up).
	FScriptWriter& Append(const FScriptWriter& Other);

	const FBytes& Bytes() const { return Out.Bytes; }
	int32_t MemorySize() const { return Memory; }
	bool IsEmpty() const { return Out.Bytes.empty(); }

private:
	FByteWriter Out;
	int32_t Memory = 0;
};

} // namespace PackageWriter
