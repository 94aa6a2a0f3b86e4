// Find first / next: Windows wildcards without regard to case, sorted
// results, never "." or "..".
#include "PlatformTestFolder.h"

#include <algorithm>
#include <vector>

namespace
{
	struct FFound
	{
		std::string Name;
		uint32_t Attributes;
	};

	std::vector<FFound> FindAll(const std::u16string& Pattern, uint32_t* Error = nullptr)
	{
		std::vector<FFound> Result;
		FPlatFindData Data;
		PlatSetLastError(0);
		FPlatFind Find = PlatFindFirst(Pattern.c_str(), &Data);
		if (Error)
			*Error = PlatGetLastError();
		if (!Find)
			return Result;
		do
			Result.push_back({ Narrow(Data.Name), Data.Attributes });
		while (PlatFindNext(Find, &Data));
		PlatFindClose(Find);
		return Result;
	}

	std::vector<std::string> Names(const std::vector<FFound>& Found)
	{
		std::vector<std::string> Result;
		for (const FFound& Entry : Found)
			Result.push_back(Entry.Name);
		return Result;
	}

	class PlatformFind : public FPlatformTempFolder
	{
	protected:
		void SetUp() override
		{
			FPlatformTempFolder::SetUp();
			for (const char* Name : { "b.uxx", "A.UXX", "a.uxx", "c.UxX", "readme.txt", "noext", "x.uxxy", "sub/inner.uxx" })
				WriteText(Name, "x");
			std::filesystem::create_directory(Native("Dir.uxx"));
			MakeReadOnly("readme.txt");
		}
	};

	struct FPatternCase
	{
		const char* Pattern;
		std::vector<std::string> Expected;
	};

	void PrintTo(const FPatternCase& Case, std::ostream* Out)
	{
		*Out << Case.Pattern;
	}

	class PlatformFindPattern : public PlatformFind, public ::testing::WithParamInterface<FPatternCase>
	{
	};

	TEST_P(PlatformFindPattern, MatchesSorted)
	{
		uint32_t Error = 0;
		const std::vector<FFound> Found = FindAll(WPath(GetParam().Pattern), &Error);
		std::vector<std::string> Expected = GetParam().Expected;
#ifdef _WIN32
		// Names that differ only in case are one file there: writing
		// "a.uxx" opened "A.UXX".
		Expected.erase(std::remove(Expected.begin(), Expected.end(), "a.uxx"), Expected.end());
#endif
		EXPECT_EQ(Names(Found), Expected) << GetParam().Pattern;
		if (GetParam().Expected.empty())
		{
			EXPECT_EQ(Error, PLAT_ERROR_FILE_NOT_FOUND);
		}
	}

	// Upper case sorts with its lower-case twin; the plain order breaks the tie.
	INSTANTIATE_TEST_SUITE_P(Cases, PlatformFindPattern,
		::testing::Values(
			FPatternCase{ "*.uxx", { "A.UXX", "a.uxx", "b.uxx", "c.UxX", "Dir.uxx" } },
			FPatternCase{ "*.UXX", { "A.UXX", "a.uxx", "b.uxx", "c.UxX", "Dir.uxx" } },
			FPatternCase{ "?.uxx", { "A.UXX", "a.uxx", "b.uxx", "c.UxX" } },
			FPatternCase{ "*", { "A.UXX", "a.uxx", "b.uxx", "c.UxX", "Dir.uxx", "noext", "readme.txt", "sub", "x.uxxy" } },
			FPatternCase{ "*.*", { "A.UXX", "a.uxx", "b.uxx", "c.UxX", "Dir.uxx", "noext", "readme.txt", "sub", "x.uxxy" } },
			FPatternCase{ "README.TXT", { "readme.txt" } },
			FPatternCase{ "r*e*.t?t", { "readme.txt" } },
			FPatternCase{ "*t", { "noext", "readme.txt" } },
			FPatternCase{ "sub\\*.uxx", { "inner.uxx" } },
			FPatternCase{ "sub/*", { "inner.uxx" } },
			FPatternCase{ "*.zip", {} },
			FPatternCase{ "??.uxx", {} }));

	TEST_F(PlatformFind, AttributesOfEntries)
	{
		const std::vector<FFound> Found = FindAll(WPath("*"));
		for (const FFound& Entry : Found)
		{
			uint32_t Expected = PLAT_ATTR_NORMAL;
			if (Entry.Name == "Dir.uxx" || Entry.Name == "sub")
				Expected = PLAT_ATTR_DIRECTORY;
			if (Entry.Name == "readme.txt")
				Expected = PLAT_ATTR_READONLY;
			EXPECT_EQ(Entry.Attributes, Expected) << Entry.Name;
		}
	}

	TEST_F(PlatformFind, MissingFolderIsPathNotFound)
	{
		uint32_t Error = 0;
		EXPECT_TRUE(FindAll(WPath("nodir\\*.uxx"), &Error).empty());
		EXPECT_EQ(Error, PLAT_ERROR_PATH_NOT_FOUND);
		EXPECT_TRUE(FindAll(WPath("b.uxx\\*"), &Error).empty()); // a file as the folder
#ifndef _WIN32
		EXPECT_EQ(Error, PLAT_ERROR_PATH_NOT_FOUND);
#else
		// The system's own answer: 267 on Windows, 123 under Wine.
		EXPECT_TRUE(Error == PLAT_ERROR_PATH_NOT_FOUND || Error == PLAT_ERROR_INVALID_NAME || Error == 267) << Error;
#endif
	}

	TEST_F(PlatformFind, RelativePatternUsesCurrentFolder)
	{
		char16_t Saved[4096];
		ASSERT_GT(PlatGetCurrentDirectory(Saved, 4096), 0u);
		ASSERT_TRUE(PlatSetCurrentDirectory(WPath("sub").c_str()));
		const std::vector<std::string> Found = Names(FindAll(u"*"));
		ASSERT_TRUE(PlatSetCurrentDirectory(Saved));
		EXPECT_EQ(Found, std::vector<std::string>{ "inner.uxx" });
	}

	// A name as long as the system allows comes back whole: 255 characters,
	// and on POSIX 255 bytes of UTF-8 that are fewer characters.
	TEST_F(PlatformFind, TheLongestNamesComeBackWhole)
	{
		std::vector<std::string> Long = { std::string(251, 'n') + ".uxx" };
#ifndef _WIN32
		std::string Accented;
		for (int i = 0; i < 125; i++)
			Accented += "\xC3\xA9";
		Long.push_back(Accented + "x.uxx");
#endif
		std::filesystem::create_directory(Root / "long");
		for (const std::string& Name : Long)
			std::ofstream(Root / "long" / Name) << "x";
		std::vector<std::string> Found = Names(FindAll(WPath("long\\*.uxx")));
		std::sort(Found.begin(), Found.end());
		std::sort(Long.begin(), Long.end());
		EXPECT_EQ(Found, Long);
	}

	TEST_F(PlatformFind, NextAfterTheEndAndNullHandles)
	{
		FPlatFindData Data;
		FPlatFind Find = PlatFindFirst(WPath("sub\\*").c_str(), &Data);
		ASSERT_NE(Find, nullptr);
		EXPECT_FALSE(PlatFindNext(Find, &Data));
		EXPECT_FALSE(PlatFindNext(Find, &Data));
		PlatFindClose(Find);
		EXPECT_FALSE(PlatFindNext(nullptr, &Data));
		PlatFindClose(nullptr);
	}
}

#ifndef _WIN32
namespace
{
	// A backslash in a POSIX name would read as a separator above this
	// layer: such files and folders are never returned.
	TEST_F(PlatformFind, NamesWithABackslashArePassedOver)
	{
		std::filesystem::create_directory(Root / "x");
		std::ofstream(Root / "x\\..\\..\\victim.uxx") << "x";
		std::filesystem::create_directory(Root / "up\\..");
		EXPECT_EQ(Names(FindAll(WPath("*.uxx"))), (std::vector<std::string>{ "A.UXX", "a.uxx", "b.uxx", "c.UxX", "Dir.uxx" }));
		EXPECT_EQ(Names(FindAll(WPath("*"))), (std::vector<std::string>{ "A.UXX", "a.uxx", "b.uxx", "c.UxX", "Dir.uxx", "noext", "readme.txt", "sub", "x", "x.uxxy" }));
	}

	// A name that is not UTF-8 has no 16-bit form that gives its bytes
	// back: it comes back marked, shown with those bytes as \xNN, and no
	// 16-bit path reaches it under another name (its '?' form is "?.uxx").
	TEST_F(PlatformFind, NamesThatAreNotUtf8ComeBackMarkedAndOpenNothing)
	{
		std::filesystem::remove_all(Root / "sub");
		std::filesystem::create_directory(Root / "odd");
		std::ofstream(Root / "odd" / "\xFF.uxx") << "odd";
		std::ofstream(Root / "odd" / "a\xC3\xA9\xC3.uxx") << "cut";
		std::ofstream(Root / "odd" / "?.uxx") << "other";
		FPlatFindData Data;
		FPlatFind Find = PlatFindFirst(WPath("odd\\*.uxx").c_str(), &Data);
		ASSERT_NE(Find, nullptr);
		std::vector<std::pair<std::u16string, int>> Found;
		do
			Found.push_back({ Data.Name, Data.Inexact });
		while (PlatFindNext(Find, &Data));
		PlatFindClose(Find);
		EXPECT_EQ(Found, (std::vector<std::pair<std::u16string, int>>{ { u"?.uxx", 0 }, { u"\\xFF.uxx", 1 }, { u"a\u00E9\\xC3.uxx", 1 } }));

		// The command line's form of the name (PlatAnsiToWide) is refused.
		const std::u16string Marked = WPath("odd\\\xFF.uxx");
		EXPECT_EQ(PlatOpenRead(Marked.c_str()), nullptr);
		EXPECT_EQ(PlatGetLastError(), 123u);
		EXPECT_EQ(PlatGetAttributes(Marked.c_str()), PLAT_ATTR_INVALID);
	}
}
#endif
