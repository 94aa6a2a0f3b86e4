/*
 * Checks how wide text becomes UTF-8, with one table feeding appToUtf8 and PlatWideToUtf8.
 * FromUnits builds the input unit by unit, so unpaired surrogates reach the conversions as they
 * are. PlatWideUtf8Length is held to the size of the appToUtf8 result.
 */
#include <gtest/gtest.h>
#include <string>
#include "TestEnvironment.h"
#include "UnUtf8.h"

namespace
{

FString FromUnits(const std::u16string& Units)
{
	FString Text;
	for (char16_t Unit : Units)
	{
		const TCHAR One[2] = { Unit, 0 };
		Text += One;
	}
	return Text;
}

// Text that must be valid UTF-8 and text for the system differ only in a
// lone surrogate.
TEST(Utf8, LoneSurrogatesAreU_FFFDInUtf8TextAndQuestionMarksForTheSystem)
{
	const struct
	{
		std::u16string Text;
		std::string File;
		std::string System;
	} Cases[] =
	{
		{ u"", "", "" },
		{ u"Cache.uxx", "Cache.uxx", "Cache.uxx" },
		{ u"Nam\u00E9 \u20AC", "Nam\xC3\xA9 \xE2\x82\xAC", "Nam\xC3\xA9 \xE2\x82\xAC" },
		{ u"a\U0001F600z", "a\xF0\x9F\x98\x80z", "a\xF0\x9F\x98\x80z" },
		{ std::u16string(u"x") + (char16_t)0xD800 + u"y", "x\xEF\xBF\xBDy", "x?y" },
		{ std::u16string(u"x") + (char16_t)0xDC00, "x\xEF\xBF\xBD", "x?" },
		{ std::u16string(1, (char16_t)0xD83D), "\xEF\xBF\xBD", "?" },
		// A low half before its high half is two lone halves.
		{ std::u16string(1, (char16_t)0xDE00) + (char16_t)0xD83D, "\xEF\xBF\xBD\xEF\xBF\xBD", "??" },
	};
	for (const auto& Case : Cases)
	{
		const FString Text = FromUnits(Case.Text);
		EXPECT_EQ(appToUtf8(Text), Case.File) << Case.System;
		char Buffer[64];
		const size_t Bytes = PlatWideToUtf8(*Text, Text.Length(), Buffer, sizeof(Buffer), PLAT_LONE_SURROGATE_QUESTION_MARK);
		EXPECT_EQ(std::string(Buffer, Bytes), Case.System);
		// A lone surrogate takes three bytes as U+FFFD but one as a question mark: x, 0xD800, y
		// gives 5 here against 3 in System.
		EXPECT_EQ(PlatWideUtf8Length(*Text, Text.Length(), PLAT_LONE_SURROGATE_REPLACEMENT), Case.File.size()) << Case.System;
	}
}

TEST(Utf8, KeepsNulCharactersWithinTheText)
{
	FString Text(TEXT("ab"));
	// The length stays 2, so the expected string needs its explicit length too.
	Text(0) = 0;
	EXPECT_EQ(appToUtf8(Text), std::string("\0b", 2));
}

}
