// The formatter: conversions, flags, widths, argument widths and the
// buffer limit.
#include <cmath>
#include <climits>
#include <gtest/gtest.h>
#include "TestEnvironment.h"

namespace
{

// Returns the formatted text and checks on the way that the reported count equals its length, so
// every case also covers the return value. A text too long for the 4096 characters would report -1
// and fail here.
std::u16string FormatV(const TCHAR* Fmt, va_list Args)
{
	TCHAR Buffer[4096];
	const INT Result = appFormatV(Buffer, ARRAY_COUNT(Buffer), Fmt, Args);
	EXPECT_EQ(Result, appStrlen(Buffer));
	return Buffer;
}

std::u16string Format16(const TCHAR* Fmt, ...)
{
	va_list Args;
	va_start(Args, Fmt);
	// FormatV consumes Args, so the result is taken in full before va_end.
	const std::u16string Result = FormatV(Fmt, Args);
	va_end(Args);
	return Result;
}

// Narrows the result so that the case tables can hold plain char literals.
std::string Format(const TCHAR* Fmt, ...)
{
	va_list Args;
	va_start(Args, Fmt);
	const std::u16string Result = FormatV(Fmt, Args);
	va_end(Args);
	return Narrow(Result.c_str());
}

// One row of a table. Actual is already formatted when the table is built, so the arguments need
// not be stored and ExpectAll only has to compare.
struct FFormatCase
{
	const char* Fmt;
	const char* Expected;
	std::string Actual;
};

// N is deduced from the array, so a table needs no count. A failed row is reported with its format
// and the loop goes on.
template <size_t N>
void ExpectAll(const FFormatCase (&Cases)[N])
{
	for (const FFormatCase& Case : Cases)
		EXPECT_EQ(Case.Actual, Case.Expected) << "format " << Case.Fmt;
}

// Every case passes at least one argument; the extra 0 is ignored.
#define CASE(Fmt, Expected, ...) { Fmt, Expected, Format(TEXT(Fmt), __VA_ARGS__) }

} // namespace

TEST(Format, Conversions)
{
	// Some rows sit on an edge. With "%.0f" the tie 2.5 goes to the even 2, -0.0 keeps its sign,
	// and "%g" leaves 0.0001 in fixed form but turns to an exponent one decimal place lower.
	const FFormatCase Cases[] = {
		CASE("plain", "plain", 0),
		CASE("%i", "42", 42),
		CASE("%d", "-7", -7),
		CASE("%i", "-2147483648", INT_MIN),
		CASE("%i", "-1", (INT)0xFFFFFFFF),
		CASE("%u", "4294967295", 0xFFFFFFFFu),
		CASE("%x", "ff", 255),
		CASE("%X", "FF", 255),
		CASE("%x", "deadbeef", 0xDEADBEEFu),
		CASE("%o", "10", 8),
		CASE("%c", "A", 'A'),
		CASE("%s", "abc", TEXT("abc")),
		CASE("%s", "(null)", (const TCHAR*)nullptr),
		CASE("%s=%i", "Key=3", TEXT("Key"), 3),
		CASE("%%", "%", 0),
		CASE("100%%", "100%", 0),
		CASE("%f", "1.500000", 1.5),
		CASE("%f", "0.100000", 0.1),
		CASE("%f", "733.500000", (double)733.5f),
		CASE("%f", "-0.000000", -0.0),
		CASE("%.2f", "3.14", 3.14159),
		CASE("%.0f", "2", 2.5),
		CASE("%e", "1.234568e+04", 12345.678),
		CASE("%E", "1.234568E+04", 12345.678),
		CASE("%g", "0.0001", 0.0001),
		CASE("%g", "1e-05", 0.00001),
		CASE("%g", "100000", 100000.0),
		CASE("%G", "1E+20", 1e20),
		CASE("%#g", "1.00000", 1.0),
		CASE("%f", "inf", HUGE_VAL),
		CASE("%F", "-INF", -HUGE_VAL),
		CASE("%5f", "  nan", std::nan("")),
		CASE("%+f", "+inf", HUGE_VAL),
	};
	ExpectAll(Cases);
}

TEST(Format, FlagsWidthsAndPrecisions)
{
	// The rows also settle which flag wins. '-' overrides '0', and a precision on an integer turns
	// zero padding off: "%08.3i" of 7 gives five blanks and "007". A precision of 0 prints no
	// digits for the value 0, and '#' adds no "0x" to it. An argument width of -4 means
	// left-aligned in 4, and an argument precision of -1 counts as none given. Infinity is padded
	// with blanks even under '0'.
	const FFormatCase Cases[] = {
		CASE("%5i", "   42", 42),
		CASE("%-5i|", "42   |", 42),
		CASE("%05i", "-0042", -42),
		CASE("%-05i|", "-42  |", -42),
		CASE("%+i", "+5", 5),
		CASE("%+i", "-5", -5),
		CASE("% i", " 5", 5),
		CASE("%+u", "5", 5u),
		CASE("%.3i", "007", 7),
		CASE("%8.3i", "    -007", -7),
		CASE("%08.3i", "     007", 7),
		CASE("[%.0i]", "[]", 0),
		CASE("%02x", "05", 5),
		CASE("%02x", "abc", 0xABC),
		CASE("%02X", "0A", 10),
		CASE("%08X", "0000BEEF", 0xBEEF),
		CASE("%#x", "0xff", 255),
		CASE("%#X", "0XFF", 255),
		CASE("%#x", "0", 0),
		CASE("%#06x", "0x00ff", 255),
		CASE("%#o", "010", 8),
		CASE("%#o", "0", 0),
		CASE("%3c|", "  x|", 'x'),
		CASE("%-3c|", "x  |", 'x'),
		CASE("%5s", "  abc", TEXT("abc")),
		CASE("%-5s|", "abc  |", TEXT("abc")),
		CASE("%.2s", "ab", TEXT("abc")),
		CASE("%05s", "  abc", TEXT("abc")),
		CASE("%*s", "  ab", 4, TEXT("ab")),
		CASE("%-*s|", "ab  |", 4, TEXT("ab")),
		CASE("%*s|", "ab  |", -4, TEXT("ab")),
		CASE("%.*s", "a", 1, TEXT("abc")),
		CASE("%.*s", "abc", -1, TEXT("abc")),
		CASE("%*.*f", "  1.50", 6, 2, 1.5),
		CASE("%8.3f", "  -1.500", -1.5),
		CASE("%08.3f", "-001.500", -1.5),
		CASE("%-8.1f|", "2.0     |", 2.0),
		CASE("%+.1f", "+2.0", 2.0),
		CASE("% .1f", " 2.0", 2.0),
		CASE("%010.2e", "-01.50e+00", -1.5),
		CASE("%06f", "   inf", HUGE_VAL),
		CASE("%#.0f", "3.", 3.0),
	};
	ExpectAll(Cases);
}

// Without a modifier an integer argument is 32 bits; only "ll" and "I64"
// take a 64-bit argument and print it in full.
TEST(Format, ArgumentWidths)
{
	// 2 to the 40th has 32 zero low bits. A formatter that read only half of it would print 0 and
	// upset the argument after it.
	const SQWORD Big = (SQWORD)1 << 40;
	// The short forms cut the value down before printing: 70000 - 65536 = 4464 for "%hi", 300 -
	// 256 = 44 for "%hhu", and 255 read as a signed byte is -1. In "%020lli" the sign counts among
	// the 20 characters.
	const FFormatCase Cases[] = {
		CASE("%lli", "-9223372036854775808", (SQWORD)INT64_MIN),
		CASE("%llu", "18446744073709551615", (QWORD)UINT64_MAX),
		CASE("%I64d", "4294967296", (SQWORD)0x100000000LL),
		CASE("%I64u", "18446744073709551615", (QWORD)UINT64_MAX),
		CASE("%llx", "1ffffffff", (QWORD)0x1FFFFFFFFULL),
		CASE("%I64X", "FFFFFFFFFFFFFFFF", (QWORD)UINT64_MAX),
		CASE("%020lli", "-0000000000000000005", (SQWORD)-5),
		// The next argument is taken after the full 64 bits.
		CASE("%lli %i", "1099511627776 7", Big, 7),
		CASE("%i %llu %s", "1 1099511627776 x", 1, (QWORD)Big, TEXT("x")),
		CASE("%i", "5", (INT)(SQWORD)0x100000005LL),
		CASE("%u", "5", (DWORD)(QWORD)0x100000005ULL),
		CASE("%li", "-5", -5),
		CASE("%lu", "4294967295", 0xFFFFFFFFu),
		CASE("%hi", "4464", 70000),
		CASE("%hu", "65535", -1),
		CASE("%hhu", "44", 300),
		CASE("%hhi", "-1", 255),
		CASE("%zu", "123", (size_t)123),
		CASE("%lf", "1.000000", 1.0),
	};
	ExpectAll(Cases);
}

TEST(Format, UnknownConversionsPrintLiterally)
{
	// The whole sequence is copied, its width included, and formatting goes on behind it. "%n"
	// takes no argument: the 7 is still there for the "%i" that follows.
	const FFormatCase Cases[] = {
		CASE("%q", "%q", 0),
		CASE("a%5qb", "a%5qb", 0),
		CASE("abc%", "abc%", 0),
		CASE("%-", "%-", 0),
		CASE("%n|%i", "%n|7", 7),
		CASE("%I32i", "%I32i", 0),
	};
	ExpectAll(Cases);
}

TEST(Format, CharactersBeyondLatin1PassThrough)
{
	// Compared as 16-bit text, without narrowing. If only the low byte 0x3A were kept, a ':' would
	// come out.
	EXPECT_EQ(Format16(TEXT("%c"), 0x263A), std::u16string(u"\u263A"));
	EXPECT_EQ(Format16(TEXT("<%s>"), u"\u4E2D\u00E9"), std::u16string(u"<\u4E2D\u00E9>"));
	EXPECT_EQ(Format16(u"\u4E2D%i", 1), std::u16string(u"\u4E2D" u"1"));
}

TEST(Format, PointerIsFixedWidthHexadecimal)
{
	// Two digits for each byte of a pointer, less the four of "12AB": with 8-byte pointers that is
	// twelve zeros in front. There is no "0x", and the letters are upper case.
	const std::string Expected = std::string(2 * sizeof(void*) - 4, '0') + "12AB";
	EXPECT_EQ(Format(TEXT("%p"), (void*)0x12AB), Expected);
}

TEST(Format, BufferLimit)
{
	// Larger than any limit passed below, so that the element just past the limit can be
	// inspected.
	TCHAR Buffer[1100];
	const std::u16string Text1023(1023, 'a');
	const std::u16string Text1024(1024, 'b');

	// 1023 characters fit a buffer of 1024 at once.
	EXPECT_EQ(appFormat(Buffer, 1024, TEXT("%s"), Text1023.c_str()), 1023);
	EXPECT_EQ(std::u16string(Buffer), Text1023);

	// 1024 do not: the first 1023 and a NUL are kept, nothing beyond is written.
	std::fill(std::begin(Buffer), std::end(Buffer), (TCHAR)'#');
	EXPECT_EQ(appFormat(Buffer, 1024, TEXT("%s"), Text1024.c_str()), -1);
	EXPECT_EQ(Buffer[1023], 0);
	EXPECT_EQ(std::u16string(Buffer), Text1024.substr(0, 1023));
	EXPECT_EQ(Buffer[1024], '#');

	// A width or padding that crosses the limit is cut the same way.
	std::fill(std::begin(Buffer), std::end(Buffer), (TCHAR)'#');
	EXPECT_EQ(appFormat(Buffer, 8, TEXT("%20i"), 5), -1);
	// The full text would be 19 blanks and the 5. A limit of 8 leaves room for seven blanks and
	// the NUL, so the digit is lost.
	EXPECT_EQ(std::u16string(Buffer), std::u16string(7, ' '));
	EXPECT_EQ(Buffer[8], '#');

	// A limit of 1 has room for the NUL alone: the empty text fits and counts 0, while "x" is cut
	// to an empty string.
	EXPECT_EQ(appFormat(Buffer, 1, TEXT("")), 0);
	EXPECT_EQ(appFormat(Buffer, 1, TEXT("x")), -1);
	EXPECT_EQ(Buffer[0], 0);
	Buffer[0] = '#';
	// With a limit of 0 there is no room even for the NUL, so the marker must survive.
	EXPECT_EQ(appFormat(Buffer, 0, TEXT("x")), -1);
	EXPECT_EQ(Buffer[0], '#');
}

TEST(Format, StringFormatGrowsPastTheFirstBuffer)
{
	// The lengths lie on both sides of 1024 and 2048, where a buffer of such a size would just
	// hold or just miss the text with its NUL.
	for (INT Length : { 0, 1, 1023, 1024, 2047, 2048, 5000 })
	{
		const std::u16string Text(Length, 'q');
		const FString Result = FString::Format(TEXT("%s"), Text.c_str());
		EXPECT_EQ(Result.Length(), Length);
		// The capacity counts the NUL and has no slack: 1023 characters give 1024. An empty string
		// owns no storage.
		EXPECT_EQ(Result.GetCapacity(), Length ? Length + 1 : 0);
		EXPECT_EQ(std::u16string(*Result), Text);
	}
	EXPECT_EQ(Narrow(FString::Format(TEXT("%s has %i (%f)"), TEXT("x"), 3, 0.5)), "x has 3 (0.500000)");
}
