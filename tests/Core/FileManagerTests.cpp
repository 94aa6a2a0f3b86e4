// The file manager on real temporary folders.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <gtest/gtest.h>
#include "TestEnvironment.h"
#include "FFileManagerWindows.h"
#include "PlatformFaults.h"

namespace fs = std::filesystem;

namespace
{
	void MakeFile(const std::string& Path, const std::string& Content = "")
	{
		std::ofstream Out(Path, std::ios::binary);
		Out << Content;
	}

	std::string FileText(const std::string& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
	}

	// All three write bits go, because on Windows the library sets the read-only attribute only
	// when none of them is left.
	void MakeReadOnly(const std::string& Path)
	{
		fs::permissions(Path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
	}

	std::vector<std::string> Sorted(const TArray<FString>& List)
	{
		std::vector<std::string> Result;
		for (INT i = 0; i < List.Num(); i++)
			Result.push_back(Narrow(List(i)));
		// Sorting is by character code, so capitals come first: "B.UXX" stands before "a.uxx" in
		// the expected lists. Duplicates are kept.
		std::sort(Result.begin(), Result.end());
		return Result;
	}

	// The same path with backslashes, for the operations that split at them.
	std::u16string Backslashed(const std::string& Path)
	{
		std::u16string Result = Widen(Path);
		// Only the separators change; Folder's path may hold slashes from the system as well as
		// those given in the test.
		std::replace(Result.begin(), Result.end(), u'/', u'\\');
		return Result;
	}

	class FileManagerTest : public ::testing::Test
	{
	protected:
		FTempFolder Folder;
		FRecordingDevice Log;
		FFileManager& Files = *GFileManager;

		// The log device must be registered for the whole test, as many tests compare the exact
		// text of the warnings, or expect none.
		void SetUp() override { GLog->AddDevice(&Log); }
		void TearDown() override { GLog->RemoveDevice(&Log); }
		std::u16string Path(const std::string& Name) const { return Widen(Folder / Name); }
	};
}

TEST_F(FileManagerTest, FindFilesAppendsBareNames)
{
	MakeFile(Folder / "a.uxx");
	MakeFile(Folder / "B.UXX");
	MakeFile(Folder / "c.txt");
	// A folder whose name fits the pattern, to show that the Directories flag and not the name
	// decides.
	fs::create_directory(Folder / "sub.uxx");

	TArray<FString> List;
	List.Append(FString(TEXT("kept")));
	// Called twice on a list that already has an entry: results are added behind what is there,
	// without clearing it or dropping duplicates. "B.UXX" is found by "*.uxx", so letter case does
	// not matter on any system.
	Files.FindFiles(List, Path("*.uxx").c_str(), 1, 0);
	Files.FindFiles(List, Path("*.uxx").c_str(), 1, 0);
	EXPECT_EQ(Sorted(List), std::vector<std::string>({ "B.UXX", "B.UXX", "a.uxx", "a.uxx", "kept" }));

	// Each flag lets in its own kind, so with both at 0 even "*" finds nothing. The bare names
	// also show that "." and ".." are left out.
	const struct
	{
		BOOL Files, Directories;
		std::vector<std::string> Names;
	} Cases[] = {
		{ 0, 0, {} },
		{ 1, 0, { "B.UXX", "a.uxx", "c.txt" } },
		{ 0, 1, { "sub.uxx" } },
		{ 1, 1, { "B.UXX", "a.uxx", "c.txt", "sub.uxx" } },
	};
	for (const auto& Case : Cases)
	{
		TArray<FString> Found;
		Files.FindFiles(Found, Path("*").c_str(), Case.Files, Case.Directories);
		EXPECT_EQ(Sorted(Found), Case.Names) << Case.Files << Case.Directories;
	}

	TArray<FString> None;
	None.Append(FString(TEXT("kept")));
	// FindFiles returns nothing to check, so a pattern without a match and a missing folder look
	// alike to the caller: the list stays as it was.
	Files.FindFiles(None, Path("*.none").c_str(), 1, 1);
	Files.FindFiles(None, Widen(Folder / "missing/*").c_str(), 1, 1);
	EXPECT_EQ(Sorted(None), std::vector<std::string>({ "kept" }));
}

TEST_F(FileManagerTest, DeleteOfAMissingFile)
{
	// With the second argument 0 a file that is already gone counts as deleted, silently; with 1
	// the same call fails and warns.
	EXPECT_TRUE(Files.Delete(Path("missing").c_str(), 0, 0));
	EXPECT_EQ(Log.Lines, "");
	EXPECT_FALSE(Files.Delete(Path("missing").c_str(), 1, 0));
	// The "/" of FTempFolder binds tighter than "+", so the full path is built before the text
	// around it is joined.
	EXPECT_EQ(Log.Lines, "Warning: Error deleting file '" + Folder / "missing" + "' (0x2)\n");
}

TEST_F(FileManagerTest, DeleteOfAReadOnlyFileNeedsEvenReadOnly)
{
	MakeFile(Folder / "ro", "x");
	MakeReadOnly(Folder / "ro");
	EXPECT_TRUE(Files.IsReadOnly(Path("ro").c_str()));
	// The refusal has to leave the file in place and say so in the log; only the last argument, 1,
	// lets the delete go past the read-only mark.
	EXPECT_FALSE(Files.Delete(Path("ro").c_str(), 1, 0));
	EXPECT_TRUE(fs::exists(Folder / "ro"));
	EXPECT_NE(Log.Lines.find("Error deleting file"), std::string::npos);
	EXPECT_TRUE(Files.Delete(Path("ro").c_str(), 1, 1));
	EXPECT_FALSE(fs::exists(Folder / "ro"));
}

TEST_F(FileManagerTest, FileSizeAndReadOnly)
{
	MakeFile(Folder / "empty");
	MakeFile(Folder / "ten", "0123456789");
	fs::create_directory(Folder / "dir");
	EXPECT_EQ(Files.FileSize(Path("empty").c_str()), 0);
	EXPECT_EQ(Files.FileSize(Path("ten").c_str()), 10);
	// -1 stands for "no such file", a folder included, which leaves 0 free for a file that exists
	// and is empty.
	EXPECT_EQ(Files.FileSize(Path("dir").c_str()), -1);
	EXPECT_EQ(Files.FileSize(Path("missing").c_str()), -1);
	EXPECT_FALSE(Files.IsReadOnly(Path("ten").c_str()));
	// A missing file is not read-only, so this answer alone does not tell a caller that the file
	// can be written. None of these questions writes to the log.
	EXPECT_FALSE(Files.IsReadOnly(Path("missing").c_str()));
	EXPECT_EQ(Log.Lines, "");
}

TEST_F(FileManagerTest, MakeDirectory)
{
	EXPECT_TRUE(Files.MakeDirectory(Path("new").c_str(), 0));
	EXPECT_TRUE(fs::is_directory(Folder / "new"));
	// A folder that already exists is a success, so callers need not look first. Without the tree
	// flag the parent must exist.
	EXPECT_TRUE(Files.MakeDirectory(Path("new").c_str(), 0));
	EXPECT_FALSE(Files.MakeDirectory(Path("missing/new").c_str(), 0));
}

TEST_F(FileManagerTest, MakeDirectoryTree)
{
	// An absolute path: every component after the root is made or found.
	EXPECT_TRUE(Files.MakeDirectory(Backslashed(Folder / "a/b").c_str(), 1));
	EXPECT_TRUE(fs::is_directory(Folder / "a/b"));
	// Repeating the call finds every component in place and still succeeds.
	EXPECT_TRUE(Files.MakeDirectory(Backslashed(Folder / "a/b").c_str(), 1));
	// Either separator splits, on every system, as everywhere else.
	EXPECT_TRUE(Files.MakeDirectory(Widen(Folder.Path() + "/c/d").c_str(), 1));
	EXPECT_TRUE(fs::is_directory(Folder / "c/d"));
	EXPECT_TRUE(Files.MakeDirectory(Widen(Folder.Path() + "/e\\f/g").c_str(), 1));
	EXPECT_TRUE(fs::is_directory(Folder / "e/f/g"));

	// The first component is taken for the root: a single one makes nothing,
	// and a relative a\b makes only a\b.
	const std::string Missing = "vellimor-missing-" + fs::path(Folder.Path()).filename().string();
	EXPECT_FALSE(Files.MakeDirectory(Widen(Missing).c_str(), 1));
	// The first part is not made, so creating the second inside it fails, and neither is left
	// behind.
	EXPECT_FALSE(Files.MakeDirectory(Widen(Missing + "\\b").c_str(), 1));
	EXPECT_FALSE(fs::exists(Missing));

#ifndef _WIN32
	// Near the system's limit of a path, through folders of 250 characters.
	std::string Deep = Folder.Path();
	// Each round adds 251 characters, so the loop ends with a length from 3800 to 4050, below the
	// 4096 that Linux allows for a path.
	while (Deep.size() < 3800)
		Deep += "/" + std::string(250, 'x');
	EXPECT_TRUE(Files.MakeDirectory(Widen(Deep).c_str(), 1));
	EXPECT_TRUE(fs::is_directory(Deep));
#endif
	// Naming the base class bypasses the override and reaches the generic version, which accepts
	// only tree requests. The expected text holds the line number of the check, so moving that
	// check in its header changes this string.
	EXPECT_EQ(ThrownMessage([&] { GFileManagerWindows.FFileManagerGeneric::MakeDirectory(Path("c").c_str(), 0); }),
		"Assertion failed: Tree [Core/Inc/FFileManagerGeneric line=110]");
}

TEST_F(FileManagerTest, DeleteDirectory)
{
	fs::create_directory(Folder / "full");
	MakeFile(Folder / "full/f");
	// Without the tree flag a folder that is not empty is refused and its content stays.
	EXPECT_FALSE(Files.DeleteDirectory(Path("full").c_str(), 1, 0));
	EXPECT_TRUE(fs::exists(Folder / "full/f"));
	// The second argument decides about a missing folder as it does in Delete: 0 accepts it, 1
	// makes it a failure.
	EXPECT_TRUE(Files.DeleteDirectory(Path("missing").c_str(), 0, 0));
	EXPECT_FALSE(Files.DeleteDirectory(Path("missing").c_str(), 1, 0));
	fs::create_directory(Folder / "empty");
	EXPECT_TRUE(Files.DeleteDirectory(Path("empty").c_str(), 1, 0));
	EXPECT_FALSE(fs::exists(Folder / "empty"));
}

TEST_F(FileManagerTest, DeleteDirectoryTreeTakesReadOnlyFilesAndSubFolders)
{
	fs::create_directories(Folder / "t/x/y");
	fs::create_directories(Folder / "t/z");
	MakeFile(Folder / "t/a", "1");
	MakeFile(Folder / "t/x/b", "2");
	MakeFile(Folder / "t/x/y/c", "3");
	// One read-only file lies at the top and one at the deepest level, so the tree delete has to
	// clear the mark wherever it goes, not just in the first folder.
	MakeReadOnly(Folder / "t/a");
	MakeReadOnly(Folder / "t/x/y/c");
	EXPECT_TRUE(Files.DeleteDirectory(Path("t").c_str(), 1, 1));
	EXPECT_FALSE(fs::exists(Folder / "t"));
	EXPECT_FALSE(Files.DeleteDirectory(Widen("").c_str(), 0, 1));
	// Again the generic version is called directly; it does not handle a request without the tree
	// flag.
	EXPECT_EQ(ThrownMessage([&] { GFileManagerWindows.FFileManagerGeneric::DeleteDirectory(Path("t").c_str(), 0, 0); }),
		"Assertion failed: Tree [Core/Inc/FFileManagerGeneric line=132]");
}

// Move never loses a file: a taken name gives way only to the same bytes,
// and a failed move leaves both files as they were.
TEST_F(FileManagerTest, MoveCases)
{
	enum EDest { DestMissing, DestSame, DestDifferent, DestSameReadOnly, DestFolder, DestNoFolder };
	const struct
	{
		const char* Name;
		EDest Dest;
		BOOL Replace;
		BOOL Moved;
		// In this table 183 goes with every destination name that is taken, whatever holds it, and
		// 3 with a folder that does not exist.
		int Code; // of the warning when not moved
	} Cases[] = {
		{ "missing destination", DestMissing, 1, 1, 0 },
		{ "identical destination", DestSame, 1, 1, 0 },
		{ "identical destination, no replace", DestSame, 0, 0, 183 },
		{ "different destination", DestDifferent, 1, 0, 183 },
		{ "read-only destination", DestSameReadOnly, 1, 0, 183 },
		{ "destination a folder", DestFolder, 1, 0, 183 },
		{ "missing destination folder", DestNoFolder, 1, 0, 3 },
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const fs::path Base = fs::path(Folder / "case");
		// Every case uses the same folder and removes it at the end, so each one starts with
		// nothing in it.
		fs::create_directories(Base);
		const std::string Src = (Base / "src").string();
		const std::string Dest = Case.Dest == DestNoFolder ? (Base / "nofolder" / "dest").string() : (Base / "dest").string();
		MakeFile(Src, "payload");
		if (Case.Dest == DestSame || Case.Dest == DestSameReadOnly)
			MakeFile(Dest, "payload");
		// Same length, and only the last byte differs, so neither the size nor a look at the
		// beginning is enough to call the files equal.
		if (Case.Dest == DestDifferent)
			MakeFile(Dest, "payloaD");
		// The file must get its content first; once it is read-only it could not be written.
		if (Case.Dest == DestSameReadOnly)
			MakeReadOnly(Dest);
		if (Case.Dest == DestFolder)
			fs::create_directory(Dest);
		// The log keeps adding lines, and the checks below compare all of its text, so each case
		// has to start with it empty.
		Log.Lines.clear();

		// The destination comes first in the call, while the warning names the source first.
		EXPECT_EQ(Files.Move(Widen(Dest).c_str(), Widen(Src).c_str(), Case.Replace, 0, 0), Case.Moved);
		if (Case.Moved)
		{
			EXPECT_EQ(Log.Lines, "");
			EXPECT_FALSE(fs::exists(Src));
			EXPECT_EQ(FileText(Dest), "payload");
		}
		else
		{
			EXPECT_EQ(Log.Lines, "Warning: Error moving file '" + Src + "' to '" + Dest + "' " + ErrorNumberText(Case.Code) + "\n");
			EXPECT_EQ(FileText(Src), "payload");
			if (Case.Dest == DestFolder)
			{
				EXPECT_TRUE(fs::is_directory(Dest));
			}
			else if (Case.Dest != DestNoFolder)
			{
				EXPECT_EQ(FileText(Dest), Case.Dest == DestDifferent ? "payloaD" : "payload");
			}
		}
		std::vector<std::string> Left;
		for (const auto& Entry : fs::recursive_directory_iterator(Base))
			Left.push_back(Entry.path().filename().string());
		// A finished move leaves the destination alone, and with no folder to move to just the
		// source is there, so one entry; otherwise source and destination make two. A temporary
		// file would raise the count.
		EXPECT_EQ(Left.size(), Case.Moved || Case.Dest == DestNoFolder ? 1u : 2u) << "no other file came or went";
		std::error_code Error;
		// A read-only destination might keep remove_all from clearing the folder on Windows. The
		// error is ignored, because in one case Dest does not exist.
		fs::permissions(Dest, fs::perms::owner_all, fs::perm_options::add, Error);
		fs::remove_all(Base);
	}
}

// A move whose source is missing cannot succeed, so it leaves the
// destination alone.
TEST_F(FileManagerTest, MoveOfAMissingSourceKeepsTheDestination)
{
	MakeFile(Folder / "dest", "old");
	// Replace is 1, so the source has to be found missing before the destination gives way; code 2
	// in the warning is about the source.
	EXPECT_FALSE(Files.Move(Path("dest").c_str(), Path("missing").c_str(), 1, 0, 0));
	EXPECT_EQ(FileText(Folder / "dest"), "old");
	EXPECT_EQ(Log.Lines, "Warning: Error moving file '" + Folder / "missing" + "' to '" + Folder / "dest" + "' " + ErrorNumberText(2) + "\n");
}

namespace
{
	// A folder on another volume than the temporary folder, or "" (with
	// Why set) where the machine has none.
	std::string OtherVolumeFolder(const std::string& Near, std::string& Why)
	{
#ifdef _WIN32
		// Wine shows the Unix root as drive Z:, so this is the same folder as below. Where no such
		// drive or folder exists, the test is skipped.
		const std::string Shm = "Z:\\dev\\shm";
#else
		const std::string Shm = "/dev/shm";
#endif
		std::error_code Error;
		if (!fs::is_directory(Shm, Error))
		{
			Why = "SKIPPED: no " + Shm;
			return "";
		}
		// Borrows the unique name of the temporary folder, so runs side by side do not meet.
		const std::string Other = (fs::path(Shm) / fs::path(Near).filename()).string();
		// Also false when the folder already exists, so a folder this test did not make is neither
		// used nor deleted later.
		if (!fs::create_directory(Other, Error))
		{
			Why = "SKIPPED: cannot write " + Shm;
			return "";
		}
		// Only the system can tell whether two folders share a volume.
		MakeFile(Near + "/probe", "x");
		const std::u16string Probe = Widen((fs::path(Other) / "probe").string());
		// Only a rename that fails with "not the same device" proves two volumes. A rename that
		// works, or fails for another reason, gives up; a probe that was moved goes with the
		// folder.
		if (PlatMoveFile(Widen(Near + "/probe").c_str(), Probe.c_str()) || PlatGetLastError() != PLAT_ERROR_NOT_SAME_DEVICE)
		{
			fs::remove_all(Other, Error);
			Why = "SKIPPED: " + Shm + " lies on the same volume as the temporary folder";
			return "";
		}
		// The rename failed, so the probe still lies in the first folder and must not stay among
		// the test's files.
		fs::remove(Near + "/probe");
		// The folder lies outside the temporary one, so the caller has to remove it.
		return Other;
	}
}

// To another volume: a copy under a temporary name, renamed into place
// without replacing, then the source deleted; no temporary file stays.
TEST_F(FileManagerTest, MoveAcrossVolumes)
{
	std::string Why;
	const std::string Other = OtherVolumeFolder(Folder.Path(), Why);
	if (Other.empty())
		GTEST_SKIP() << Why;
	std::string Content(200000, '\0');
	// The pattern repeats every 256 bytes and runs through all byte values, zero and line ends
	// included; i = 37 gives 259, stored as 3. Text handling or a stop at zero would spoil the
	// copy.
	for (size_t i = 0; i < Content.size(); i++)
		Content[i] = static_cast<char>(i * 7);
	// Reads the folder anew on each call, so it can be used after every move to look for temporary
	// files.
	const auto Names = [&] {
		std::vector<std::string> List;
		for (const auto& Entry : fs::directory_iterator(Other))
			List.push_back(Entry.path().filename().string());
		std::sort(List.begin(), List.end());
		return List;
	};

	MakeFile(Folder / "big", Content);
	const std::string Away = (fs::path(Other) / "big").string();
	EXPECT_TRUE(Files.Move(Widen(Away).c_str(), Path("big").c_str(), 1, 0, 0));
	EXPECT_FALSE(fs::exists(Folder / "big"));
	EXPECT_EQ(FileText(Away), Content);
	EXPECT_EQ(Names(), std::vector<std::string>{"big"});

	// Back onto other content: refused, both kept, nothing left over.
	MakeFile(Folder / "big", "here");
	EXPECT_FALSE(Files.Move(Path("big").c_str(), Widen(Away).c_str(), 1, 0, 0));
	// The first move succeeded without a word, so this single warning has to be the entire log.
	EXPECT_EQ(Log.Lines, "Warning: Error moving file '" + Away + "' to '" + Folder / "big" + "' " + ErrorNumberText(183) + "\n");
	EXPECT_EQ(FileText(Folder / "big"), "here");
	EXPECT_EQ(FileText(Away), Content);

	// Onto the same bytes: the source is the duplicate that goes.
	MakeFile(Folder / "big", Content);
	// Across volumes the rule is the same as within one: equal bytes allow the move to succeed,
	// and only the destination remains.
	EXPECT_TRUE(Files.Move(Path("big").c_str(), Widen(Away).c_str(), 1, 0, 0));
	EXPECT_EQ(FileText(Folder / "big"), Content);
	EXPECT_FALSE(fs::exists(Away));

	// A destination folder that is missing: the temporary copy goes too.
	Log.Lines.clear();
	// The copy cannot start beside its destination, since "no" does not exist; the source must
	// survive that.
	const std::string Deep = (fs::path(Other) / "no" / "big").string();
	EXPECT_FALSE(Files.Move(Widen(Deep).c_str(), Path("big").c_str(), 1, 0, 0));
	EXPECT_EQ(Log.Lines, "Warning: Error moving file '" + Folder / "big" + "' to '" + Deep + "' " + ErrorNumberText(3) + "\n");
	EXPECT_EQ(FileText(Folder / "big"), Content);
	// "big" left this folder in the step before, so anything found here now would be a leftover of
	// the failed move.
	EXPECT_TRUE(Names().empty());
	std::error_code Error;
	// The test made this folder outside FTempFolder, so it clears it itself, without throwing if
	// that fails.
	fs::remove_all(Other, Error);
}

// Without Replace an existing destination stays and the move fails; a
// free destination is moved to as usual.
TEST_F(FileManagerTest, MoveWithoutReplaceNeverTouchesTheDestination)
{
	MakeFile(Folder / "src", "new");
	MakeFile(Folder / "dest", "old");
	EXPECT_FALSE(Files.Move(Path("dest").c_str(), Path("src").c_str(), 0, 0, 0));
	EXPECT_EQ(FileText(Folder / "dest"), "old");
	EXPECT_EQ(FileText(Folder / "src"), "new");
	EXPECT_EQ(Log.Lines, "Warning: Error moving file '" + Folder / "src" + "' to '" + Folder / "dest" + "' " + ErrorNumberText(183) + "\n");

	// The refused move left the source usable, so the same file can now go to a free name.
	EXPECT_TRUE(Files.Move(Path("free").c_str(), Path("src").c_str(), 0, 0, 0));
	EXPECT_EQ(FileText(Folder / "free"), "new");
	EXPECT_FALSE(fs::exists(Folder / "src"));
}

TEST_F(FileManagerTest, WriterFlags)
{
	// FW_Append makes the file when there is none, and then starts at position 0.
	FArchive* Writer = Files.CreateFileWriter(Path("log").c_str(), FW_Append, &GNull);
	// Fatal on failure, because the pointer is used on the next lines.
	ASSERT_NE(Writer, nullptr);
	EXPECT_EQ(Writer->Tell(), 0);
	Writer->Serialize((void*)"abc", 3);
	// Deleting the writer closes the file, so its bytes are there before it is opened again or
	// read.
	delete Writer;
	// Together with FW_Append, FW_CreateNew does not refuse an existing file: writing goes on at
	// position 3, behind "abc". Alone, a few lines below, it does refuse.
	Writer = Files.CreateFileWriter(Path("log").c_str(), FW_Append | FW_CreateNew, &GNull);
	ASSERT_NE(Writer, nullptr);
	EXPECT_EQ(Writer->Tell(), 3);
	Writer->Serialize((void*)"de", 2);
	delete Writer;
	EXPECT_EQ(FileText(Folder / "log"), "abcde");

	EXPECT_EQ(Files.CreateFileWriter(Path("log").c_str(), FW_CreateNew, &GNull), nullptr);
	// The refusal must come before the file is emptied, so the text is checked once more.
	EXPECT_EQ(FileText(Folder / "log"), "abcde");

	// Without flags an existing file is replaced; a read-only one only
	// with FW_EvenIfReadOnly.
	if (std::getenv("VELLIMOR_WINE"))
		GTEST_SKIP() << "Wine run by root writes read-only files";
	MakeReadOnly(Folder / "log");
	EXPECT_EQ(Files.CreateFileWriter(Path("log").c_str(), 0, &GNull), nullptr);
	Writer = Files.CreateFileWriter(Path("log").c_str(), FW_EvenIfReadOnly, &GNull);
	ASSERT_NE(Writer, nullptr);
	Writer->Serialize((void*)"z", 1);
	delete Writer;
	// Five bytes became one, so the old content was dropped and not merely overwritten from the
	// start.
	EXPECT_EQ(FileText(Folder / "log"), "z");
}

TEST_F(FileManagerTest, NoFailFlagsMakeOpeningFailuresFatal)
{
	// Set back before each provoked error and after the last one, so that no call, here or in a
	// later test, starts with the state of an earlier failure.
	GCriticalError = 0;
	// The fatal path ends by throwing the integer 1, which ThrownMessage reports as this text.
	EXPECT_EQ(ThrownMessage([&] { Files.CreateFileReader(Path("missing").c_str(), FR_NoFail, &GNull); }), "<int 1>");
	// rfind with position 0 only tests the beginning, as the history may hold more text after the
	// path.
	EXPECT_EQ(Narrow(GErrorHistory).rfind("Failed to read file: " + Folder / "missing", 0), 0u);
	GCriticalError = 0;
	EXPECT_EQ(ThrownMessage([&] { Files.CreateFileWriter(Path("no/file").c_str(), FW_NoFail, &GNull); }), "<int 1>");
	EXPECT_EQ(Narrow(GErrorHistory).rfind("Failed to create file: " + Folder / "no/file", 0), 0u);
	GCriticalError = 0;
	// Without the flag the same missing file is an ordinary failure: a null pointer and nothing
	// thrown.
	EXPECT_EQ(Files.CreateFileReader(Path("missing").c_str(), 0, &GNull), nullptr);
}

TEST_F(FileManagerTest, CopyOfAReadOnlyFileIsWritable)
{
	MakeFile(Folder / "ro", "data");
	MakeReadOnly(Folder / "ro");
	// The content is copied but not the read-only mark, so the new file can be changed at once.
	EXPECT_EQ(Files.Copy(Path("copy").c_str(), Path("ro").c_str(), 1, 0, 0, 0, nullptr), (DWORD)CR_Ok);
	EXPECT_EQ(FileText(Folder / "copy"), "data");
	EXPECT_FALSE(Files.IsReadOnly(Path("copy").c_str()));

	// Without Replace an existing destination stays.
	MakeFile(Folder / "other", "other");
	// With no monitor every failure is plain CR_Failed; the copies with a monitor further down
	// tell the source from the destination.
	EXPECT_EQ(Files.Copy(Path("copy").c_str(), Path("other").c_str(), 0, 0, 0, 0, nullptr), (DWORD)CR_Failed);
	EXPECT_EQ(FileText(Folder / "copy"), "data");
	EXPECT_EQ(Files.Copy(Path("x").c_str(), Path("missing").c_str(), 1, 0, 0, 0, nullptr), (DWORD)CR_Failed);
}

namespace
{
	class FRecordingMonitor : public FCopyMonitor
	{
	public:
		std::vector<FLOAT> Fractions;
		// Counts calls from 1. The default is more than the copies here ever make, so a monitor
		// cancels only when a test sets it.
		size_t CancelAt = 1000;
		BOOL Update(FLOAT Fraction) override
		{
			// Recorded before the decision, so the fraction at which the copy was cancelled is in
			// the list too.
			Fractions.push_back(Fraction);
			return Fractions.size() != CancelAt;
		}
	};
}

TEST_F(FileManagerTest, GenericCopyReportsProgress)
{
	std::string Data(100000, 'x');
	for (size_t i = 0; i < Data.size(); i++)
		Data[i] = (char)(i * 13);
	MakeFile(Folder / "src", Data);

	FRecordingMonitor Monitor;
	// The fractions fit chunks of 32768 bytes, with percentages cut and not rounded: 65536 of
	// 100000 is 65.5 percent and is reported as 0.65. The fourth chunk holds the last 1696 bytes,
	// and 1.0 follows when all is done.
	EXPECT_EQ(Files.Copy(Path("dest").c_str(), Path("src").c_str(), 1, 0, 0, 0, &Monitor), (DWORD)CR_Ok);
	EXPECT_EQ(FileText(Folder / "dest"), Data);
	// The chunks before the second, third and fourth cover 32, 65 and 98 percent.
	EXPECT_EQ(Monitor.Fractions, std::vector<FLOAT>({ 0.0f, 0.32f, 0.65f, 0.98f, 1.0f }));

	// Compress 1 names the destination with the suffix; 2 the source.
	EXPECT_EQ(Files.Copy(Path("packed").c_str(), Path("src").c_str(), 1, 0, 0, 1, nullptr), (DWORD)CR_Ok);
	// Only the name changes: the bytes in the .uz2 file are those of the source, not a packed
	// form. Mode 2 then finds that file from the name without the suffix.
	EXPECT_EQ(FileText(Folder / "packed.uz2"), Data);
	EXPECT_EQ(Files.Copy(Path("unpacked").c_str(), Path("packed").c_str(), 1, 0, 0, 2, nullptr), (DWORD)CR_Ok);
	EXPECT_EQ(FileText(Folder / "unpacked"), Data);
}

TEST_F(FileManagerTest, GenericCopyFailures)
{
	MakeFile(Folder / "src", std::string(100000, 'y'));
	MakeFile(Folder / "small", "abc");

	// Cancelled half way: the partial destination goes.
	FRecordingMonitor Monitor;
	// The second call comes after the first chunk was written, so there is a partial file to
	// remove.
	Monitor.CancelAt = 2;
	EXPECT_EQ(Files.Copy(Path("dest").c_str(), Path("src").c_str(), 1, 0, 0, 0, &Monitor), (DWORD)CR_Cancelled);
	EXPECT_FALSE(fs::exists(Folder / "dest"));
	// Cancelled at once: nothing is opened.
	FRecordingMonitor AtOnce;
	AtOnce.CancelAt = 1;
	EXPECT_EQ(Files.Copy(Path("dest").c_str(), Path("src").c_str(), 1, 0, 0, 0, &AtOnce), (DWORD)CR_Cancelled);
	FRecordingMonitor AtEnd;
	// Three bytes fit in one chunk, so the second call is already the final 1.0. Refusing even
	// that one makes the result CR_Cancelled, although all bytes were read.
	AtEnd.CancelAt = 2;
	EXPECT_EQ(Files.Copy(Path("dest").c_str(), Path("small").c_str(), 1, 0, 0, 0, &AtEnd), (DWORD)CR_Cancelled);
	EXPECT_EQ(AtEnd.Fractions, std::vector<FLOAT>({ 0.0f, 1.0f }));

	FRecordingMonitor Any;
	// A monitor makes the copy name the side that failed. The default CancelAt lets one monitor
	// serve all three calls.
	EXPECT_EQ(Files.Copy(Path("d2").c_str(), Path("missing").c_str(), 1, 0, 0, 0, &Any), (DWORD)CR_SourceFailed);
	EXPECT_EQ(Files.Copy(Path("no/d3").c_str(), Path("src").c_str(), 1, 0, 0, 0, &Any), (DWORD)CR_DestFailed);
	// Without Replace an existing destination is not touched.
	EXPECT_EQ(Files.Copy(Path("small").c_str(), Path("src").c_str(), 0, 0, 0, 0, &Any), (DWORD)CR_DestFailed);
	EXPECT_EQ(FileText(Folder / "small"), "abc");
	// These failures are told by the result alone; nothing is logged for the caller.
	EXPECT_EQ(Log.Lines, "");
}

TEST(FileManagerGeneric, IsDrive)
{
	// A root is one letter with a colon, a lone separator, or a network path of up to server and
	// share. A digit is no drive letter, "C:\" with its separator does not count, and a third part
	// after the share makes an ordinary folder.
	const struct
	{
		const char* Path;
		BOOL Drive;
	} Cases[] = {
		{ "C:", 1 }, { "z:", 1 }, { "1:", 0 }, { "C:\\", 0 }, { "C", 0 }, { "", 0 },
		{ "\\", 1 }, { "\\\\", 1 }, { "\\\\server", 1 }, { "\\\\server\\share", 1 },
		{ "\\\\server\\share\\dir", 0 }, { "\\dir", 0 }, { "dir", 0 },
		// Either separator, as everywhere.
		{ "/", 1 }, { "//", 1 }, { "//server", 1 }, { "/\\server/share", 1 }, { "//server/share/dir", 0 },
		{ "\\\\server/share\\dir", 0 }, { "/dir", 0 },
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(GFileManagerWindows.IsDrive(Widen(Case.Path).c_str()), Case.Drive) << Case.Path;
}

TEST(FileManagerError, FailsEveryRequest)
{
	// Used through the base class, as the engine code would use any file manager.
	FFileManager& Files = GFileManagerError;
	GCriticalError = 0;
	// Opening is fatal here even with flags 0, where the real file manager would return a null
	// pointer.
	EXPECT_EQ(ThrownMessage([&] { Files.CreateFileReader(TEXT("x"), 0, &GNull); }), "<int 1>");
	EXPECT_EQ(Narrow(GErrorHistory).rfind("Called FFileManagerError::CreateFileReader", 0), 0u);
	GCriticalError = 0;
	EXPECT_EQ(ThrownMessage([&] { Files.CreateFileWriter(TEXT("x"), 0, &GNull); }), "<int 1>");
	EXPECT_EQ(Narrow(GErrorHistory).rfind("Called FFileManagerError::CreateFileWriter", 0), 0u);
	GCriticalError = 0;
	// The other requests do not throw; each returns its usual value for failure, or an empty name.
	EXPECT_EQ(Files.FileSize(TEXT("x")), -1);
	EXPECT_EQ(Files.Copy(TEXT("a"), TEXT("b"), 1, 0, 0, 0, nullptr), (DWORD)CR_Failed);
	EXPECT_FALSE(Files.MakeDirectory(TEXT("a"), 0));
	EXPECT_EQ(Files.GetDefaultDirectory().Num(), 0);
}

TEST(FileManagerWindows, DefaultDirectoryIsTheCurrentFolder)
{
	EXPECT_EQ(Narrow(GFileManagerWindows.GetDefaultDirectory()), fs::current_path().string());
}

#ifndef _WIN32
// Also a current folder deeper than any fixed buffer, up to the system's
// limit: it was once cut to nothing past 1023 characters.
TEST(FileManagerWindows, DefaultDirectoryOfAnyDepth)
{
	FTempFolder Folder;
	std::string Deep = Folder.Path();
	// The last component is shortened to land on 4000: from 3900 characters it takes min(250, 99),
	// so a slash and 99 letters are added.
	while (Deep.size() < 4000)
		Deep += "/" + std::string(std::min<size_t>(250, 4000 - Deep.size() - 1), 'd');
	fs::create_directories(Deep);
	const fs::path Saved = fs::current_path();
	fs::current_path(Deep);
	const std::string Found = Narrow(GFileManagerWindows.GetDefaultDirectory());
	// The current folder belongs to the whole process, so it is put back before the check and
	// before Folder is destroyed; later tests with relative paths depend on it.
	fs::current_path(Saved);
	EXPECT_EQ(Found, Deep);
}
#endif
