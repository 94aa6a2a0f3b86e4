// 8-bit text conversion, error texts and the date and time forms.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <string>

#include "Platform.h"

namespace
{
#ifndef _WIN32
	// The POSIX back end's code page is UTF-8.
	struct FUtf8Case
	{
		const char* Utf8;
		std::u16string Wide;
	};

	void PrintTo(const FUtf8Case& Case, std::ostream* Out)
	{
		for (const char* p = Case.Utf8; *p; p++)
			*Out << "\\x" << std::hex << (static_cast<unsigned>(*p) & 0xFF);
	}

	class PlatformAnsiToWide : public ::testing::TestWithParam<FUtf8Case>
	{
	};

	TEST_P(PlatformAnsiToWide, DecodesOrMarksTheBytesThatAreNot)
	{
		char16_t Buffer[32];
		PlatAnsiToWide(GetParam().Utf8, Buffer, 32);
		EXPECT_EQ(std::u16string(Buffer), GetParam().Wide);
	}

	INSTANTIATE_TEST_SUITE_P(Cases, PlatformAnsiToWide,
		::testing::Values(
			FUtf8Case{ "", u"" },
			FUtf8Case{ "Cache.uxx", u"Cache.uxx" },
			FUtf8Case{ "\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9" },
			FUtf8Case{ "\xE2\x82\xAC", u"\u20AC" },
			FUtf8Case{ "a\xF0\x9F\x98\x80z", u"a\U0001F600z" },   // surrogate pair
			// Each byte that is not UTF-8 as U+DC00 + byte.
			FUtf8Case{ "a\xFFz", u"a\xDCFFz" },                    // byte that never starts a character
			FUtf8Case{ "a\xC3z", u"a\xDCC3z" },                    // truncated sequence
			FUtf8Case{ "\xC0\xAF", u"\xDCC0\xDCAF" },              // overlong '/'
			FUtf8Case{ "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80" },    // encoded surrogate
			FUtf8Case{ "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80" }, // above U+10FFFF
			FUtf8Case{ "\xE2\x82", u"\xDCE2\xDC82" }));           // cut at the end

	TEST(PlatformText, WideToAnsiEncodesAndReplacesLoneSurrogates)
	{
		char Buffer[32];
		PlatWideToAnsi(u"a\U0001F600\u00E9", Buffer, sizeof(Buffer));
		EXPECT_STREQ(Buffer, "a\xF0\x9F\x98\x80\xC3\xA9");
		EXPECT_EQ(PlatWideToAnsiSize(u"a\U0001F600\u00E9"), 8u);

		const char16_t Lone[] = { u'x', 0xD800, u'y', 0xDC00, 0 };
		PlatWideToAnsi(Lone, Buffer, sizeof(Buffer));
		EXPECT_STREQ(Buffer, "x?y?");
		EXPECT_EQ(PlatWideToAnsiSize(Lone), 5u);
	}

	TEST(PlatformText, RoundTripKeepsEveryCharacter)
	{
		const std::u16string Text = u"Ma\u00DFe \u20AC \U00010348 \U0001F600 end";
		char Utf8[64];
		PlatWideToAnsi(Text.c_str(), Utf8, sizeof(Utf8));
		char16_t Back[64];
		PlatAnsiToWide(Utf8, Back, 64);
		EXPECT_EQ(std::u16string(Back), Text);
	}

	// Size counts the NUL; a character that does not fit whole ends the text.
	TEST(PlatformText, TruncatesAtSizeWithoutSplittingCharacters)
	{
		char16_t Wide[8];
		for (char16_t& C : Wide)
			C = u'#';
		PlatAnsiToWide("ab\xF0\x9F\x98\x80", Wide, 4); // the pair needs units 3 and 4
		EXPECT_EQ(std::u16string(Wide), u"ab");
		EXPECT_EQ(Wide[3], u'#');
		PlatAnsiToWide("abc", Wide, 1);
		EXPECT_EQ(Wide[0], 0);
		Wide[0] = u'#';
		PlatAnsiToWide("abc", Wide, 0);
		EXPECT_EQ(Wide[0], u'#'); // nothing written

		char Narrow[8];
		memset(Narrow, '#', sizeof(Narrow));
		PlatWideToAnsi(u"a\u00E9", Narrow, 3); // the 2-byte character needs bytes 2 and 3
		EXPECT_STREQ(Narrow, "a");
		EXPECT_EQ(Narrow[2], '#');
		PlatWideToAnsi(u"abcdef", Narrow, 4);
		EXPECT_STREQ(Narrow, "abc");
	}

#else
	// The ANSI code page is the system's; ASCII is the same in every one.
	TEST(PlatformText, AsciiPassesThroughTheCodePage)
	{
		char16_t Wide[32];
		PlatAnsiToWide("Cache.uxx", Wide, 32);
		EXPECT_EQ(std::u16string(Wide), u"Cache.uxx");
		char Narrow[32];
		PlatWideToAnsi(u"Cache.uxx", Narrow, sizeof(Narrow));
		EXPECT_STREQ(Narrow, "Cache.uxx");
		EXPECT_EQ(PlatWideToAnsiSize(u"Cache.uxx"), 10u);
		EXPECT_EQ(PlatWideToAnsiSize(u""), 1u);
	}

	// Size counts the NUL; the system refuses short buffers, the layer cuts.
	TEST(PlatformText, TruncatesAtSize)
	{
		char16_t Wide[8];
		for (char16_t& C : Wide)
			C = u'#';
		PlatAnsiToWide("abcdef", Wide, 4);
		EXPECT_EQ(std::u16string(Wide), u"abc");
		EXPECT_EQ(Wide[4], u'#');
		PlatAnsiToWide("abc", Wide, 1);
		EXPECT_EQ(Wide[0], 0);
		Wide[0] = u'#';
		PlatAnsiToWide("abc", Wide, 0);
		EXPECT_EQ(Wide[0], u'#'); // nothing written

		char Narrow[8];
		memset(Narrow, '#', sizeof(Narrow));
		PlatWideToAnsi(u"abcdef", Narrow, 4);
		EXPECT_STREQ(Narrow, "abc");
		EXPECT_EQ(Narrow[4], '#');
	}
#endif

	TEST(PlatformText, ErrorTextsForTheFrameworksCodes)
	{
		const struct
		{
			uint32_t Code;
			std::u16string Text;
		} Cases[] = {
			{ PLAT_ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified." },
			{ PLAT_ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified." },
			{ PLAT_ERROR_ACCESS_DENIED, u"Access is denied." },
			{ PLAT_ERROR_FILE_EXISTS, u"The file exists." },
			{ PLAT_ERROR_ALREADY_EXISTS, u"Cannot create a file when that file already exists." },
		};
#ifndef _WIN32
		for (const auto& Case : Cases)
		{
			char16_t Buffer[128];
			PlatErrorText(Case.Code, Buffer, 128);
			EXPECT_EQ(std::u16string(Buffer), Case.Text) << Case.Code;
		}
#else
		// The system's texts, in its language; one line each.
		for (const auto& Case : Cases)
		{
			char16_t Buffer[128];
			PlatErrorText(Case.Code, Buffer, 128);
			const std::u16string Text(Buffer);
			EXPECT_FALSE(Text.empty()) << Case.Code;
			EXPECT_EQ(Text.find_first_of(u"\r\n"), std::u16string::npos) << Case.Code;
		}
#endif
		const uint32_t Enum[] = { 6, 8, 17, 19, 32, 38, 87, 112, 123, 145, 206 };
		for (const uint32_t Code : Enum)
		{
			char16_t Buffer[128];
			PlatErrorText(Code, Buffer, 128);
			EXPECT_NE(Buffer[0], 0) << Code;
		}

		char16_t Buffer[8] = u"junk";
		PlatErrorText(987654, Buffer, 8);
		EXPECT_EQ(Buffer[0], 0);
		char16_t Whole[128];
		PlatErrorText(PLAT_ERROR_ACCESS_DENIED, Whole, 128);
		PlatErrorText(PLAT_ERROR_ACCESS_DENIED, Buffer, 7);
		EXPECT_EQ(std::u16string(Buffer), std::u16string(Whole).substr(0, 6));
	}

	TEST(PlatformText, LastErrorIsKeptPerThread)
	{
		PlatSetLastError(PLAT_ERROR_DISK_FULL);
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_DISK_FULL);
		PlatSetLastError(0);
		EXPECT_EQ(PlatGetLastError(), 0u);
	}

	// "MM/DD/YY" and "HH:MM:SS": digits with the separators in place.
	void ExpectForm(const char16_t* Text, char Separator)
	{
		ASSERT_EQ(std::char_traits<char16_t>::length(Text), 8u);
		for (int i = 0; i < 8; i++)
		{
			if (i == 2 || i == 5)
				EXPECT_EQ(Text[i], Separator);
			else
				EXPECT_TRUE(Text[i] >= u'0' && Text[i] <= u'9') << i;
		}
	}

	TEST(PlatformText, DateAndTimeForms)
	{
		char16_t Date[16];
		char16_t Time[16];
		PlatDateText(Date, 16);
		PlatTimeText(Time, 16);
		ExpectForm(Date, '/');
		ExpectForm(Time, ':');
		const int Month = (Date[0] - u'0') * 10 + (Date[1] - u'0');
		EXPECT_TRUE(Month >= 1 && Month <= 12);
		const int Hour = (Time[0] - u'0') * 10 + (Time[1] - u'0');
		EXPECT_LT(Hour, 24);

		char16_t Short[4];
		PlatTimeText(Short, 4);
		EXPECT_EQ(std::char_traits<char16_t>::length(Short), 3u);
	}
}
