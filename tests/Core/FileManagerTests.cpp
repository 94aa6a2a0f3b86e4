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

	void MakeReadOnly(const std::string& Path)
	{
		fs::permissions(Path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
	}

	std::vector<std::string> Sorted(const TArray<FString>& List)
	{
		std::vector<std::string> Result;
		for (INT i = 0; i < List.Count; i++)
			Result.push_back(Narrow(List(i)));
		std::sort(Result.begin(), Result.end());
		return Result;
	}

	// The same path with backslashes, for the operations that split at them.
	std::u16string Backslashed(const std::string& Path)
	{
		std::u16string Result = Widen(Path);
		std::replace(Result.begin(), Result.end(), u'/', u'\\');
		return Result;
	}

	class FileManagerTest : public ::testing::Test
	{
	protected:
		FTempFolder Folder;
		FRecordingDevice Log;
		FFileManager& Files = *GFileManager;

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
	fs::create_directory(Folder / "sub.uxx");

	TArray<FString> List;
	List.Append(FString(TEXT("kept")));
	Files.FindFiles(List, Path("*.uxx").c_str(), 1, 0);
	Files.FindFiles(List, Path("*.uxx").c_str(), 1, 0);
	EXPECT_EQ(Sorted(List), std::vector<std::string>({ "B.UXX", "B.UXX", "a.uxx", "a.uxx", "kept" }));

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
	Files.FindFiles(None, Path("*.none").c_str(), 1, 1);
	Files.FindFiles(None, Widen(Folder / "missing/*").c_str(), 1, 1);
	EXPECT_EQ(Sorted(None), std::vector<std::string>({ "kept" }));
}

TEST_F(FileManagerTest, DeleteOfAMissingFile)
{
	EXPECT_TRUE(Files.Delete(Path("missing").c_str(), 0, 0));
	EXPECT_EQ(Log.Lines, "");
	EXPECT_FALSE(Files.Delete(Path("missing").c_str(), 1, 0));
	EXPECT_EQ(Log.Lines, "Warning: Error deleting file '" + Folder / "missing" + "' (0x2)\n");
}

TEST_F(FileManagerTest, DeleteOfAReadOnlyFileNeedsEvenReadOnly)
{
	MakeFile(Folder / "ro", "x");
	MakeReadOnly(Folder / "ro");
	EXPECT_TRUE(Files.IsReadOnly(Path("ro").c_str()));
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
	EXPECT_EQ(Files.FileSize(Path("dir").c_str()), -1);
	EXPECT_EQ(Files.FileSize(Path("missing").c_str()), -1);
	EXPECT_FALSE(Files.IsReadOnly(Path("ten").c_str()));
	EXPECT_FALSE(Files.IsReadOnly(Path("missing").c_str()));
	EXPECT_EQ(Log.Lines, "");
}

TEST_F(FileManagerTest, MakeDirectory)
{
	EXPECT_TRUE(Files.MakeDirectory(Path("new").c_str(), 0));
	EXPECT_TRUE(fs::is_directory(Folder / "new"));
	EXPECT_TRUE(Files.MakeDirectory(Path("new").c_str(), 0));
	EXPECT_FALSE(Files.MakeDirectory(Path("missing/new").c_str(), 0));
}

TEST_F(FileManagerTest, MakeDirectoryTree)
{
	// An absolute path: every component after the root is made or found.
	EXPECT_TRUE(Files.MakeDirectory(Backslashed(Folder / "a/b").c_str(), 1));
	EXPECT_TRUE(fs::is_directory(Folder / "a/b"));
	EXPECT_TRUE(Files.MakeDirectory(Backslashed(Folder / "a/b").c_str(), 1));

	// The first component is taken for the root: a single one makes nothing,
	// and a relative a\b makes only a\b.
	const std::string Missing = "vellimor-missing-" + fs::path(Folder.Path()).filename().string();
	EXPECT_FALSE(Files.MakeDirectory(Widen(Missing).c_str(), 1));
	EXPECT_FALSE(Files.MakeDirectory(Widen(Missing + "\\b").c_str(), 1));
	EXPECT_FALSE(fs::exists(Missing));

	// Longer than the prefix buffer: refused, nothing made.
	const std::string Long = Folder / std::string(300, 'x');
	EXPECT_FALSE(Files.MakeDirectory(Backslashed(Long).c_str(), 1));
	EXPECT_EQ(ThrownMessage([&] { GFileManagerWindows.FFileManagerGeneric::MakeDirectory(Path("c").c_str(), 0); }),
		"Assertion failed: Tree [Core/Inc/FFileManagerGeneric line=110]");
}

TEST_F(FileManagerTest, DeleteDirectory)
{
	fs::create_directory(Folder / "full");
	MakeFile(Folder / "full/f");
	EXPECT_FALSE(Files.DeleteDirectory(Path("full").c_str(), 1, 0));
	EXPECT_TRUE(fs::exists(Folder / "full/f"));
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
	MakeReadOnly(Folder / "t/a");
	MakeReadOnly(Folder / "t/x/y/c");
	EXPECT_TRUE(Files.DeleteDirectory(Path("t").c_str(), 1, 1));
	EXPECT_FALSE(fs::exists(Folder / "t"));
	EXPECT_FALSE(Files.DeleteDirectory(Widen("").c_str(), 0, 1));
	EXPECT_EQ(ThrownMessage([&] { GFileManagerWindows.FFileManagerGeneric::DeleteDirectory(Path("t").c_str(), 0, 0); }),
		"Assertion failed: Tree [Core/Inc/FFileManagerGeneric line=132]");
}

TEST_F(FileManagerTest, MoveReplacesTheDestination)
{
	MakeFile(Folder / "src", "new");
	MakeFile(Folder / "dest", "old");
	EXPECT_TRUE(Files.Move(Path("dest").c_str(), Path("src").c_str(), 1, 0, 0));
	EXPECT_EQ(FileText(Folder / "dest"), "new");
	EXPECT_FALSE(fs::exists(Folder / "src"));
	EXPECT_EQ(Log.Lines, "");
}

TEST_F(FileManagerTest, FailedMoveWarns)
{
	MakeFile(Folder / "src", "data");
	const std::string Dest = Folder / "nofolder/dest";
	EXPECT_FALSE(Files.Move(Widen(Dest).c_str(), Path("src").c_str(), 1, 0, 0));
	// The destination could not be deleted either, for the same reason.
	EXPECT_EQ(Log.Lines, "Warning: Error deleting file '" + Dest + "' (0x3)\n"
		"Warning: Error moving file '" + Folder / "src" + "' to '" + Dest + "' (3)\n");
	EXPECT_TRUE(fs::exists(Folder / "src"));

	// A read-only destination is not replaced.
	Log.Lines.clear();
	MakeFile(Folder / "ro", "old");
	MakeReadOnly(Folder / "ro");
	EXPECT_FALSE(Files.Move(Path("ro").c_str(), Path("src").c_str(), 1, 0, 0));
	EXPECT_EQ(FileText(Folder / "ro"), "old");
	EXPECT_TRUE(fs::exists(Folder / "src"));
}

// A move whose source is missing cannot succeed, so it leaves the
// destination alone.
TEST_F(FileManagerTest, MoveOfAMissingSourceKeepsTheDestination)
{
	MakeFile(Folder / "dest", "old");
	EXPECT_FALSE(Files.Move(Path("dest").c_str(), Path("missing").c_str(), 1, 0, 0));
	EXPECT_EQ(FileText(Folder / "dest"), "old");
	EXPECT_EQ(Log.Lines, "Warning: Error moving file '" + Folder / "missing" + "' to '" + Folder / "dest" + "' (2)\n");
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
	EXPECT_EQ(Log.Lines, "Warning: Error moving file '" + Folder / "src" + "' to '" + Folder / "dest" + "' (183)\n");

	EXPECT_TRUE(Files.Move(Path("free").c_str(), Path("src").c_str(), 0, 0, 0));
	EXPECT_EQ(FileText(Folder / "free"), "new");
	EXPECT_FALSE(fs::exists(Folder / "src"));
}

TEST_F(FileManagerTest, WriterFlags)
{
	FArchive* Writer = Files.CreateFileWriter(Path("log").c_str(), FW_Append, &GNull);
	ASSERT_NE(Writer, nullptr);
	EXPECT_EQ(Writer->Tell(), 0);
	Writer->Serialize((void*)"abc", 3);
	delete Writer;
	Writer = Files.CreateFileWriter(Path("log").c_str(), FW_Append | FW_CreateNew, &GNull);
	ASSERT_NE(Writer, nullptr);
	EXPECT_EQ(Writer->Tell(), 3);
	Writer->Serialize((void*)"de", 2);
	delete Writer;
	EXPECT_EQ(FileText(Folder / "log"), "abcde");

	EXPECT_EQ(Files.CreateFileWriter(Path("log").c_str(), FW_CreateNew, &GNull), nullptr);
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
	EXPECT_EQ(FileText(Folder / "log"), "z");
}

TEST_F(FileManagerTest, NoFailFlagsMakeOpeningFailuresFatal)
{
	GCriticalError = 0;
	EXPECT_EQ(ThrownMessage([&] { Files.CreateFileReader(Path("missing").c_str(), FR_NoFail, &GNull); }), "<int 1>");
	EXPECT_EQ(Narrow(GErrorHistory).rfind("Failed to read file: " + Folder / "missing", 0), 0u);
	GCriticalError = 0;
	EXPECT_EQ(ThrownMessage([&] { Files.CreateFileWriter(Path("no/file").c_str(), FW_NoFail, &GNull); }), "<int 1>");
	EXPECT_EQ(Narrow(GErrorHistory).rfind("Failed to create file: " + Folder / "no/file", 0), 0u);
	GCriticalError = 0;
	EXPECT_EQ(Files.CreateFileReader(Path("missing").c_str(), 0, &GNull), nullptr);
}

TEST_F(FileManagerTest, CopyOfAReadOnlyFileIsWritable)
{
	MakeFile(Folder / "ro", "data");
	MakeReadOnly(Folder / "ro");
	EXPECT_EQ(Files.Copy(Path("copy").c_str(), Path("ro").c_str(), 1, 0, 0, 0, nullptr), (DWORD)CR_Ok);
	EXPECT_EQ(FileText(Folder / "copy"), "data");
	EXPECT_FALSE(Files.IsReadOnly(Path("copy").c_str()));

	// Without Replace an existing destination stays.
	MakeFile(Folder / "other", "other");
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
		size_t CancelAt = 1000;
		BOOL Update(FLOAT Fraction) override
		{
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
	EXPECT_EQ(Files.Copy(Path("dest").c_str(), Path("src").c_str(), 1, 0, 0, 0, &Monitor), (DWORD)CR_Ok);
	EXPECT_EQ(FileText(Folder / "dest"), Data);
	// The chunks before the second, third and fourth cover 32, 65 and 98 percent.
	EXPECT_EQ(Monitor.Fractions, std::vector<FLOAT>({ 0.0f, 0.32f, 0.65f, 0.98f, 1.0f }));

	// Compress 1 names the destination with the suffix; 2 the source.
	EXPECT_EQ(Files.Copy(Path("packed").c_str(), Path("src").c_str(), 1, 0, 0, 1, nullptr), (DWORD)CR_Ok);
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
	Monitor.CancelAt = 2;
	EXPECT_EQ(Files.Copy(Path("dest").c_str(), Path("src").c_str(), 1, 0, 0, 0, &Monitor), (DWORD)CR_Cancelled);
	EXPECT_FALSE(fs::exists(Folder / "dest"));
	// Cancelled at once: nothing is opened.
	FRecordingMonitor AtOnce;
	AtOnce.CancelAt = 1;
	EXPECT_EQ(Files.Copy(Path("dest").c_str(), Path("src").c_str(), 1, 0, 0, 0, &AtOnce), (DWORD)CR_Cancelled);
	FRecordingMonitor AtEnd;
	AtEnd.CancelAt = 2;
	EXPECT_EQ(Files.Copy(Path("dest").c_str(), Path("small").c_str(), 1, 0, 0, 0, &AtEnd), (DWORD)CR_Cancelled);
	EXPECT_EQ(AtEnd.Fractions, std::vector<FLOAT>({ 0.0f, 1.0f }));

	FRecordingMonitor Any;
	EXPECT_EQ(Files.Copy(Path("d2").c_str(), Path("missing").c_str(), 1, 0, 0, 0, &Any), (DWORD)CR_SourceFailed);
	EXPECT_EQ(Files.Copy(Path("no/d3").c_str(), Path("src").c_str(), 1, 0, 0, 0, &Any), (DWORD)CR_DestFailed);
	// Without Replace an existing destination is not touched.
	EXPECT_EQ(Files.Copy(Path("small").c_str(), Path("src").c_str(), 0, 0, 0, 0, &Any), (DWORD)CR_DestFailed);
	EXPECT_EQ(FileText(Folder / "small"), "abc");
	EXPECT_EQ(Log.Lines, "");
}

TEST(FileManagerGeneric, IsDrive)
{
	const struct
	{
		const char* Path;
		BOOL Drive;
	} Cases[] = {
		{ "C:", 1 }, { "z:", 1 }, { "1:", 0 }, { "C:\\", 0 }, { "C", 0 }, { "", 0 },
		{ "\\", 1 }, { "\\\\", 1 }, { "\\\\server", 1 }, { "\\\\server\\share", 1 },
		{ "\\\\server\\share\\dir", 0 }, { "\\dir", 0 }, { "dir", 0 },
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(GFileManagerWindows.IsDrive(Widen(Case.Path).c_str()), Case.Drive) << Case.Path;
}

TEST(FileManagerError, FailsEveryRequest)
{
	FFileManager& Files = GFileManagerError;
	GCriticalError = 0;
	EXPECT_EQ(ThrownMessage([&] { Files.CreateFileReader(TEXT("x"), 0, &GNull); }), "<int 1>");
	EXPECT_EQ(Narrow(GErrorHistory).rfind("Called FFileManagerError::CreateFileReader", 0), 0u);
	GCriticalError = 0;
	EXPECT_EQ(ThrownMessage([&] { Files.CreateFileWriter(TEXT("x"), 0, &GNull); }), "<int 1>");
	EXPECT_EQ(Narrow(GErrorHistory).rfind("Called FFileManagerError::CreateFileWriter", 0), 0u);
	GCriticalError = 0;
	EXPECT_EQ(Files.FileSize(TEXT("x")), -1);
	EXPECT_EQ(Files.Copy(TEXT("a"), TEXT("b"), 1, 0, 0, 0, nullptr), (DWORD)CR_Failed);
	EXPECT_FALSE(Files.MakeDirectory(TEXT("a"), 0));
	EXPECT_EQ(Files.GetDefaultDirectory().Count, 0);
}

TEST(FileManagerWindows, DefaultDirectoryIsTheCurrentFolder)
{
	EXPECT_EQ(Narrow(GFileManagerWindows.GetDefaultDirectory()), fs::current_path().string());
}
