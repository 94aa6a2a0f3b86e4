// The script bytecode walker on its own. The input's first byte sets the
// count the walk starts from (its lowest two bits, which decide whether a
// label table is aligned); the rest is the bytecode, read from a file
// through a package reader with small tables, as the analysis reads
// class data. Expressions are walked one after another to the end of the
// file; a walk may end on any message text, the reader's included.
#include "FLinkerLoad.h"
#include "FuzzSupport.h"
#include "ScriptSerializer.h"

namespace
{
	enum { NAME_COUNT = 16, IMPORT_COUNT = 4, EXPORT_COUNT = 8 };

	// Object operands are checked against the tables only, name operands
	// against the names' count; their entries never matter.
	void FillTables(FLinkerLoad& Linker)
	{
		for (INT i = 0; i < NAME_COUNT; i++)
			Linker.Names.Append(i ? FName(HN_Core) : FName());
		Linker.Imports.AddDefaulted(IMPORT_COUNT);
		Linker.Exports.AddDefaulted(EXPORT_COUNT);
	}

	void WalkToEnd(FLinkerLoad& Linker, INT StartCount)
	{
		INT iCode = StartCount;
		while (Linker.Tell() < Linker.TotalSize())
		{
			const INT Before = iCode, At = Linker.Tell();
			const INT Token = ScriptSerializer(iCode, Linker);
			if (Token < 0 || Token > 255)
				Fuzz::Fail("the walker returned the token " + std::to_string(Token));
			if (iCode <= Before || Linker.Tell() <= At)
				Fuzz::Fail("an expression that counted or read nothing");
		}
	}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	Fuzz::Start();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size < 1)
		return 0;
	Fuzz::FInput Input;
	const std::string Path = Fuzz::ScratchFolder() + "/script.bin";
	Fuzz::WriteFile(Path, Data + 1, Size - 1);
	FLinkerLoad Linker;
	FillTables(Linker);
	Linker.IsLoading = 1;
	Linker.Reader = GFileManager->CreateFileReader(Widen(Path).c_str(), 0, &GNull);
	if (!Linker.Reader)
		Fuzz::Fail("cannot open the scratch file");
	Fuzz::Guarded([&] { WalkToEnd(Linker, Data[0] & 3); });
	return 0;
}
