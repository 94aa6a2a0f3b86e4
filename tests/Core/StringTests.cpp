// FString, the text utilities, thrown messages and whole text files.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include "TestEnvironment.h"
#include "FFileManagerWindows.h"

namespace
{

// Exercises the string class, the free text functions, thrown messages and the reading and saving
// of text files, largely through tables of inputs and expected results. The string tests check
// storage as well as text: the count includes the NUL, an empty string has no block, and capacity
// shows whether an operation allocates exactly or with room to spare. The file tests write and
// read raw bytes through standard streams, so the loader and saver are not used to check
// themselves. One test replaces the global file manager with a failing one and must put it back.
std::string ReadBytes(const std::string& Path)
{
	std::ifstream File(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}

// Binary mode keeps line ends as given, and the explicit size lets the bytes include NULs. The
// stream closes on return, so the file is complete before the code under test opens it.
void WriteBytes(const std::string& Path, const std::string& Bytes)
{
	std::ofstream File(Path, std::ios::binary);
	File.write(Bytes.data(), Bytes.size());
}

bool Exists(const std::string& Path)
{
	return std::ifstream(Path).good();
}

} // namespace

// ---------------------------------------------------------------------------
// FString.

TEST(String, EmptyStringHasTextButNoStorage)
{
	const FString Empty;
	EXPECT_EQ(Empty.Length(), 0);
	EXPECT_EQ(Empty.GetData(), nullptr);
	// Dereferencing gives a pointer to a NUL even though GetData() is null, so callers can pass
	// *Text on without a check.
	ASSERT_NE(*Empty, nullptr);
	EXPECT_EQ(**Empty, 0);
	EXPECT_EQ(Empty.Find(TEXT("x"), FIND_FROM_END), -1);
	// In an empty string the empty text is found from the start but not from the end, where there
	// is no last character to begin at.
	EXPECT_EQ(Empty.Find(TEXT(""), FIND_FROM_END), -1);
	EXPECT_EQ(Empty.Find(TEXT(""), FIND_FROM_START), 0);

	const FString FromEmptyText(TEXT(""));
	EXPECT_EQ(FromEmptyText.Num(), 0);
	EXPECT_EQ(FromEmptyText.GetData(), nullptr);
}

TEST(String, ConstructionAndAssignmentAreExact)
{
	const FString Text(TEXT("abc"));
	// Three characters and the NUL make 4, and construction reserves no more than that.
	EXPECT_EQ(Text.Num(), 4);
	EXPECT_EQ(Text.GetCapacity(), 4);

	FString Copy(Text);
	EXPECT_EQ(Copy.GetCapacity(), 4);
	// The copy has its own block, so writing through it leaves the original alone.
	EXPECT_NE(Copy.GetData(), Text.GetData());
	Copy(0) = 'X';
	EXPECT_EQ(Narrow(Text), "abc");

	FString Assigned;
	Assigned = TEXT("abc");
	EXPECT_EQ(Assigned.Num(), 4);
	EXPECT_EQ(Assigned.GetCapacity(), 4);
	Assigned = TEXT("longer text");
	EXPECT_EQ(Assigned.GetCapacity(), 12);
	Assigned = Text;
	// Assignment fits the block to the new text in both directions: 12 for the 11 characters
	// above, then back to 4.
	EXPECT_EQ(Assigned.GetCapacity(), 4);
	EXPECT_EQ(Narrow(Assigned), "abc");
	// Through a reference, as self-assignment happens in real code.
	const FString& Same = Assigned;
	Assigned = Same;
	EXPECT_EQ(Narrow(Assigned), "abc");
	// The source points into the string's own block, so the text must be read before that block is
	// freed or overwritten.
	Assigned = *Assigned;
	EXPECT_EQ(Narrow(Assigned), "abc");
	Assigned = TEXT("");
	EXPECT_EQ(Assigned.Num(), 0);
	EXPECT_EQ(Assigned.GetCapacity(), 0);
	EXPECT_EQ(Assigned.GetData(), nullptr);
}

TEST(String, AppendUsesArrayGrowth)
{
	FString Text;
	Text += TEXT("abc");
	EXPECT_EQ(Text.Num(), 4);
	// Unlike construction, appending leaves slack: 4 units are used out of 37, so the next append
	// goes from 4 to 6 without a larger block. The two new characters add 2 and not 3, because the
	// old NUL is overwritten.
	EXPECT_EQ(Text.GetCapacity(), 37);
	Text += TEXT("de");
	EXPECT_EQ(Text.Num(), 6);
	EXPECT_EQ(Text.GetCapacity(), 37);
	Text += TEXT("");
	EXPECT_EQ(Text.Num(), 6);
	Text += FString(TEXT("f"));
	EXPECT_EQ(Narrow(Text), "abcdef");
}

TEST(String, AppendAndAssignOwnText)
{
	// Exact capacity, so the append must move the block it reads from.
	FString Text(TEXT("abc"));
	Text += *Text;
	EXPECT_EQ(Narrow(Text), "abcabc");
	Text += Text;
	EXPECT_EQ(Narrow(Text), "abcabcabcabc");
	// The string has 12 characters here, so offset 9 is its last "abc", and the append makes 15.
	Text += *Text + 9;
	EXPECT_EQ(Narrow(Text), "abcabcabcabcabc");

	FString Tail(TEXT("abcdef"));
	// Source and target overlap: "cdef" lies inside the block it replaces. The result is again
	// exact, 4 characters and the NUL.
	Tail = *Tail + 2;
	EXPECT_EQ(Narrow(Tail), "cdef");
	EXPECT_EQ(Tail.GetCapacity(), 5);
}

TEST(String, EqualityComparesTheText)
{
	const struct { const char* A; const char* B; bool Equal; } Cases[] =
	{
		{ "", "", true }, { "abc", "abc", true }, { "abc", "ABC", false }, { "abc", "ab", false }, { "", "a", false },
	};
	for (const auto& Case : Cases)
	{
		const FString A(Widen(Case.A).c_str()), B(Widen(Case.B).c_str());
		EXPECT_EQ(A == B, Case.Equal) << Case.A << " " << Case.B;
		EXPECT_EQ(B == A, Case.Equal) << Case.A << " " << Case.B;
		EXPECT_EQ(A != B, !Case.Equal) << Case.A << " " << Case.B;
	}
	// An empty string holds no storage, and equals one that was emptied.
	FString Emptied(TEXT("x"));
	Emptied = TEXT("");
	EXPECT_TRUE(Emptied == FString());
}

TEST(String, FindNoCaseSetsOnlyAsciiCaseAside)
{
	TArray<FString> Texts;
	for (const char16_t* Text : { u"utx", u"UNR", u"\u00C4x", u"unr" })
		Texts.Append(FString(Text));
	// "unr" is in the list twice, as "UNR" and "unr", and the first one's index is returned. A
	// match needs the whole text, so "ut" finds nothing, and the accented letter must agree in
	// case because only ASCII is folded.
	const struct { const char16_t* Text; INT Found; } Cases[] =
	{
		{ u"utx", 0 }, { u"UTX", 0 }, { u"unr", 1 }, { u"\u00C4X", 2 }, { u"\u00E4x", -1 }, { u"ut", -1 }, { u"", -1 },
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(appFindNoCase(Texts, Case.Text), Case.Found) << Narrow(FString(Case.Text));
	EXPECT_EQ(appFindNoCase(TArray<FString>(), TEXT("u")), -1);
}

TEST(String, Concatenation)
{
	const FString Joined = FString(TEXT("ab")) + TEXT("cd");
	EXPECT_EQ(Narrow(Joined), "abcd");
	// The sum is allocated exactly, 4 characters and one NUL, where += would leave slack.
	EXPECT_EQ(Joined.GetCapacity(), 5);
	EXPECT_EQ(Narrow(FString() + TEXT("x")), "x");
	EXPECT_EQ((FString() + FString()).Num(), 0);
}

// The join puts in the platform's separator, and only that one at the end
// of the folder counts as there already.
TEST(String, PathJoin)
{
	// An empty folder adds no separator, so the name stays relative, while an empty name still
	// gets one after the folder. "C:/" gains a backslash because the forward slash is not the
	// platform's separator.
	const struct { const TCHAR* A; const TCHAR* B; const char* Expected; } Cases[] = {
#ifdef _WIN32
		{ TEXT("C:\\Cache"), TEXT("x.uxx"), "C:\\Cache\\x.uxx" },
		{ TEXT("C:\\Cache\\"), TEXT("x.uxx"), "C:\\Cache\\x.uxx" },
		{ TEXT(""), TEXT("x.uxx"), "x.uxx" },
		{ TEXT("C:/"), TEXT("x"), "C:/\\x" },
		{ TEXT("C:"), TEXT(""), "C:\\" },
#else
		{ TEXT("/home/me/Cache"), TEXT("x.uxx"), "/home/me/Cache/x.uxx" },
		{ TEXT("/home/me/Cache/"), TEXT("x.uxx"), "/home/me/Cache/x.uxx" },
		{ TEXT(""), TEXT("x.uxx"), "x.uxx" },
		{ TEXT("Cache\\"), TEXT("x"), "Cache\\/x" },
		{ TEXT("/"), TEXT("x"), "/x" },
		{ TEXT("Cache"), TEXT(""), "Cache/" },
#endif
	};
	for (const auto& Case : Cases)
	{
		const FString Result = FString(Case.A) * Case.B;
		EXPECT_EQ(Narrow(Result), Case.Expected);
		EXPECT_EQ(Result.GetCapacity(), Result.Num());
	}
	EXPECT_EQ(Narrow(FString(TEXT("a")) * FString(TEXT("b"))), std::string("a") + GNativeSeparator + "b");
}

TEST(String, LeftAndMid)
{
	const FString Six(TEXT("abcdef"));
	const FString Three(TEXT("abc"));
	// With six characters, Mid(2, -1) ends at 2 + 0xFFFFFFFF, which wraps to 1; that is before the
	// start, so nothing is left. Mid(1, -2) ends at 0xFFFFFFFF, which is cut to 6 and gives
	// "bcdef". A start of -1 is a huge unsigned value and lies past the end.
	const struct { FString Result; const char* Expected; } Cases[] = {
		{ Six.Mid(2, 0x7FFFFFFF), "cdef" },
		{ Six.Mid(2), "cdef" },
		{ Six.Mid(4, 10), "ef" },
		{ Six.Mid(-1, 3), "" },
		{ Six.Mid(1, 2), "bc" },
		{ Six.Mid(6, 1), "" },
		{ Six.Mid(9, 1), "" },
		// Start + N is taken as an unsigned 32-bit sum.
		{ Six.Mid(2, -1), "" },
		{ Six.Mid(1, -2), "bcdef" },
		{ Three.Left(-1), "" },
		{ Three.Left(0), "" },
		{ Three.Left(2), "ab" },
		{ Three.Left(99), "abc" },
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Narrow(Case.Result), Case.Expected);
		// For an empty result both sides are 0, so this also shows that no block is kept for it.
		EXPECT_EQ(Case.Result.GetCapacity(), Case.Result.Num());
	}
}

TEST(String, Find)
{
	const FString Text(TEXT("abcb"));
	// In "abcb" the letter b is at 1 and 3, and the direction decides which is returned. The empty
	// text is found at 3 from the end, the last character and not the NUL, which agrees with -1
	// for an empty string.
	const struct { const TCHAR* Sub; BOOL FromEnd; INT Expected; } Cases[] = {
		{ TEXT("b"), 0, 1 },
		{ TEXT("b"), 1, 3 },
		{ TEXT("cb"), 1, 2 },
		{ TEXT("bcb"), 0, 1 },
		{ TEXT("abcb"), 1, 0 },
		{ TEXT("abcbx"), 1, -1 },
		{ TEXT("x"), 0, -1 },
		{ TEXT("B"), 0, -1 },
		{ TEXT(""), 0, 0 },
		{ TEXT(""), 1, 3 },
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(Text.Find(Case.Sub, Case.FromEnd), Case.Expected) << Narrow(Case.Sub) << " " << Case.FromEnd;
}

TEST(String, FormatMakesAnExactString)
{
	const FString Text = FString::Format(TEXT("%s=%i"), TEXT("a"), 3);
	EXPECT_EQ(Narrow(Text), "a=3");
	EXPECT_EQ(Text.GetCapacity(), 4);
}

// ---------------------------------------------------------------------------
// Text utilities.

TEST(String, FindWord)
{
	// Only the start of a word is tested, so "log" is found in "LOGFILE". A letter or digit in
	// front rules a place out and the search goes on, as in "xlog log", which gives 5; an
	// underscore does not. Empty search text finds nothing, unlike in FString::Find.
	const struct { const TCHAR* Str; const TCHAR* Find; INT Expected; } Cases[] = {
		{ TEXT("x -Log"), TEXT("LOG"), 3 },
		{ TEXT("log"), TEXT("LOG"), 0 },
		{ TEXT("a_log"), TEXT("LOG"), 2 },
		{ TEXT("xlog log"), TEXT("LOG"), 5 },
		{ TEXT("9log"), TEXT("LOG"), -1 },
		{ TEXT("LOGFILE"), TEXT("log"), 0 },
		{ TEXT("lo"), TEXT("log"), -1 },
		{ TEXT("abc"), TEXT(""), -1 },
		{ TEXT(""), TEXT("x"), -1 },
	};
	for (const auto& Case : Cases)
	{
		const TCHAR* Found = appStrFindWord(Case.Str, Case.Find);
		// The result is a pointer into Str or null, turned here into an index or -1.
		EXPECT_EQ(Found ? (INT)(Found - Case.Str) : -1, Case.Expected) << Narrow(Case.Str) << " / " << Narrow(Case.Find);
	}
}

TEST(String, HasSwitch)
{
	// The lead character must stand right before the name, but nothing is asked of what comes
	// before the lead or after the name: "x-Logfile" has the switch LOG. An earlier match without
	// a lead does not end the search, as "xLOG -LOG" shows.
	const struct { const TCHAR* Stream; const TCHAR* Name; BOOL Expected; } Cases[] = {
		{ TEXT("x -Log"), TEXT("LOG"), 1 },
		{ TEXT("-log"), TEXT("LOG"), 1 },
		{ TEXT("LOG"), TEXT("LOG"), 0 },
		{ TEXT("x-Logfile"), TEXT("LOG"), 1 },
		{ TEXT("xLOG"), TEXT("LOG"), 0 },
		{ TEXT("x LOG"), TEXT("LOG"), 0 },
		{ TEXT("x /log"), TEXT("LOG"), 1 },
		{ TEXT("xLOG -LOG"), TEXT("LOG"), 1 },
		{ TEXT(""), TEXT("LOG"), 0 },
		{ TEXT("x -S"), TEXT("-S"), 0 },
		{ TEXT("x --S"), TEXT("-S"), 1 },
		{ TEXT("x /-S"), TEXT("-S"), 1 },
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(appHasSwitch(Case.Stream, Case.Name), Case.Expected) << Narrow(Case.Stream) << " / " << Narrow(Case.Name);
}

TEST(String, ParseFloat)
{
	// The 7 is a marker: it must survive a failed parse and be replaced by a successful one.
	FLOAT Value = 7.0f;
	EXPECT_EQ(appParseFloat(TEXT("-CPUSPEED=733.5"), TEXT("CPUSPEED="), Value), 1);
	EXPECT_FLOAT_EQ(Value, 733.5f);
	Value = 7.0f;
	EXPECT_EQ(appParseFloat(TEXT("XCPUSPEED=733"), TEXT("CPUSPEED="), Value), 0);
	EXPECT_FLOAT_EQ(Value, 7.0f);
	// Spaces after the name are skipped, the exponent is read and the x ends the number: -1.5
	// times 100 is -150.
	EXPECT_EQ(appParseFloat(TEXT("a cpuspeed= -1.5e2x"), TEXT("CPUSPEED="), Value), 1);
	EXPECT_FLOAT_EQ(Value, -150.0f);
	// Success means that the name was found, not that a number followed, so a word in its place
	// gives 1 with a value of 0.
	EXPECT_EQ(appParseFloat(TEXT("CPUSPEED=fast"), TEXT("CPUSPEED="), Value), 1);
	EXPECT_FLOAT_EQ(Value, 0.0f);
}

TEST(String, NumberConversions)
{
	EXPECT_FLOAT_EQ(appToFloat(TEXT("  12.5x")), 12.5f);
	EXPECT_FLOAT_EQ(appToFloat(TEXT("")), 0.0f);
	// Reading stops at the first character that is not a digit, and values out of range are held
	// at the nearest limit instead of wrapping. The lower limit is written -MAXINT - 1 because
	// 2147483648 does not fit in a 32-bit INT.
	const struct { const TCHAR* Text; INT Expected; } Cases[] = {
		{ TEXT("42"), 42 },
		{ TEXT("  -17z"), -17 },
		{ TEXT("+5"), 5 },
		{ TEXT("x1"), 0 },
		{ TEXT("2147483647"), MAXINT },
		{ TEXT("99999999999"), MAXINT },
		{ TEXT("-2147483648"), -MAXINT - 1 },
		{ TEXT("-99999999999"), -MAXINT - 1 },
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(appAtoi(Case.Text), Case.Expected) << Narrow(Case.Text);
}

TEST(String, WidenAnsiStopsAtItsBuffer)
{
	EXPECT_EQ(Narrow(appWidenAnsi("Core/UnName")), "Core/UnName");
	// The byte must widen to 0x00E9; going through a signed char would extend the sign and give
	// 0xFFE9.
	EXPECT_EQ(appWidenAnsi("\xE9")[0], 0xE9);
	const std::string Long(3000, 'w');
	// 2047 characters and the NUL make a buffer of 2048 units, so the 3000 characters are cut.
	EXPECT_EQ(appStrlen(appWidenAnsi(Long.c_str())), 2047);
}

TEST(String, BoundedCopiesAndComparisons)
{
	TCHAR Buffer[8];
	// The limit includes the NUL, so 4 leaves room for three characters. For appStrncat it is the
	// size of the whole result: 6 lets two more in after "abc", and the next call finds no room.
	EXPECT_EQ(Narrow(appStrncpy(Buffer, TEXT("abcdef"), 4)), "abc");
	EXPECT_EQ(Narrow(appStrncat(Buffer, TEXT("defghij"), 6)), "abcde");
	EXPECT_EQ(Narrow(appStrncat(Buffer, TEXT("x"), 6)), "abcde");
	EXPECT_EQ(Narrow(appStrcpy(Buffer, TEXT("a.b.c"))), "a.b.c");
	EXPECT_EQ(appStrchr(Buffer, '.') - Buffer, 1);
	// Searching for 0 finds the terminator at index 5 instead of failing.
	EXPECT_EQ(appStrchr(Buffer, 0) - Buffer, 5);
	EXPECT_EQ(appStrchr(Buffer, 'x'), nullptr);
	const TCHAR* Haystack = TEXT("abcb");
	EXPECT_EQ(appStrstr(Haystack, TEXT("cb")) - Haystack, 2);
	EXPECT_EQ(appStrstr(Haystack, TEXT("")), Haystack);
	EXPECT_EQ(appStrstr(Haystack, TEXT("bb")), nullptr);

	EXPECT_EQ(appStricmp(TEXT("Cache.INI"), TEXT("cache.ini")), 0);
	EXPECT_LT(appStricmp(TEXT("abc"), TEXT("ABD")), 0);
	// Letters fold to lower case, so '_' sorts before the letters.
	EXPECT_LT(appStricmp(TEXT("_"), TEXT("a")), 0);
	EXPECT_EQ(appStrnicmp(TEXT("ABCx"), TEXT("abcy"), 3), 0);
	EXPECT_NE(appStrnicmp(TEXT("ABCx"), TEXT("abcy"), 4), 0);
	EXPECT_GT(appStrcmp(TEXT("b"), TEXT("a")), 0);
	EXPECT_LT(appStrcmp(TEXT("a"), TEXT("ab")), 0);
}

TEST(String, CopyMemoryIsAByteCopy)
{
	std::string Source(70000, '\0');
	// The factor 7 alone repeats every 256 bytes; i / 251 shifts the pattern as it goes, so a
	// block copied from the wrong place is noticed.
	for (size_t i = 0; i < Source.size(); i++)
		Source[i] = (char)(i * 7 + i / 251);
	// The counts lie on both sides of 64 and just past 4096, where a copy done in blocks has its
	// edges. The largest ends at 5 + 69990 = 69995 in the source, still inside the 70000 bytes.
	for (INT Count : { 0, 1, 3, 63, 64, 65, 4097, 65536, 69990 })
	{
		std::string Dest(70000, '#');
		// Offsets 3 and 5 leave source and target differently aligned, and the '#' bytes on either
		// side show a write outside the range.
		appCopyMemory(&Dest[3], &Source[5], Count);
		EXPECT_EQ(Dest.compare(3, Count, Source, 5, Count), 0) << Count;
		EXPECT_EQ(Dest[3 + Count], '#') << Count;
		EXPECT_EQ(Dest[2], '#');
	}
}

// ---------------------------------------------------------------------------
// Thrown messages and checks.

TEST(String, ThrowFormatted)
{
	EXPECT_EQ(ThrownMessage([] { appThrowFormatted(TEXT("Bad index %i in %s"), 5, TEXT("x")); }), "Bad index 5 in x");

	// A message may quote the previous one, which lives in the same buffer.
	try
	{
		appThrowFormatted(TEXT("first"));
	}
	catch (const TCHAR* First)
	{
		EXPECT_EQ(ThrownMessage([&] { appThrowFormatted(TEXT("again: %s"), First); }), "again: first");
	}
}

TEST(String, ThrowFormattedCutsLongMessages)
{
	const std::u16string Long(5000, 'm');
	try
	{
		appThrowFormatted(TEXT("%s"), Long.c_str());
		FAIL() << "nothing thrown";
	}
	catch (const TCHAR* Message)
	{
		// 4095 characters and the NUL fill 4096 units, and what is kept is the beginning of the
		// message.
		EXPECT_EQ(appStrlen(Message), 4095);
		EXPECT_EQ(Message[4095], 0);
		EXPECT_EQ(std::u16string(Message), Long.substr(0, 4095));
	}
}

TEST(String, FailedCheckMessage)
{
	// The place in the message comes from the constant passed in, not from this source line, so it
	// stays the same when the test moves.
	EXPECT_EQ(ThrownMessage([] { checkAt(1 == 2, CHECK_NameText); }), "Assertion failed: 1 == 2 [Core/UnName line=65]");
	EXPECT_EQ(ThrownMessage([] { checkTextAt(false, TEXT("Ptr"), CHECK_MallocResult); }), "Assertion failed: Ptr [Core/Inc/FMallocAnsi line=32]");
	EXPECT_EQ(ThrownMessage([] { checkAt(2 > 1, CHECK_NameText); }), "");
	// The expression is text, not a format.
	EXPECT_EQ(ThrownMessage([] { appFailAssert(TEXT("A%sB"), "Src", 1); }), "Assertion failed: A%sB [Src line=1]");
}

// ---------------------------------------------------------------------------
// Text files.

TEST(String, LoadTextFile)
{
	FTempFolder Folder;
	// Literals are split after an escape such as \xFE because a following A would be read as
	// another hex digit, and lengths are given where the bytes include NULs. Three bytes cannot be
	// a mark plus whole 16-bit units, so "oddsize" is read as 8-bit text, mark included. The
	// ill-formed cases would decode to '/' in two bytes, U+D800 and U+110000, none of which UTF-8
	// allows.
	const struct { const char* Name; std::string Bytes; std::u16string Expected; } Cases[] = {
		{ "utf16le", std::string("\xFF\xFE" "A\0", 4), u"A" },
		{ "utf16be", std::string("\xFE\xFF\0A", 4), u"A" },
		{ "wide", std::string("\xFF\xFE\x3A\x26" "B\0", 6), u"\u263A" u"B" },
		{ "oddsize", std::string("\xFF\xFE" "A", 3), u"\u00FF\u00FE" u"A" },
		{ "markonly", std::string("\xFF\xFE", 2), u"" },
		{ "plain", "abc\r\n", u"abc\r\n" },
		// Well-formed UTF-8 beyond ASCII is UTF-8; anything else is 8-bit.
		{ "utf8", "M\xC3\xBCsik \xE2\x82\xAC \xF0\x9F\x98\x80", u"M\u00FCsik \u20AC \U0001F600" },
		{ "latin1", "M\xFCsik", u"M\u00FCsik" },
		{ "cutsequence", "Caf\xC3", u"Caf\u00C3" },
		{ "overlong", "\xC0\xAF", u"\u00C0\u00AF" },
		{ "surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u0080" },
		{ "beyondunicode", "\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080" },
		// The UTF-8 mark makes it UTF-8 whatever follows; a bad sequence
		// there becomes U+FFFD.
		{ "utf8mark", "\xEF\xBB\xBF[Cache]", u"[Cache]" },
		{ "utf8markbad", "\xEF\xBB\xBF" "a\xFF" "b\xC3\xA9", u"a\uFFFDb\u00E9" },
		{ "utf8markonly", "\xEF\xBB\xBF", u"" },
		{ "empty", "", u"" },
	};
	for (const auto& Case : Cases)
	{
		WriteBytes(Folder / Case.Name, Case.Bytes);
		// Result starts with old text, so anything the loader fails to replace would show.
		FString Result(TEXT("old")), Error;
		EXPECT_EQ(appReadTextFile(Result, Widen(Folder / Case.Name).c_str(), Error), 1) << Case.Name;
		EXPECT_EQ(Error.Num(), 0) << Case.Name;
		EXPECT_EQ(std::u16string(*Result), Case.Expected) << Case.Name;
		// The NUL is part of the count, even for an empty file.
		EXPECT_EQ(Result.Num(), (INT)Case.Expected.size() + 1) << Case.Name;
		EXPECT_EQ(Result(Result.Num() - 1), 0) << Case.Name;
	}
}

// A file that cannot be read whole is a failure with its reason, never an
// empty text: one that is not there, one too large (a sparse file, so the
// test costs no disk), a folder, and one whose read fails.
TEST(String, LoadFailureLeavesResultAloneAndSaysWhy)
{
	FTempFolder Folder;
	const std::string Large = Folder / "large.ini";
	const std::string Huge = Folder / "huge.ini";
	WriteBytes(Large, "[Cache]\n");
	WriteBytes(Huge, "[Cache]\n");
	// 0x20000001 is 536870913, one byte over the limit.
	std::filesystem::resize_file(Large, 0x20000001);
	// 0xC0000000 is 3221225472, which would turn negative in a signed 32-bit size and so slip
	// under the limit; the message must show the true size.
	std::filesystem::resize_file(Huge, 0xC0000000ull);
	const struct
	{
		std::string Path;
		std::string Error;
	} Cases[] = {
		{ Folder / "missing.txt", Narrow(appSystemErrorText(PLAT_ERROR_FILE_NOT_FOUND)) },
		{ Large, "it is too large to be read whole (536870913 bytes, at most 536870912)" },
		{ Huge, "it is too large to be read whole (3221225472 bytes, at most 536870912)" },
		{ Folder.Path(), "it is a folder" },
	};
	for (const auto& Case : Cases)
	{
		FString Result(TEXT("kept")), Error;
		EXPECT_EQ(appReadTextFile(Result, Widen(Case.Path).c_str(), Error), 0) << Case.Path;
		EXPECT_EQ(Narrow(Result), "kept") << Case.Path;
		EXPECT_EQ(Narrow(Error), Case.Error) << Case.Path;
	}
}

TEST(String, SaveTextFile)
{
	FTempFolder Folder;
	// One character above 0xFF turns the whole file into UTF-16 with a mark: two bytes, then two
	// for each character, 6 in all. Otherwise each character is one byte.
	const struct { const char* Name; std::u16string Text; std::string Bytes; } Cases[] = {
		{ "plain", u"abc", "abc" },
		{ "latin1", u"\u00E9", "\xE9" },
		{ "wide", u"A\u0100", std::string("\xFF\xFE" "A\0\0\x01", 6) },
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(appSaveTextFile(FString(Case.Text.c_str()), Widen(Folder / Case.Name).c_str()), 1) << Case.Name;
		EXPECT_EQ(ReadBytes(Folder / Case.Name), Case.Bytes) << Case.Name;
		FString Loaded, Error;
		// The round trip works for the accented letter because a lone E9 byte is not well-formed
		// UTF-8, so the loader falls back to 8-bit.
		EXPECT_EQ(appReadTextFile(Loaded, Widen(Folder / Case.Name).c_str(), Error), 1);
		EXPECT_EQ(std::u16string(*Loaded), Case.Text) << Case.Name;
	}
}

namespace
{
	// Hands out writers that fail at the given point and counts how many
	// were deleted.
	class FFailingWriterManager : public FFileManagerWindows
	{
	public:
		class FWriter : public FArchive
		{
		public:
			// The writer reports its deletion to the manager, so the manager must outlive it.
			FFailingWriterManager& Owner;
			explicit FWriter(FFailingWriterManager& InOwner) : Owner(InOwner) {}
			~FWriter() override { Owner.Deleted++; }
			void Serialize(void*, INT) override
			{
				if (Owner.FailWrites)
					appThrowFormatted(TEXT("Write to file failed"));
			}
			// Close throws whatever FailWrites says, so with FailWrites at 0 the data is accepted
			// and the failure appears only at the end.
			BOOL Close() override { appThrowFormatted(TEXT("Write to file failed")); }
		};
		BOOL FailWrites = 0;
		INT Deleted = 0;
		// The caller gets a bare pointer and has to delete it; Deleted shows whether it did.
		FArchive* CreateFileWriter(const TCHAR*, DWORD, FOutputDevice*) override { return new FWriter(*this); }
	};
}

// A write that fails is raised, never answered as success, and the writer
// is given back either way.
TEST(String, SaveTextFileFailureIsRaised)
{
	FFailingWriterManager Manager;
	FFileManager* Saved = GFileManager;
	GFileManager = &Manager;
	for (BOOL FailWrites : { 0, 1 })
	{
		Manager.FailWrites = FailWrites;
		Manager.Deleted = 0;
		EXPECT_EQ(ThrownMessage([] { appSaveTextFile(FString(TEXT("abc")), TEXT("x")); }), "Write to file failed") << FailWrites;
		// Exactly one deletion means that the writer was neither leaked by the throw nor deleted
		// twice.
		EXPECT_EQ(Manager.Deleted, 1) << FailWrites;
	}
	// Manager is a local, so the global pointer must be put back before the test returns; only
	// EXPECT checks stand above, so this line is reached.
	GFileManager = Saved;
}

TEST(String, SaveEmptyTextWritesNothing)
{
	FTempFolder Folder;
	EXPECT_EQ(appSaveTextFile(FString(), Widen(Folder / "none").c_str()), 0);
	EXPECT_FALSE(Exists(Folder / "none"));

	// A string can hold a lone NUL, with a count of 1 where an empty string has 0. It must be
	// treated as empty as well.
	FString OnlyNul;
	OnlyNul.Grow(1);
	OnlyNul(0) = 0;
	WriteBytes(Folder / "kept", "old");
	EXPECT_EQ(appSaveTextFile(OnlyNul, Widen(Folder / "kept").c_str()), 0);
	// The old content survives, so the refusal comes before the file is opened for writing.
	EXPECT_EQ(ReadBytes(Folder / "kept"), "old");

	// A file that cannot be created gives 0, whereas a write that fails after the open is raised.
	EXPECT_EQ(appSaveTextFile(FString(TEXT("x")), Widen(Folder / "no/such/folder/x").c_str()), 0);
}
