// The requests a whole command line can make and the quotes around a folder.
#include <gtest/gtest.h>

#include <string>
#include "ToolCommandLine.h"

namespace
{
std::u16string Stripped(const std::u16string& Text)
{
	std::u16string Buffer = Text;
	StripSurroundingQuotes(&Buffer[0]);
	// The text is cut in place while Buffer keeps its old size, so the result is built anew up to
	// the terminator; Buffer itself would compare unequal.
	return Buffer.c_str();
}
} // namespace

TEST(ToolCommandLine, OnePairOfQuotesAroundTheWholeTextGoes)
{
	// A quote at both ends is not enough: a lone quote has no partner, and a further quote inside,
	// as in "a" "b", leaves the text as it was.
	const struct
	{
		std::u16string In, Out;
	} Cases[] = {
		{u"\"C:\\Games\\Unreal Tournament\\Cache\"", u"C:\\Games\\Unreal Tournament\\Cache"},
		{u"\"\"", u""},
		{u"\"", u"\""},
		{u"\"a\" \"b\"", u"\"a\" \"b\""},       // two quoted words
		{u"\"a\" -CPUSPEED=1000", u"\"a\" -CPUSPEED=1000"},
		{u"\"a\"\"", u"\"a\"\""},
		{u"a\"b\"", u"a\"b\""},
		{u"\"\"a\"\"", u"\"\"a\"\""}, // only one pair ever goes
		{u"plain", u"plain"},
		{u"", u""},
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(Stripped(Case.In), Case.Out) << std::string(Case.In.begin(), Case.In.end());
}

TEST(ToolCommandLine, HelpAndVersionOnlyAsTheWholeText)
{
	EXPECT_EQ(ToolRequestOf(u"--help"), EToolRequest::Help);
	EXPECT_EQ(ToolRequestOf(u"-h"), EToolRequest::Help);
	EXPECT_EQ(ToolRequestOf(u"/?"), EToolRequest::Help);
	EXPECT_EQ(ToolRequestOf(u"--version"), EToolRequest::Version);
	// Another case, a trailing space or a further word makes it an ordinary run, and so does empty
	// text.
	for (const char16_t* Other : {u"--HELP", u"-H", u"--help ", u"--help x", u"help", u"-?", u"", u"--versions"})
		EXPECT_EQ(ToolRequestOf(Other), EToolRequest::Run) << std::string(Other, Other + std::char_traits<char16_t>::length(Other));
}
