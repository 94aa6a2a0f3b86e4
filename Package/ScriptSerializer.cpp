// Walks compiled script one expression at a time without decoding it,
// adding up the size each expression takes once loaded.
#include "ScriptSerializer.h"

namespace
{

enum
{
	EX_EndFunctionParms = 0x16,
	EX_FirstExtended = 0x60,
	EX_FirstNative = 0x70,
	EX_Skip = 0xFFFF,
};

// Object and name operands occupy a pointer-sized 32-bit slot once loaded,
// whatever their length in the file.
enum { SCRIPT_REFERENCE_SIZE = 4 };

INT Expr(INT& iCode, FArchive& Ar, INT Depth);

void ReadByte(INT& iCode, FArchive& Ar)
{
	BYTE Value = 0;
	Ar << Value;
	iCode += 1;
}

WORD ReadWord(INT& iCode, FArchive& Ar)
{
	WORD Value = 0;
	Ar << Value;
	iCode += 2;
	return Value;
}

void ReadDword(INT& iCode, FArchive& Ar)
{
	DWORD Value = 0;
	Ar << Value;
	iCode += 4;
}

void ReadObject(INT& iCode, FArchive& Ar)
{
	FObjectRef Ref;
	Ar << Ref;
	iCode += SCRIPT_REFERENCE_SIZE;
}

FName ReadName(INT& iCode, FArchive& Ar)
{
	FName Name;
	Ar << Name;
	iCode += SCRIPT_REFERENCE_SIZE;
	return Name;
}

// A text of UnitSize-byte units up to and including a 0 unit; one that
// finds no terminator within SCRIPT_MAX_TEXT units is refused.
void ReadText(INT& iCode, FArchive& Ar, INT UnitSize)
{
	for (INT i = 0; i < SCRIPT_MAX_TEXT; i++)
	{
		WORD Unit = 0;
		if (UnitSize == 1)
		{
			BYTE Ch = 0;
			Ar << Ch;
			Unit = Ch;
		}
		else
			Ar << Unit;
		iCode += UnitSize;
		if (Unit == 0)
			return;
	}
	appThrowFormatted(TEXT("Script text too long %i/%i"), (INT)SCRIPT_MAX_TEXT, (INT)SCRIPT_MAX_TEXT - 1);
}

// Nested expressions up to and including the one that returns the list's end token.
void ExprList(INT& iCode, FArchive& Ar, INT Depth)
{
	while (Expr(iCode, Ar, Depth + 1) != EX_EndFunctionParms)
		;
}

// Pairs of (name, value) ending with the pair whose name is None; the
// loaded form keeps them 4-byte aligned.
void LabelTable(INT& iCode, FArchive& Ar)
{
	checkAt((iCode & 3) == 0, CHECK_ScriptLabelTable);
	for (;;)
	{
		const FName Label = ReadName(iCode, Ar);
		ReadDword(iCode, Ar);
		if (Label == HN_None)
			return;
	}
}

// The operands of the tokens below 0x39.
void Operands(BYTE Token, INT& iCode, FArchive& Ar, INT Depth)
{
	const INT Next = Depth + 1;
	switch (Token)
	{
	case 0x00: case 0x01: case 0x02: case 0x20: case 0x29:
		ReadObject(iCode, Ar);
		break;
	case 0x03: case 0x15: case 0x2B: case 0x37:
		appThrowFormatted(TEXT("Bad expr token %02x"), (INT)Token);
	case 0x04: case 0x0D: case 0x0E:
		Expr(iCode, Ar, Next);
		break;
	case 0x05:
		ReadByte(iCode, Ar);
		Expr(iCode, Ar, Next);
		break;
	case 0x06:
		ReadWord(iCode, Ar);
		break;
	case 0x07: case 0x09: case 0x18:
		ReadWord(iCode, Ar);
		Expr(iCode, Ar, Next);
		break;
	case 0x0A:
		if (ReadWord(iCode, Ar) != EX_Skip)
			Expr(iCode, Ar, Next);
		break;
	case 0x0C:
		LabelTable(iCode, Ar);
		break;
	case 0x0F: case 0x10: case 0x14: case 0x1A:
		Expr(iCode, Ar, Next);
		Expr(iCode, Ar, Next);
		break;
	case 0x11:
		for (INT i = 0; i < 4; i++)
			Expr(iCode, Ar, Next);
		break;
	case 0x12: case 0x19:
		Expr(iCode, Ar, Next);
		ReadWord(iCode, Ar);
		ReadByte(iCode, Ar);
		Expr(iCode, Ar, Next);
		break;
	case 0x13: case 0x2E: case 0x36:
		ReadObject(iCode, Ar);
		Expr(iCode, Ar, Next);
		break;
	case 0x1B: case 0x38:
		ReadName(iCode, Ar);
		ExprList(iCode, Ar, Depth);
		break;
	case 0x1C:
		ReadObject(iCode, Ar);
		ExprList(iCode, Ar, Depth);
		break;
	case 0x1D: case 0x1E:
		ReadDword(iCode, Ar);
		break;
	case 0x1F:
		ReadText(iCode, Ar, 1);
		break;
	case 0x21:
		ReadName(iCode, Ar);
		break;
	case 0x22: case 0x23:
		for (INT i = 0; i < 3; i++)
			ReadDword(iCode, Ar);
		break;
	case 0x24: case 0x2C:
		ReadByte(iCode, Ar);
		break;
	case 0x2F:
		Expr(iCode, Ar, Next);
		ReadWord(iCode, Ar);
		break;
	case 0x32: case 0x33:
		ReadObject(iCode, Ar);
		Expr(iCode, Ar, Next);
		Expr(iCode, Ar, Next);
		break;
	case 0x34:
		ReadText(iCode, Ar, 2);
		break;
	case 0x35:
		Expr(iCode, Ar, Next);
		ReadWord(iCode, Ar);
		ReadWord(iCode, Ar);
		Expr(iCode, Ar, Next);
		ReadWord(iCode, Ar);
		Expr(iCode, Ar, Next);
		break;
	default:
		// No operands: 0x08, 0x0B, 0x16, 0x17, 0x25 to 0x28, 0x2A, 0x2D, 0x30, 0x31.
		break;
	}
}

INT Expr(INT& iCode, FArchive& Ar, INT Depth)
{
	if (Depth > SCRIPT_MAX_DEPTH)
		appThrowFormatted(TEXT("Script expression nesting too deep %i/%i"), Depth, (INT)SCRIPT_MAX_DEPTH);
	BYTE Token = 0;
	Ar << Token;
	iCode += 1;
	if (Token >= 0x39 && Token < EX_FirstExtended)
		Expr(iCode, Ar, Depth + 1);
	else if (Token >= EX_FirstNative)
		ExprList(iCode, Ar, Depth);
	else if (Token >= EX_FirstExtended)
	{
		ReadByte(iCode, Ar);
		ExprList(iCode, Ar, Depth);
	}
	else
		Operands(Token, iCode, Ar, Depth);
	return Token;
}

} // namespace

INT ScriptSerializer(INT& iCode, FArchive& Ar)
{
	return Expr(iCode, Ar, 1);
}
