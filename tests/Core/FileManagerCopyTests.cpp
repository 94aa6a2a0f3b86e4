// The file manager's copy without replacing, its comparison of content,
// and what it does with links.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include "PlatformFaults.h"
#include "TestEnvironment.h"
#include "FFileManagerWindows.h"

namespace fs = std::filesystem;

namespace
{
	// Binary mode keeps the byte count equal to Content.size() on Windows too, where text mode
	// would write "\n" as two bytes. Opening an existing file empties and rewrites it in place,
	// which the changed-source test relies on.
	void MakeFile(const std::string& Path, const std::string& Content)
	{
		std::ofstream Out(Path, std::ios::binary);
		Out << Content;
	}

	// A file that cannot be opened gives the same empty string as an empty file, so only a
	// comparison with non-empty text also proves that the file exists.
	std::string FileText(const std::string& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
	}

	std::vector<std::string> Names(const std::string& Folder)
	{
		std::vector<std::string> List;
		for (const auto& Entry : fs::directory_iterator(Folder))
			List.push_back(Entry.path().filename().string());
		// Directory iteration has no defined order, so the names are sorted before a test compares
		// them with a fixed list.
		std::sort(List.begin(), List.end());
		return List;
	}

	class FileManagerCopyTest : public ::testing::Test
	{
	protected:
		FTempFolder Folder;
		FRecordingDevice Log;
		FFileManager& Files = *GFileManager;

		// Log is a member of the fixture, so it has to be taken off GLog again in TearDown, before
		// the fixture is destroyed; otherwise GLog would keep a dangling pointer.
		void SetUp() override { GLog->AddDevice(&Log); }
		void TearDown() override { GLog->RemoveDevice(&Log); }
		std::u16string Path(const std::string& Name) const { return Widen(Folder / Name); }

		// Leaves out the third argument of GetFileInfo, so a link is described as itself and not
		// as its target. A failure marks the test as failed but still returns Info.
		FFileInfo InfoOf(const std::string& Name)
		{
			FFileInfo Info;
			EXPECT_TRUE(Files.GetFileInfo(Path(Name).c_str(), Info));
			return Info;
		}

		// Symbolic links need rights that a Windows user may lack.
		bool Link(const std::string& Target, const std::string& Name)
		{
			std::error_code Error;
			// The error_code overload reports a refusal instead of throwing, so callers can skip.
			// Target is stored as text and need not exist, which is how a dangling link can be
			// made.
			fs::create_symlink(Target, Folder / Name, Error);
			return !Error;
		}
	};
}

TEST_F(FileManagerCopyTest, CopiesIntoANewFileAndLeavesNoTemporaryFile)
{
	const std::string Content(100000, 'x');
	MakeFile(Folder / "src", Content);
	const FCopyResult Result = Files.CopyNew(Path("dest").c_str(), Path("src").c_str(), nullptr);
	EXPECT_EQ(Result.Result, CR_Ok);
	EXPECT_EQ(FileText(Folder / "dest"), Content);
	EXPECT_EQ(FileText(Folder / "src"), Content);
	// The whole folder is compared, so a temporary file left beside the copy would show up as a
	// third name.
	EXPECT_EQ(Names(Folder.Path()), (std::vector<std::string>{ "dest", "src" }));
}

TEST_F(FileManagerCopyTest, NeverReplacesAnything)
{
	MakeFile(Folder / "src", "new");
	MakeFile(Folder / "dest", "old");
	fs::create_directory(Folder / "folder");
	// A folder holding the name counts as taken just as a file does; the copy must neither replace
	// it nor put the file inside it.
	for (const char* Dest : { "dest", "folder" })
	{
		const FCopyResult Result = Files.CopyNew(Path(Dest).c_str(), Path("src").c_str(), nullptr);
		EXPECT_EQ(Result.Result, CR_DestExists) << Dest;
	}
	EXPECT_EQ(FileText(Folder / "dest"), "old");
	EXPECT_TRUE(fs::is_empty(Folder / "folder"));
	EXPECT_EQ(Names(Folder.Path()), (std::vector<std::string>{ "dest", "folder", "src" }));
}

// What was read is what is copied: a file written or replaced since then
// is not copied under the real name.
TEST_F(FileManagerCopyTest, ASourceChangedSinceItWasReadIsNotCopied)
{
	MakeFile(Folder / "src", "first bytes");
	const FFileInfo Read = InfoOf("src");

	// The same file rewritten in place: its length goes from 11 to 19 bytes, so it no longer
	// matches Read.
	MakeFile(Folder / "src", "other bytes, longer");
	EXPECT_EQ(Files.CopyNew(Path("dest").c_str(), Path("src").c_str(), &Read).Result, CR_SourceChanged);

	// A new file with the old name, length and text. Comparing size or content would accept it, so
	// the description has to hold something more, such as identity or time.
	fs::remove(Folder / "src");
	MakeFile(Folder / "src", "first bytes");
	EXPECT_EQ(Files.CopyNew(Path("dest").c_str(), Path("src").c_str(), &Read).Result, CR_SourceChanged);

	// With an expected description a missing source counts as changed; without one, as in the next
	// test, it is CR_SourceFailed.
	fs::remove(Folder / "src");
	EXPECT_EQ(Files.CopyNew(Path("dest").c_str(), Path("src").c_str(), &Read).Result, CR_SourceChanged);
	EXPECT_EQ(Names(Folder.Path()), std::vector<std::string>{});

	// A fresh description of the present file is accepted, which shows that the three refusals
	// came from the mismatch and not from passing a description at all.
	MakeFile(Folder / "src", "same");
	const FFileInfo Now = InfoOf("src");
	EXPECT_EQ(Files.CopyNew(Path("dest").c_str(), Path("src").c_str(), &Now).Result, CR_Ok);
	EXPECT_EQ(FileText(Folder / "dest"), "same");
}

TEST_F(FileManagerCopyTest, FailuresNameTheSideAndTheSystemError)
{
	MakeFile(Folder / "src", "bytes");
	FCopyResult Result = Files.CopyNew(Path("dest").c_str(), Path("missing").c_str(), nullptr);
	EXPECT_EQ(Result.Result, CR_SourceFailed);
	EXPECT_EQ(Result.Error, (DWORD)PLAT_ERROR_FILE_NOT_FOUND);

	// The source is fine here, so the missing folder "no" must be blamed on the destination, with
	// the path error and not the file error.
	Result = Files.CopyNew(Path("no/dest").c_str(), Path("src").c_str(), nullptr);
	EXPECT_EQ(Result.Result, CR_DestFailed);
	EXPECT_EQ(Result.Error, (DWORD)PLAT_ERROR_PATH_NOT_FOUND);

	// A folder can be opened or found like a file, yet it is no source for a copy. The list below
	// shows that none of the three failures left a file behind.
	fs::create_directory(Folder / "sub");
	Result = Files.CopyNew(Path("dest").c_str(), Path("sub").c_str(), nullptr);
	EXPECT_EQ(Result.Result, CR_SourceFailed);
	EXPECT_EQ(Names(Folder.Path()), (std::vector<std::string>{ "src", "sub" }));
}

TEST(FileManagerTempName, HasOneShortForm)
{
	// The folder part is kept as given, separator included, and the number becomes eight
	// lower-case hexadecimal digits.
	const FString Name = TempFileName(FString(TEXT("Maps/")), 0x1234abcdu);
	EXPECT_EQ(Narrow(Name), "Maps/.vr1234abcd.tmp");
	// Letter case does not matter, but the whole name must fit: seven digits, a "g" among the
	// digits, or extra characters before or after make it an ordinary file.
	const struct
	{
		const char16_t* Name;
		BOOL Temp;
	} Cases[] = {
		{ u".vr1234abcd.tmp", 1 },
		{ u".VR00000000.TMP", 1 },
		{ u".vr1234abc.tmp", 0 },
		{ u".vr1234abcg.tmp", 0 },
		{ u"x.vr1234abcd.tmp", 0 },
		{ u".vr1234abcd.tmpx", 0 },
		{ u"DM-Foo.unr", 0 },
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(IsTempFileName(Case.Name), Case.Temp) << Narrow(Case.Name);
}

TEST_F(FileManagerCopyTest, CompareContentTellsOneFileFromTwoCopies)
{
	MakeFile(Folder / "a", "same bytes");
	MakeFile(Folder / "b", "same bytes");
	MakeFile(Folder / "c", "other bytes");
	EXPECT_EQ(Files.CompareContent(Path("a").c_str(), Path("b").c_str()), CM_SameBytes);
	EXPECT_EQ(Files.CompareContent(Path("a").c_str(), Path("c").c_str()), CM_Differs);
	// A file that cannot be found gives CM_Differs and not a separate error, so a caller never
	// takes it for a duplicate.
	EXPECT_EQ(Files.CompareContent(Path("a").c_str(), Path("missing").c_str()), CM_Differs);
	// One file under two names must be told from two equal files: deleting a "duplicate" that is
	// the same file could lose the only copy.
	EXPECT_EQ(Files.CompareContent(Path("a").c_str(), Path("a").c_str()), CM_SameFile);
	std::error_code Error;
	fs::create_hard_link(Folder / "a", Folder / "hard", Error);
	if (!Error)
	{
		EXPECT_EQ(Files.CompareContent(Path("a").c_str(), Path("hard").c_str()), CM_SameFile);
	}
	if (Link("a", "link"))
	{
		EXPECT_EQ(Files.CompareContent(Path("link").c_str(), Path("a").c_str()), CM_SameFile);
	}
}

// A cache file that is a link to its own sorted copy: moving it onto that
// copy would leave only the link.
TEST_F(FileManagerCopyTest, AMoveNeverReplacesALinkOrItsTarget)
{
	fs::create_directory(Folder / "utx");
	MakeFile(Folder / "utx/X.uxx", "the only copy");
	if (!Link("utx/X.uxx", "X.uxx"))
		GTEST_SKIP() << "SKIPPED: symbolic links cannot be made here";
	MakeFile(Folder / "same", "the only copy");
	if (!Link("same", "utx/Y.uxx"))
		GTEST_SKIP() << "SKIPPED: symbolic links cannot be made here";

	// Read through the link, source and destination hold equal bytes, so a comparison of bytes
	// alone would take the source for a spare copy. Replace is 1 and the move must still fail.
	EXPECT_FALSE(Files.Move(Path("utx/X.uxx").c_str(), Path("X.uxx").c_str(), 1, 0, 0));
	EXPECT_FALSE(Files.Move(Path("utx/Y.uxx").c_str(), Path("same").c_str(), 1, 0, 0));
	EXPECT_EQ(FileText(Folder / "utx/X.uxx"), "the only copy");
	EXPECT_TRUE(fs::is_symlink(Folder / "X.uxx"));
	EXPECT_EQ(FileText(Folder / "same"), "the only copy");
	EXPECT_TRUE(fs::is_symlink(Folder / "utx/Y.uxx"));
}

TEST_F(FileManagerCopyTest, LinksAreDescribedThemselves)
{
	MakeFile(Folder / "file", "bytes");
	fs::create_directory(Folder / "sub");
	if (!Link("file", "file-link") || !Link("sub", "sub-link") || !Link("gone", "dangling"))
		GTEST_SKIP() << "SKIPPED: symbolic links cannot be made here";

	TArray<FFolderEntry> Entries;
	// The result is a system error number, with 0 for success.
	EXPECT_EQ(Files.ListFolder(Entries, Path("*").c_str()), 0u);
	std::vector<std::string> Listed;
	for (INT i = 0; i < Entries.Num(); i++)
		Listed.push_back(Narrow(Entries(i).Name) + (Entries(i).bFolder ? " folder" : "") + (Entries(i).bLink ? " link" : ""));
	// Listed is not sorted here, so ListFolder itself has to return the entries by name. The two
	// flags are independent: sub-link has both, while the dangling link has no folder to report.
	EXPECT_EQ(Listed, (std::vector<std::string>{ "dangling link", "file", "file-link link", "sub folder", "sub-link folder link" }));

	const FFileInfo Linked = InfoOf("file-link");
	EXPECT_TRUE(Linked.bLink);
	EXPECT_FALSE(Linked.bRegular);
	FFileInfo Followed;
	// The last argument, 1, follows the link, so the description is that of the target and matches
	// "file" in identity.
	EXPECT_TRUE(Files.GetFileInfo(Path("file-link").c_str(), Followed, 1));
	EXPECT_TRUE(Followed.bRegular);
	EXPECT_TRUE(Followed.IsSameFile(InfoOf("file")));
}

TEST_F(FileManagerCopyTest, ListFolderReportsAFolderThatCannotBeListed)
{
	TArray<FFolderEntry> Entries;
	// A pattern that matches nothing is a success with no entries; only a folder that cannot be
	// read gives an error.
	EXPECT_EQ(Files.ListFolder(Entries, Path("*.none").c_str()), 0u);
	EXPECT_EQ(Files.ListFolder(Entries, Path("missing/*").c_str()), (DWORD)PLAT_ERROR_PATH_NOT_FOUND);
	EXPECT_EQ(Entries.Num(), 0);
}

// Dest gives way in one step, and only while it is the file that was looked at.
TEST_F(FileManagerCopyTest, ReplaceUnchangedReplacesOnlyTheFileExpected)
{
	MakeFile(Folder / "report", "earlier");
	const FFileInfo Earlier = InfoOf("report");
	MakeFile(Folder / "new", "this run");
	EXPECT_EQ(Files.ReplaceUnchanged(Path("report").c_str(), Path("new").c_str(), Earlier), 0u);
	EXPECT_EQ(FileText(Folder / "report"), "this run");
	EXPECT_FALSE(fs::exists(Folder / "new"));

	// "report" is now the file that was called "new", so Earlier no longer describes it and the
	// same call is refused.
	MakeFile(Folder / "new", "again");
	EXPECT_EQ(Files.ReplaceUnchanged(Path("report").c_str(), Path("new").c_str(), Earlier), (DWORD)PLAT_ERROR_ALREADY_EXISTS);
	EXPECT_EQ(FileText(Folder / "report"), "this run");
	// A destination that has gone is refused with the same code as a changed one, and the source
	// keeps its name and content.
	EXPECT_EQ(Files.ReplaceUnchanged(Path("missing").c_str(), Path("new").c_str(), Earlier), (DWORD)PLAT_ERROR_ALREADY_EXISTS);
	EXPECT_EQ(FileText(Folder / "new"), "again");
}

namespace
{
	// What the copy asked of the disk: the bytes written, the ranges handed
	// to the write-back, and what was still waiting at the last flush.
	struct FWriteBackLog
	{
		int64_t Written = 0;
		int64_t BackEnd = 0;
		int Ranges = 0;
		bool Contiguous = true;
		// Stays -1 until a flush happens, so that "never flushed" differs from 0, "nothing was
		// waiting".
		int64_t WaitingAtFlush = -1;
	};
	// Global because the replacement calls have no parameter for a context; the test resets it
	// before installing them.
	FWriteBackLog GWriteBack;

	int CountedWrite(FPlatFile File, const void* Data, int32_t Count, int32_t* Done)
	{
		// The real write runs first, since it fills in Done; counting Done and not Count keeps the
		// total right after a short write.
		const int Result = PlatRealFileCalls().Write(File, Data, Count, Done);
		GWriteBack.Written += *Done;
		return Result;
	}

	int CountedWriteBack(FPlatFile File, int64_t Offset, int64_t Length)
	{
		// Must be checked before BackEnd moves on. After a range at 0 of length 4 the next has to
		// start at 4; one gap or overlap leaves Contiguous false for good.
		GWriteBack.Contiguous = GWriteBack.Contiguous && Offset == GWriteBack.BackEnd;
		GWriteBack.BackEnd = Offset + Length;
		GWriteBack.Ranges++;
		return PlatRealFileCalls().WriteBack(File, Offset, Length);
	}

	int CountedFlush(FPlatFile File)
	{
		// Taken before the real flush, and overwritten by each later one, so the value of the last
		// flush remains.
		GWriteBack.WaitingAtFlush = GWriteBack.Written - GWriteBack.BackEnd;
		return PlatRealFileCalls().FlushFile(File);
	}
}

// A large copy is written back to the disk as it goes, range after range,
// so that its last flush (which no ending request can cut short) has at
// most a few megabytes left to write. The copy keeps the source's time.
TEST_F(FileManagerCopyTest, ALargeCopyIsWrittenBackAsItGoes)
{
	const int64_t Size = 40ll << 20;
	MakeFile(Folder / "src", "head");
	// Growing the file fills it with zeros, giving 41943040 bytes without writing them all from
	// the test.
	fs::resize_file(Folder / "src", Size);
	// Thirty hours back, so a copy stamped with the present time could not pass the last check.
	fs::last_write_time(Folder / "src", fs::last_write_time(Folder / "src") - std::chrono::hours(30));
	GWriteBack = FWriteBackLog();
	const FPlatFileCalls Saved = GPlatFileCalls;
	GPlatFileCalls.Write = CountedWrite;
	GPlatFileCalls.WriteBack = CountedWriteBack;
	GPlatFileCalls.FlushFile = CountedFlush;
	const FCopyResult Result = Files.CopyNew(Path("dest").c_str(), Path("src").c_str(), nullptr);
	// Restored before the first assertion: ASSERT_EQ leaves the function when it fails, and later
	// tests would then run with the counting calls.
	GPlatFileCalls = Saved;
	ASSERT_EQ(Result.Result, CR_Ok);
	EXPECT_EQ(GWriteBack.Written, Size);
	EXPECT_GE(GWriteBack.Ranges, 4);
	EXPECT_TRUE(GWriteBack.Contiguous);
	EXPECT_GE(GWriteBack.WaitingAtFlush, 0) << "the copy was flushed";
	// At most 8 MB of the 40 may be waiting, so at least 32 MB were handed to the write-back
	// before the last flush.
	EXPECT_LE(GWriteBack.WaitingAtFlush, 8ll << 20);
	EXPECT_EQ(fs::file_size(Folder / "dest"), (uintmax_t)Size);
	EXPECT_EQ(fs::last_write_time(Folder / "dest"), fs::last_write_time(Folder / "src"));
}
