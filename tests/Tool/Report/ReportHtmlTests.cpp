// The pieces of the page: outside text as text, base 64 and the hashes the
// page's policy names its own script and style by.
#include <gtest/gtest.h>

#include "ReportHtml.h"
#include "TestEnvironment.h"

TEST(ReportHtml, OutsideTextCannotBecomeMarkupOrHideItself)
{
	const struct
	{
		std::u16string Text;
		const char* Html;
	} Cases[] = {
		{u"Walls", "Walls"},
		{u"<script>&\"'", "&lt;script&gt;&amp;&quot;&#39;"},
		{u"a\tb", "a\tb"},
		{u"line\nbreak\r\x1B[31m", "line\\x0Abreak\\x0D\\x1B[31m"},
		{u"del\x7F c1\x85", "del\\x7F c1\\x85"},
		{u"caf\u00E9 \u2603", "caf&#xE9; &#x2603;"},
		{u"evil\u202Etxt.exe", "evil\\u202Etxt.exe"},
		{u"\U0001F600", "&#x1F600;"},
		{std::u16string(u"lone ") + (char16_t)0xD800 + u"x", "lone &#xFFFD;x"},
		{std::u16string(u"end ") + (char16_t)0xDC00, "end &#xFFFD;"},
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(HtmlText(FString(Case.Text.c_str())), Case.Html) << Case.Html;
}

TEST(ReportHtml, Base64AndSha256AreTheStandardOnes)
{
	const struct
	{
		const char* Bytes;
		const char* Base64;
	} Cases[] = {
		{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(Base64((const unsigned char*)Case.Bytes, strlen(Case.Bytes)), Case.Base64);
	// Known digests: the empty text, "abc", one of two blocks.
	EXPECT_EQ(Sha256Base64(""), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
	EXPECT_EQ(Sha256Base64("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
	EXPECT_EQ(Sha256Base64("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"), "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE=");
	// The longest text whose length fits its block, and the shortest that does not.
	EXPECT_EQ(Sha256Base64(std::string(55, 'a')), "n0OQ+NMMLdkuyfCVtl4rmumwqSWlJY4kHJ8ekQ9zQxg=");
	EXPECT_EQ(Sha256Base64(std::string(56, 'a')), "s1Q5pKxvCUi21vnjxq8PX1kM4g8b3nCQ73lwaG7Gc4o=");
}

TEST(ReportHtml, NumbersAreGroupedByThousands)
{
	EXPECT_EQ(GroupedNumber(0), "0");
	EXPECT_EQ(GroupedNumber(999), "999");
	EXPECT_EQ(GroupedNumber(1000), "1,000");
	EXPECT_EQ(GroupedNumber(1234567), "1,234,567");
	EXPECT_EQ(GroupedNumber(-1234), "-1,234");
}
