// Checks the rules every fuzz target runs under (FuzzSupport.h), as a
// target whose input's first byte says what to do: 'm' throws a message
// text (accepted), 't' throws something else, 'f' raises a fatal error,
// 'x' ends the process the framework's way, 'n' adds names and checks
// that the end of the input forgets them. Each case prints what happened;
// the test suite matches that output (tests/fuzz/CMakeLists.txt).
#include <cstdio>

#include "FuzzSupport.h"

namespace
{
	void CheckNamesForgotten()
	{
		const INT Before = FName::Entries.Num();
		INT Added = 0;
		{
			Fuzz::FInput Input;
			Added = FName(TEXT("NameOfOneInput")).GetIndex();
			FName(TEXT("AnotherNameOfOneInput"));
		}
		if (FName::Entries.Num() != Before)
			Fuzz::Fail("the names of an input were kept");
		Fuzz::FInput Input;
		if (FName(TEXT("NameOfOneInput")).GetIndex() != Added || FName(TEXT("NameOfOneINPUT")).GetIndex() != Added)
			Fuzz::Fail("a forgotten name was found again");
		std::printf("names of an input forgotten\n");
	}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	Fuzz::Start();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size == 0)
		return 0;
	switch (Data[0])
	{
	case 'm':
		if (Fuzz::Guarded([] { appThrowFormatted(TEXT("Bad name index %i/%i"), 7, 3); }))
			std::printf("message accepted\n");
		break;
	case 't':
		Fuzz::Guarded([] { throw 1; });
		break;
	case 'f':
		Fuzz::Guarded([] { appErrorf(TEXT("Out of %s"), TEXT("luck")); });
		break;
	case 'x':
		Fuzz::Guarded([] { appRequestExit(1); });
		break;
	case 'n':
		CheckNamesForgotten();
		break;
	}
	return 0;
}
