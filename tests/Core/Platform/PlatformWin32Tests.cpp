// The Win32 back end in both of its forms: the 16-bit calls and the 8-bit
// calls through the ANSI code page, chosen by GUseWideApi.
#ifdef _WIN32

#include "PlatformTestFolder.h"

#include <string>
#include <vector>

namespace
{
	// Runs the Win32 platform calls against files in a temporary folder, once through the 8-bit
	// calls and once through the 16-bit ones. The fixture sets GUseWideApi from the test parameter
	// before each body and puts it back afterwards. The helpers that write, read and search go
	// through the platform layer themselves, so they exercise the chosen form too. The two plain
	// tests at the end leave the switch alone. Because the switch is one global, these cases must
	// not run side by side in one process.
	const char* FormName(bool Wide)
	{
		return Wide ? "Wide" : "Ansi";
	}

	class PlatformWin32Forms : public FPlatformTempFolder, public ::testing::WithParamInterface<bool>
	{
	protected:
		void SetUp() override
		{
			FPlatformTempFolder::SetUp();
			Saved = GUseWideApi;
			GUseWideApi = GetParam() ? 1 : 0;
		}
		// The switch goes back before the base class tears down, the reverse of SetUp, so the base
		// class's clean-up runs in the same form as its set-up.
		void TearDown() override
		{
			GUseWideApi = Saved;
			FPlatformTempFolder::TearDown();
		}

		// The folder's path as the layer takes it, with Name appended.
		std::u16string Under(const std::u16string& Name) const
		{
			return Root.u16string() + u"\\" + Name;
		}

		// PLAT_CREATE_NEW refuses a name that is taken, which the failure test relies on to get
		// PLAT_ERROR_FILE_EXISTS. After a failed open no other platform call follows, so its error
		// code is still there for the caller.
		bool WriteFile(const std::u16string& Path, const std::string& Text)
		{
			FPlatFile File = PlatOpenWrite(Path.c_str(), PLAT_CREATE_NEW, 0);
			if (!File)
				return false;
			int32_t Done = 0;
			const bool Ok = PlatWrite(File, Text.data(), static_cast<int32_t>(Text.size()), &Done) && Done == (int32_t)Text.size();
			// PlatClose stands first so that a failed or short write still closes the file; with
			// the operands swapped, && would skip it.
			return PlatClose(File) && Ok;
		}

		std::string ReadFile(const std::u16string& Path)
		{
			FPlatFile File = PlatOpenRead(Path.c_str());
			if (!File)
				return "<missing>";
			// One read of at most 256 bytes is enough for the short texts here; a longer file
			// would come back cut.
			char Buffer[256];
			int32_t Done = 0;
			PlatRead(File, Buffer, sizeof(Buffer), &Done);
			PlatClose(File);
			return std::string(Buffer, static_cast<size_t>(Done));
		}

		std::vector<std::u16string> Find(const std::u16string& Pattern)
		{
			std::vector<std::u16string> Names;
			FPlatFindData Data;
			FPlatFind Search = PlatFindFirst(Pattern.c_str(), &Data);
			if (!Search)
				return Names;
			// PlatFindFirst has already filled Data with the first match, so that name is stored
			// before PlatFindNext overwrites it.
			do
				Names.push_back(Data.Name);
			while (PlatFindNext(Search, &Data));
			PlatFindClose(Search);
			return Names;
		}

		int32_t Saved = 0;
	};

	// A name whose characters every Western code page has.
	const std::u16string Latin = u"Caf\u00E9.uxx";

	TEST_P(PlatformWin32Forms, FilesAndSearchesKeepTheirNames)
	{
		// The size counts the NUL: the name has 8 characters, so one byte for each gives 8 + 1 =
		// 9. Under UTF-8 the accented letter takes two bytes, the size is 10 and the 8-bit run is
		// skipped.
		if (!GetParam() && PlatWideToAnsiSize(Latin.c_str()) != Latin.size() + 1)
			GTEST_SKIP() << "the ANSI code page lacks the test's name";
		ASSERT_TRUE(WriteFile(Under(Latin), "content"));
		EXPECT_EQ(ReadFile(Under(Latin)), "content");
		EXPECT_EQ(PlatGetAttributes(Under(Latin).c_str()), static_cast<uint32_t>(PLAT_ATTR_NORMAL));
		EXPECT_EQ(Find(Under(u"*.uxx")), std::vector<std::u16string>{ Latin });
		// The pattern differs from the stored name in case, the accented letter included. The
		// search must still match, and must give the name as stored rather than as asked for.
		EXPECT_EQ(Find(Under(u"CAF\u00C9.UXX")), std::vector<std::u16string>{ Latin });

		ASSERT_TRUE(PlatCreateDirectory(Under(u"utx").c_str()));
		EXPECT_TRUE(PlatCopyFile(Under(Latin).c_str(), Under(u"copy.uxx").c_str(), 1));
		EXPECT_TRUE(PlatMoveFile(Under(Latin).c_str(), Under(u"utx\\" + Latin).c_str()));
		EXPECT_EQ(ReadFile(Under(u"utx\\" + Latin)), "content");
		// The expected list has no "." or ".." entries, and the comparison depends on the order of
		// the names as well.
		EXPECT_EQ(Find(Under(u"*")), (std::vector<std::u16string>{ u"copy.uxx", u"utx" }));
		// The file goes first, since Windows removes only an empty folder.
		EXPECT_TRUE(PlatDeleteFile(Under(u"utx\\" + Latin).c_str()));
		EXPECT_TRUE(PlatRemoveDirectory(Under(u"utx").c_str()));
	}

	// The calls on an open folder go by path below it, in either form.
	TEST_P(PlatformWin32Forms, FoldersOpenedOnceWorkInEitherForm)
	{
		if (!GetParam() && PlatWideToAnsiSize(Latin.c_str()) != Latin.size() + 1)
			GTEST_SKIP() << "the ANSI code page lacks the test's name";
		// With a null parent the folder is given by its full path; with an open parent, as for
		// Kind below, by a name under it.
		FPlatFolder Top = PlatOpenFolder(nullptr, Root.u16string().c_str(), 1);
		ASSERT_NE(Top, nullptr);
		ASSERT_TRUE(PlatCreateFolderAt(Top, u"utx"));
		FPlatFolder Kind = PlatOpenFolder(Top, u"utx", 0);
		ASSERT_NE(Kind, nullptr);
		FPlatFile File = PlatCreateFileAt(Top, Latin.c_str());
		ASSERT_NE(File, nullptr);
		int32_t Done = 0;
		EXPECT_TRUE(PlatWrite(File, "content", 7, &Done));
		EXPECT_TRUE(PlatClose(File));
		EXPECT_TRUE(PlatMoveFileAt(Top, Latin.c_str(), Kind, Latin.c_str()));
		// Reading by full path shows that the move between the two open folders reached the real
		// place on disk.
		EXPECT_EQ(ReadFile(Under(u"utx\\" + Latin)), "content");
		FPlatFindData Data;
		FPlatFind Search = PlatFindFirstAt(Kind, u"*.UXX", &Data);
		ASSERT_NE(Search, nullptr);
		EXPECT_EQ(std::u16string(Data.Name), Latin);
		PlatFindClose(Search);
		File = PlatOpenReadAt(Kind, Latin.c_str());
		ASSERT_NE(File, nullptr);
		EXPECT_TRUE(PlatClose(File));
		EXPECT_TRUE(PlatDeleteFileAt(Kind, Latin.c_str()));
		// Both folders are closed before the removal by path, as Windows keeps a folder in being
		// while a handle to it is open.
		EXPECT_TRUE(PlatCloseFolder(Kind));
		EXPECT_TRUE(PlatCloseFolder(Top));
		EXPECT_TRUE(PlatRemoveDirectory(Under(u"utx").c_str()));
	}

	TEST_P(PlatformWin32Forms, FailuresGiveTheSystemsCodes)
	{
		EXPECT_EQ(PlatOpenRead(Under(u"missing.uxx").c_str()), nullptr);
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_FILE_NOT_FOUND);
		EXPECT_EQ(PlatOpenRead(Under(u"nodir\\missing.uxx").c_str()), nullptr);
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_PATH_NOT_FOUND);
		ASSERT_TRUE(WriteFile(Under(u"a.uxx"), "a"));
		// The same helper that just succeeded fails now because the name is taken. Creating over a
		// file and moving onto one, as below, give two different codes.
		EXPECT_FALSE(WriteFile(Under(u"a.uxx"), "b"));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_FILE_EXISTS);
		ASSERT_TRUE(WriteFile(Under(u"b.uxx"), "b"));
		EXPECT_FALSE(PlatMoveFile(Under(u"a.uxx").c_str(), Under(u"b.uxx").c_str()));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_ALREADY_EXISTS);
		EXPECT_FALSE(PlatDeleteFile(Under(u"nodir\\a.uxx").c_str()));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_PATH_NOT_FOUND);
		EXPECT_TRUE(Find(Under(u"*.zip")).empty());
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_FILE_NOT_FOUND);

		char16_t Text[256];
		PlatErrorText(PLAT_ERROR_PATH_NOT_FOUND, Text, 256);
		EXPECT_NE(Text[0], 0);
	}

	// A character the code page lacks becomes its default character in the
	// 8-bit form, which no file name may hold.
	TEST_P(PlatformWin32Forms, CharactersOutsideTheCodePage)
	{
		const std::u16string Name = u"\u4E2D.uxx";
		// The name has 5 characters, so a size of 6 means that each became one byte and the
		// Chinese character was replaced. A code page that has it needs more than one byte for it.
		const bool Lacking = PlatWideToAnsiSize(Name.c_str()) == Name.size() + 1;
		if (!Lacking)
			GTEST_SKIP() << "the ANSI code page has the test's character";
		if (GetParam())
		{
			ASSERT_TRUE(WriteFile(Under(Name), "wide"));
			EXPECT_EQ(Find(Under(u"*.uxx")), std::vector<std::u16string>{ Name });
		}
		else
		{
			EXPECT_FALSE(WriteFile(Under(Name), "narrow"));
			EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_INVALID_NAME);
			// Such a file, made through the 16-bit calls, is listed as
			// inexact and cannot be opened under its '?' form.
			GUseWideApi = 1;
			// If this assertion ends the test early the switch is still at 1, and TearDown puts it
			// right.
			ASSERT_TRUE(WriteFile(Under(Name), "wide"));
			GUseWideApi = 0;
			EXPECT_EQ(ReadFile(Under(Name)), "<missing>");
			EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_INVALID_NAME);
			FPlatFindData Data;
			FPlatFind Search = PlatFindFirst(Under(u"*.uxx").c_str(), &Data);
			ASSERT_NE(Search, nullptr);
			EXPECT_EQ(Data.Inexact, 1);
			PlatFindClose(Search);
		}
	}

	TEST_P(PlatformWin32Forms, CurrentFolderRoundTrip)
	{
		// This local hides the fixture's Saved: here it is the folder to go back to, not the API
		// switch.
		char16_t Saved[1024];
		ASSERT_GT(PlatGetCurrentDirectory(Saved, 1024), 0u);
		// The current folder belongs to the whole process, and Windows will not remove a folder
		// that is some process's current one. The test therefore leaves Root again before the
		// clean-up.
		ASSERT_TRUE(PlatSetCurrentDirectory(Root.u16string().c_str()));
		char16_t Current[1024];
		const uint32_t Length = PlatGetCurrentDirectory(Current, 1024);
		EXPECT_EQ(Length, std::char_traits<char16_t>::length(Current));
		EXPECT_EQ(std::filesystem::path(std::u16string(Current)), Root);
		EXPECT_EQ(PlatGetCurrentDirectory(Current, Length), 0u); // no room for the NUL
		EXPECT_EQ(Current[0], 0);
		ASSERT_TRUE(PlatSetCurrentDirectory(Saved));
	}

	TEST_P(PlatformWin32Forms, NamesDateAndTime)
	{
		char16_t Name[256];
		EXPECT_EQ(PlatComputerName(Name, 256), 1);
		EXPECT_NE(Name[0], 0);
		// Two units hold one character and the NUL, so the call may succeed only for a computer
		// whose name is a single character.
		char16_t Short[2];
		if (PlatComputerName(Short, 2))
		{
			EXPECT_EQ(std::char_traits<char16_t>::length(Short), 1u);
		}
		EXPECT_EQ(PlatUserName(Name, 256), 1);
		EXPECT_NE(Name[0], 0);

		char16_t Date[16], Time[16];
		PlatDateText(Date, 16);
		PlatTimeText(Time, 16);
		EXPECT_EQ(std::char_traits<char16_t>::length(Date), 8u);
		EXPECT_EQ(Date[2], u'/');
		EXPECT_EQ(std::char_traits<char16_t>::length(Time), 8u);
		EXPECT_EQ(Time[2], u':');
	}

	// Bool() yields false and true, and the lambda turns them into readable endings, as in
	// Forms/PlatformWin32Forms.NamesDateAndTime/Ansi.
	INSTANTIATE_TEST_SUITE_P(Forms, PlatformWin32Forms, ::testing::Bool(),
		[](const ::testing::TestParamInfo<bool>& Info) { return std::string(FormName(Info.param)); });

	TEST(PlatformWin32, DebuggerQueryAndVersion)
	{
		EXPECT_EQ(PlatIsWindowsXPOrLater(), 1);
		// This expectation fails when the tests are themselves run under a debugger.
		EXPECT_EQ(PlatIsDebuggerPresent(), 0);
	}

	TEST(PlatformWin32, HeapCheckOfASoundHeap)
	{
		void* Block = PlatAlignedMalloc(100, 32);
		ASSERT_NE(Block, nullptr);
		EXPECT_EQ(PlatHeapCheck(), -2); // _HEAPOK
		PlatAlignedFree(Block);
	}
}

#endif
