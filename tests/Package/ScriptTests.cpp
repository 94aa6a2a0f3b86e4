// The script walker, read through the package linker so that object and
// name operands are checked against a real package's tables.
#include <cstdio>
#include <gtest/gtest.h>
#include "PackageBuilders.h"
#include "PackageTestSupport.h"
#include "ScriptSerializer.h"
#include "FuzzSeeds.h"

using namespace PackageWriter;

namespace
{

// A package of 5 exports, 2 imports and 12 names whose last section is the
// data of export 1, which holds the script under test.
class ScriptTest : public ::testing::Test
{
protected:
	FPackageFiles Files;
	FPackageDesc Desc;
	// Size of the name table once the constructor is done. OperandsOutsideTheTables uses it as the
	// first index past the end and in the expected messages.
	INT NameCount = 0;

	ScriptTest()
	{
		Desc = NewPackage();
		const int32_t Class = Desc.ImportClass("Engine", "Texture");
		for (const char* Name : {"Holder", "A", "B", "C", "D"})
			Desc.Export(Class, 0, 0, Name, GResourceFlags, NoneTag(Desc));
		Desc.Name("Label");
		NameCount = (INT)Desc.Names.size();
		// The data section goes last, so the bytes of the fifth export run up to the end of the
		// file. A script cut short then meets the end of the file and not the bytes of another
		// section.
		Desc.Order = {SEC_Names, SEC_Imports, SEC_Exports, SEC_Data};
	}

	// What one walk left behind. Token keeps -1 when the call throws, iCode is the growth over
	// Start in memory bytes, and BytesRead counts file bytes. The two sizes differ because an
	// object or name index is packed in the file but counts 4 bytes in memory.
	struct FWalk
	{
		INT Token = -1;
		INT iCode = 0;
		INT BytesRead = 0;
		std::string Message;
	};

	// One ScriptSerializer call over Script (followed by Trailer) from iCode Start.
	FWalk Walk(const FBytes& Script, INT Start = 0, const FBytes& Trailer = {0xEE})
	{
		// Works on a copy, so the script of one call does not stay in the fixture's description
		// for the next call.
		FPackageDesc Package = Desc;
		FBytes Data = Script;
		Data.insert(Data.end(), Trailer.begin(), Trailer.end());
		FuzzSeeds::RecordScript(Start, Data);
		// Only the last export's data ends the file.
		Package.Exports.back().Data = Data;
		auto Linker = Files.Open(Build(Package));
		const INT Begin = Linker->Exports(4).DataOffset;
		Linker->Seek(Begin);
		FWalk Result;
		// Counting begins at Start because the alignment of a label table depends on the running
		// count. Start is taken off again after the call, so tests compare plain sizes.
		Result.iCode = Start;
		Result.Message = ThrownMessage([&] { Result.Token = ScriptSerializer(Result.iCode, *Linker); });
		Result.iCode -= Start;
		Result.BytesRead = Linker->Tell() - Begin;
		return Result;
	}
};

// One row of the token table: the operand bytes after the token and the
// size they add in memory besides the token byte.
struct FShape
{
	std::vector<uint8_t> Tokens;
	FBytes Operands;
	// For token 0x00 the operand {0x05} is one byte in the file but 4 in memory, so the walk has
	// to end with iCode 5 and BytesRead 2.
	INT MemorySize;
};

const uint8_t Nop = 0x0B;   // an expression without operands
const uint8_t End = 0x16;   // closes an expression list

} // namespace

// Walks each listed token alone and checks both sizes, so an operand read with the wrong width
// shows up even if the walk does not throw. Tokens 0x0A and 0x0C are missing from the table
// because their size depends on the operand values; WorkedExamples covers them.
TEST_F(ScriptTest, EveryOperandShape)
{
	const FShape Shapes[] = {
		{{0x00, 0x01, 0x02, 0x20, 0x29}, {0x05}, 4},                          // OBJECT
		{{0x04, 0x0D, 0x0E}, {Nop}, 1},                                      // expr
		{{0x05}, {0x09, Nop}, 2},                                            // BYTE, expr
		{{0x06}, {0x34, 0x12}, 2},                                           // WORD
		{{0x07, 0x09, 0x18}, {0x34, 0x12, Nop}, 3},                          // WORD, expr
		{{0x08, 0x0B, 0x16, 0x17, 0x25, 0x26, 0x27, 0x28, 0x2A, 0x2D, 0x30, 0x31}, {}, 0},
		{{0x0F, 0x10, 0x14, 0x1A}, {Nop, Nop}, 2},                           // expr, expr
		{{0x11}, {Nop, Nop, Nop, Nop}, 4},                                   // four exprs
		{{0x12, 0x19}, {Nop, 0x01, 0x00, 0x07, Nop}, 5},                     // expr, WORD, BYTE, expr
		{{0x13, 0x2E, 0x36}, {0x81, Nop}, 5},                                // OBJECT, expr
		{{0x1B, 0x38}, {0x02, Nop, End}, 6},                                 // NAME, expr list
		{{0x1C}, {0x03, End}, 5},                                            // OBJECT, expr list
		{{0x1D, 0x1E}, {1, 2, 3, 4}, 4},                                     // DWORD
		{{0x1F}, {'a', 'b', 'c', 0}, 4},                                     // 8-bit text
		{{0x21}, {0x07}, 4},                                                 // NAME
		{{0x22, 0x23}, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}, 12},            // three DWORDs
		{{0x24, 0x2C}, {0xFF}, 1},                                           // BYTE
		{{0x2F}, {Nop, 0x10, 0x00}, 3},                                      // expr, WORD
		{{0x32, 0x33}, {0x82, Nop, Nop}, 6},                                 // OBJECT, expr, expr
		{{0x34}, {'h', 0, 'i', 0, 0, 0}, 6},                                 // 16-bit text
		{{0x35}, {Nop, 1, 0, 2, 0, Nop, 3, 0, Nop}, 9},                      // expr, WORD, WORD, expr, WORD, expr
		{{0x39, 0x4A, 0x5F}, {Nop}, 1},                                      // one expr
		{{0x60, 0x6F}, {0x03, Nop, End}, 3},                                 // BYTE, expr list
		{{0x70, 0xA5, 0xFF}, {Nop, Nop, End}, 3},                            // expr list
	};
	for (const FShape& Shape : Shapes)
	{
		for (uint8_t Token : Shape.Tokens)
		{
			FBytes Script{Token};
			Script.insert(Script.end(), Shape.Operands.begin(), Shape.Operands.end());
			const FWalk Result = Walk(Script);
			SCOPED_TRACE(testing::Message() << "token " << std::hex << (int)Token);
			EXPECT_EQ(Result.Message, "");
			EXPECT_EQ(Result.Token, Token);
			EXPECT_EQ(Result.iCode, 1 + Shape.MemorySize);
			EXPECT_EQ(Result.BytesRead, (INT)Script.size());
		}
	}
}

// Sizes worked out by hand. The label table starts at 3, so its token brings the count to 4, which
// is aligned; the entry for name 6 adds 4 + 4, and the entry for name 0 adds 8 more and ends the
// table, which gives 1 + 8 + 8 = 17.
TEST_F(ScriptTest, WorkedExamples)
{
	const struct
	{
		const char* What;
		FBytes Script;
		INT Token;
		INT iCode;
		INT Start = 0;
	} Cases[] = {
		{"DWORD constant", {0x1D, 1, 2, 3, 4}, 0x1D, 5},
		{"one-byte object index counts 4", {0x00, 0x05}, 0x00, 5},
		{"five-byte object index counts 4", {0x00, 0x41, 0x80, 0x80, 0x80, 0x00}, 0x00, 5},
		{"skip word 0xFFFF reads nothing more", {0x0A, 0xFF, 0xFF}, 0x0A, 3},
		{"other word reads an expr", {0x0A, 0x01, 0x00, Nop}, 0x0A, 4},
		{"8-bit text", {0x1F, 'a', 'b', 'c', 0}, 0x1F, 5},
		{"16-bit text", {0x34, 'a', 0, 'b', 0, 0, 0}, 0x34, 7},
		{"empty list", {0x70, End}, 0x70, 2},
		{"name and a list of one", {0x1B, 0x01, 0x24, 0x03, End}, 0x1B, 8},
		{"inner list closes on its own end", {0x70, 0x71, End, Nop, End}, 0x70, 5},
		{"label table", {0x0C, 0x06, 1, 0, 0, 0, 0x00, 2, 0, 0, 0}, 0x0C, 17, 3},
	};
	for (const auto& Case : Cases)
	{
		// The trailer would fail if the walk read past its expression.
		const FWalk Result = Walk(Case.Script, Case.Start, {0x03});
		EXPECT_EQ(Result.Message, "") << Case.What;
		EXPECT_EQ(Result.Token, Case.Token) << Case.What;
		EXPECT_EQ(Result.iCode, Case.iCode) << Case.What;
		EXPECT_EQ(Result.BytesRead, (INT)Case.Script.size()) << Case.What;
	}
}

// The check applies to the count after the 0x0C token: a start of 2 gives 3 and fails, a start of
// 3 gives 4 and passes. The expected text includes the source position of the check, so moving
// that check in ScriptSerializer means updating the string here.
TEST_F(ScriptTest, LabelTableMustBeAligned)
{
	const FBytes Labels{0x0C, 0x00, 0, 0, 0, 0};
	EXPECT_EQ(Walk(Labels, 2).Message, "Assertion failed: (iCode & 3) == 0 [ScriptSerializer line=248]");
	const FWalk Aligned = Walk(Labels, 3);
	EXPECT_EQ(Aligned.Message, "");
	EXPECT_EQ(Aligned.iCode, 9);
	// Inside a nested expression the count so far decides.
	EXPECT_EQ(Walk({0x04, 0x0C, 0x00, 0, 0, 0, 0}, 2).Message, "");
	// The two tokens bring the count to 2 from a start of 0, but to 4 from the start of 2 used
	// above.
	EXPECT_NE(Walk({0x04, 0x0C, 0x00, 0, 0, 0, 0}, 0).Message, "");
}

TEST_F(ScriptTest, RefusedTokens)
{
	for (uint8_t Token : {0x03, 0x15, 0x2B, 0x37})
	{
		char Hex[3];
		snprintf(Hex, sizeof(Hex), "%02x", Token);
		// The token alone first, then two levels down: inside the single expression of 0x04,
		// itself an element of the 0x70 list.
		EXPECT_EQ(Walk({Token}).Message, std::string("Bad expr token ") + Hex);
		// Anywhere in the stream.
		EXPECT_EQ(Walk({0x70, Nop, 0x04, Token, End}).Message, std::string("Bad expr token ") + Hex);
	}
}

// Indices are packed with 0x80 as the sign and 0x40 as the mark for a further byte. Object 6 means
// export index 5, one past the last of five, and 0x83 is -3, import index 2 of two. The bytes 0x40
// 0x7F give 127 * 64 = 8128.
TEST_F(ScriptTest, OperandsOutsideTheTables)
{
	const std::string Names = std::to_string(NameCount);
	EXPECT_EQ(Walk({0x00, 0x06}).Message, "Invalid Export index 5/5");
	EXPECT_EQ(Walk({0x00, 0x83}).Message, "Invalid Import index 2/2");
	// NameCount fits in one index byte only while it stays below 64; a larger table would set the
	// 0x40 bit and change how the operand is read.
	EXPECT_EQ(Walk({0x21, (uint8_t)NameCount}).Message, "Bad name index " + Names + "/" + Names);
	EXPECT_EQ(Walk({0x1B, 0x81, End}).Message, "Bad name index -1/" + Names);
	EXPECT_EQ(Walk({0x0C, 0x40, 0x7F, 0, 0, 0, 0}, 3).Message, "Bad name index 8128/" + Names);
}

TEST_F(ScriptTest, StreamCutShortEndsInTheReaderMessage)
{
	// The empty trailer matters: with the default one, some of these scripts would find another
	// byte to read. Just the start of the message is compared.
	for (FBytes Script : {FBytes{0x1D, 1, 2}, FBytes{0x1F, 'a', 'b'}, FBytes{0x70, Nop}, FBytes{0x34, 'a', 0}})
	{
		const std::string Message = Walk(Script, 0, {}).Message;
		EXPECT_EQ(Message.rfind("ReadFile beyond EOF", 0), 0u) << Message;
	}
}

// Each 0x04 opens one level and the closing Nop takes one more. With the limit of 256, 255 tokens
// and a Nop pass with iCode 256, while 256 tokens and a Nop reach level 257 and are refused.
TEST_F(ScriptTest, NestingDepthIsLimited)
{
	FBytes Deepest(SCRIPT_MAX_DEPTH - 1, 0x04);
	Deepest.push_back(Nop);
	const FWalk Passed = Walk(Deepest);
	EXPECT_EQ(Passed.Message, "");
	EXPECT_EQ(Passed.iCode, SCRIPT_MAX_DEPTH);

	FBytes TooDeep(SCRIPT_MAX_DEPTH, 0x04);
	TooDeep.push_back(Nop);
	EXPECT_EQ(Walk(TooDeep).Message, "Script expression nesting too deep 257/256");

	// Lists nest as deeply as single expressions.
	EXPECT_EQ(Walk(FBytes(100000, 0x70)).Message, "Script expression nesting too deep 257/256");
	EXPECT_EQ(Walk(FBytes(100000, 0x39)).Message, "Script expression nesting too deep 257/256");
}

// Elements of one list sit side by side and must not add depth, even when there are far more than
// 256 of them. The count is 1 + 10000 + 1 = 10002.
TEST_F(ScriptTest, LongListsAreNotNesting)
{
	FBytes Script{0x70};
	Script.insert(Script.end(), 10000, Nop);
	Script.push_back(End);
	const FWalk Result = Walk(Script);
	EXPECT_EQ(Result.Message, "");
	EXPECT_EQ(Result.iCode, 10002);
}

// The limit includes the closing zero: 65534 characters and the zero pass, one character more is
// refused.
TEST_F(ScriptTest, TextsAreBounded)
{
	FBytes Longest{0x1F};
	Longest.insert(Longest.end(), SCRIPT_MAX_TEXT - 1, 'x');
	Longest.push_back(0);
	const FWalk Passed = Walk(Longest);
	EXPECT_EQ(Passed.Message, "");
	EXPECT_EQ(Passed.iCode, 1 + SCRIPT_MAX_TEXT);

	FBytes TooLong{0x1F};
	TooLong.insert(TooLong.end(), SCRIPT_MAX_TEXT, 'x');
	TooLong.push_back(0);
	EXPECT_EQ(Walk(TooLong).Message, "Script text too long 65536/65535");

	FBytes Wide{0x34};
	// The limit counts characters, not bytes, so 16-bit text needs twice the bytes to reach it.
	// Just the one-byte trailer follows, so the refusal has to come before the next character is
	// read, or the message would be the one for the end of the file.
	Wide.insert(Wide.end(), 2 * SCRIPT_MAX_TEXT, 'y');
	EXPECT_EQ(Walk(Wide).Message, "Script text too long 65536/65535");
}

TEST_F(ScriptTest, ClassScriptWalksToItsStoredSize)
{
	FPackageDesc Code = MakeCodePackage("Pack", {"Alpha"});
	FScriptWriter Script;
	Script.Token(0x0F).Token(0x00).Object(-1).Token(0x1B).Name(Code.Name("Sample")).Token(0x1D).DWord(9).Token(End);
	Script.Token(0x04).Token(0x2E).Object(Code.ImportClass("Core", "Object")).Token(0x34).Text16(u"Hi");
	Script.Token(0x07).Word(0x20).Token(0x81).Token(0x24).Byte(1).Token(End);
	Script.Token(0x06).Word(0x12);
	// Pad the label table to its 4-byte place once loaded.
	while ((Script.MemorySize() + 1) % 4 != 0)
		Script.Token(Nop);
	// One real entry, then the entry with name 0 that ends the table.
	Script.Token(0x0C).Name(Code.Name("Begin")).DWord(0).Name(0).DWord(0xFFFF);
	FClassData Data = NewClassData(Code, "Pack");
	Data.StateFrame = FStateFrame{};
	Data.Script = Script;
	AddClass(Code, "Beta", 1, Data);
	// Makes sure the two sizes differ. If they were equal, the checks below could not tell a walk
	// that counts memory bytes from one that counts file bytes.
	ASSERT_GT(Script.MemorySize(), (int32_t)Script.Bytes().size());

	auto Linker = Files.Open(Build(Code));
	ASSERT_EQ(Linker->Exports.Num(), 2);
	for (INT i = 0; i < 2; i++)
	{
		const FExportRecord& Export = Linker->Exports(i);
		const FClassObjectInfo Info = ReadClassObject(*Linker, Export);
		EXPECT_EQ(Info.ScriptWalked, Info.ScriptSize) << i;
		EXPECT_EQ(Info.End, Export.DataOffset + Export.DataSize) << i;
		ASSERT_EQ(Info.PackageImports.Num(), 2) << i;
		EXPECT_EQ(Narrow(Info.PackageImports(0).GetText()), "Pack") << i;
	}
	// The size stored with the class is the memory size, which is why the walk cannot stop by
	// counting file bytes.
	EXPECT_EQ(ReadClassObject(*Linker, Linker->Exports(1)).ScriptSize, Script.MemorySize());
}
