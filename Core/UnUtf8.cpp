// The UTF-8 form of text that must be valid UTF-8 (UnUtf8.h).
#include "UnUtf8.h"
#include "Platform.h"

std::string appToUtf8(const FString& Text)
{
	const size_t Length = Text.Length();
	const size_t Bytes = PlatWideUtf8Length(*Text, Length, PLAT_LONE_SURROGATE_REPLACEMENT);
	std::string Result(Bytes + 1, '\0');
	PlatWideToUtf8(*Text, Length, &Result[0], Result.size(), PLAT_LONE_SURROGATE_REPLACEMENT);
	Result.resize(Bytes);
	return Result;
}
