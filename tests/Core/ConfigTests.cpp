// The configuration cache: the INI format as read and written, lookups,
// changes, and when files are written back.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <gtest/gtest.h>
#include "TestEnvironment.h"
#include "FuzzSeeds.h"
#include "FArchive.h"
#include "FConfigCacheIni.h"

namespace
{
	// Binary mode keeps the line ends as given, on Windows too. An existing file is replaced, and
	// the stream closes on return, so the cache can read the whole content at once. The content is
	// also recorded among the fuzz seeds.
	void MakeFile(const std::string& Path, const std::string& Content)
	{
		std::ofstream Out(Path, std::ios::binary);
		Out << Content;
		FuzzSeeds::Record(FuzzSeeds::IniFiles, Content);
	}

	// A missing file gives an empty string just like an empty one, so tests that need a file to be
	// absent check an ifstream instead.
	std::string FileText(const std::string& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
	}

	// Opens up the file lookup and the loaded files for the tests.
	class FTestConfig : public FConfigCacheIni
	{
	public:
		using FConfigCacheIni::FindFile;
		// The keys are the names after normalisation, not the names the caller passed.
		std::vector<std::string> Loaded() const
		{
			std::vector<std::string> Names;
			for (const auto& File : *this)
				Names.push_back(Narrow(File.Key));
			return Names;
		}
	};

	class ConfigTest : public ::testing::Test
	{
	protected:
		// The order of the members matters. Ini is built from Folder and Ini16 from Ini, and
		// members are destroyed in reverse, so Config goes before Folder and can still write
		// changed files while the Folder object exists.
		FTempFolder Folder;
		FTestConfig Config;
		std::string Ini = Folder / "test.ini";
		std::u16string Ini16 = Widen(Ini);

		// Points into Ini16, so it is valid for the life of the fixture.
		const TCHAR* File() const { return Ini16.c_str(); }
		// The value found, or "<none>".
		std::string Get(const char* Section, const char* Key)
		{
			// The old text shows that a failed GetString empties the value. GetBool, GetInt and
			// GetFloat differ: they leave it as it was.
			FString Value(TEXT("stale"));
			if (!Config.GetString(Widen(Section).c_str(), Widen(Key).c_str(), Value, File()))
			{
				EXPECT_EQ(Value.Num(), 0);
				return "<none>";
			}
			return Narrow(Value);
		}
		std::vector<std::string> Section(const char* Name)
		{
			TArray<FString> Lines;
			std::vector<std::string> Result;
			// Tells a section that is not there from one without pairs, which gives an empty list.
			if (!Config.GetSection(Widen(Name).c_str(), Lines, File()))
				Result.push_back("<none>");
			for (INT i = 0; i < Lines.Num(); i++)
				Result.push_back(Narrow(Lines(i)));
			return Result;
		}
	};
}

TEST_F(ConfigTest, ReadsTheFormat)
{
	// The last of repeated keys wins, and sections and keys match in any letter case. Spaces
	// belong to the text: "k = v" has the key "k " and the value " v". A line splits at its first
	// equals sign, so "k=a=b" gives "a=b". Quotes go only if the value both begins and ends with
	// one; a lone quote is both, and leaves nothing. A semicolon starts no comment, and pairs
	// before the first section are dropped.
	const struct
	{
		const char* Text;
		const char* Section;
		const char* Key;
		const char* Value;
	} Cases[] = {
		{ "[S]\r\na=1\r\na=2\r\n", "S", "a", "2" },
		{ "[cache]\nA=x\n", "Cache", "a", "x" },
		{ "[S]\nk = v\n", "S", "k ", " v" },
		{ "[S]\nk = v\n", "S", "k", "<none>" },
		{ "[S]\nq=\"hi\"\n", "S", "q", "hi" },
		{ "[S]\nq=\"\n", "S", "q", "" },
		{ "[S]\nq=\"hi\n", "S", "q", "\"hi" },
		{ "[S]\nq=hi\"\n", "S", "q", "hi\"" },
		{ "[S]\ra=1\rb=2", "S", "b", "2" },
		{ "[S]\n\n\r\n\nb=2\n\n", "S", "b", "2" },
		{ "a=1\n[S]\nb=2\n", "S", "a", "<none>" },
		{ "[S]\n;c=1\n", "S", ";c", "1" },
		{ "[S]\n[x=1\n", "S", "[x", "1" },
		{ "[S]\nnoequals\nk=a=b\n", "S", "k", "a=b" },
		{ "[S]\n=v\n", "S", "", "v" },
		{ "[ S ]\nk=v\n", " S ", "k", "v" },
		{ "[S]\nk=v\n", "T", "k", "<none>" },
		{ "", "S", "k", "<none>" },
	};
	for (const auto& Case : Cases)
	{
		MakeFile(Ini, Case.Text);
		// Forgets the file loaded for the case before, or the lookup would answer from memory
		// instead of reading the new text.
		Config.Flush(1, nullptr);
		EXPECT_EQ(Get(Case.Section, Case.Key), Case.Value) << Case.Text;
	}
}

TEST_F(ConfigTest, SectionsKeepEveryPairInOrder)
{
	MakeFile(Ini, "[S]\na=1\n[T]\nt=0\n[s]\na=2\nb=3\n");
	// [S] and [s] are one section, in which the later pairs follow the earlier. Both values of "a"
	// are kept, although a single lookup gives only the last.
	EXPECT_EQ(Section("S"), std::vector<std::string>({ "a=1", "a=2", "b=3" }));
	EXPECT_EQ(Section("T"), std::vector<std::string>({ "t=0" }));
	EXPECT_EQ(Section("U"), std::vector<std::string>({ "<none>" }));
	EXPECT_EQ(Get("S", "A"), "2");
}

TEST_F(ConfigTest, TypedLookups)
{
	MakeFile(Ini, "[S]\nt1=true\nt2=TRUE\nt3=1\nf1=yes\nf2=2\nf3=0\nf4=\nn= -12x\nr=1.5e1x\n");
	const struct
	{
		const char* Key;
		BOOL Value;
	} Bools[] = { { "t1", 1 }, { "t2", 1 }, { "t3", 1 }, { "f1", 0 }, { "f2", 0 }, { "f3", 0 }, { "f4", 0 } };
	for (const auto& Case : Bools)
	{
		// Neither 0 nor 1, so the check sees that a value is written for false as well. True is
		// "true" in any letter case or "1"; "2", "yes" and an empty value are false, but still
		// count as found.
		BOOL Value = 7;
		EXPECT_TRUE(Config.GetBool(TEXT("S"), Widen(Case.Key).c_str(), Value, File()));
		EXPECT_EQ(Value, Case.Value) << Case.Key;
	}
	INT Int = 7;
	EXPECT_TRUE(Config.GetInt(TEXT("S"), TEXT("n"), Int, File()));
	// The text is " -12x": the leading space is skipped and the number ends at the x. In the same
	// way "1.5e1x" gives 15.
	EXPECT_EQ(Int, -12);
	FLOAT Float = 0;
	EXPECT_TRUE(Config.GetFloat(TEXT("S"), TEXT("r"), Float, File()));
	EXPECT_EQ(Float, 15.0f);
	// GetStr returns the text untouched, with its space. It has no result for "not found", so a
	// missing key looks like an empty value.
	EXPECT_EQ(Narrow(Config.GetStr(TEXT("S"), TEXT("n"), File())), " -12x");
	EXPECT_EQ(Config.GetStr(TEXT("S"), TEXT("none"), File()).Num(), 0);

	// Nothing found leaves the value alone.
	BOOL Bool = 7;
	Int = 7;
	Float = 7;
	EXPECT_FALSE(Config.GetBool(TEXT("S"), TEXT("none"), Bool, File()));
	EXPECT_FALSE(Config.GetInt(TEXT("X"), TEXT("n"), Int, File()));
	EXPECT_FALSE(Config.GetFloat(TEXT("S"), TEXT("r"), Float, Widen(Folder / "missing.ini").c_str()));
	EXPECT_EQ(Bool, 7);
	EXPECT_EQ(Int, 7);
	EXPECT_EQ(Float, 7.0f);
}

TEST_F(ConfigTest, FileNamesAreNormalised)
{
	// In these cases ".ini" is added unless a dot stands fourth or fifth from the end:
	// "Default.cfg" and "x.abcd" stay as they are, while "abc.de", with its dot third from the
	// end, becomes "abc.de.ini".
	const struct
	{
		const char16_t* Name;
		const char* Normal;
	} Cases[] = {
		{ u"a.b", "a.b.ini" },
		{ u"abcd", "abcd.ini" },
		{ u"abc.de", "abc.de.ini" },
		{ u"Default.cfg", "Default.cfg" },
		{ u"x.abcd", "x.abcd" },
		{ u"cache.ini", "cache.ini" },
		{ nullptr, ".ini" },
		{ u"User.ini", "" },
		{ u"system.INI", "" },
	};
	for (const auto& Case : Cases)
	{
		// A new cache for each case, so that Loaded holds just the one name.
		FTestConfig Fresh;
		FConfigFile* File = Fresh.FindFile(Case.Name, 1);
		ASSERT_NE(File, nullptr);
		EXPECT_EQ(Fresh.Loaded(), std::vector<std::string>({ Case.Normal }));
	}

	// A name of any length is held as it is, with its ".ini".
	FTestConfig Fresh;
	EXPECT_NE(Fresh.FindFile(Widen(std::string(300, 'a')).c_str(), 1), nullptr);
	EXPECT_EQ(Fresh.Loaded(), std::vector<std::string>({ std::string(300, 'a') + ".ini" }));

	// On disk: a full path without an extension reads its ".ini" file.
	MakeFile(Folder / "a.b.ini", "[S]\nk=v\n");
	EXPECT_EQ(Narrow(Config.GetStr(TEXT("S"), TEXT("k"), Widen(Folder / "a.b").c_str())), "v");
}

// A file at a path of any length is read: a long one was once taken for
// no file at all.
TEST_F(ConfigTest, LongPathsAreRead)
{
#ifdef _WIN32
	GTEST_SKIP() << "SKIPPED: on Windows a path keeps the system's limit of 260 characters";
#endif
	std::string Deep = Folder.Path();
	for (int Length : { 300, 1000, 3000 })
	{
		// Deep carries over between the lengths and grows by 201 characters a step. Each folder
		// name stays at 200, because common file systems limit a single name to 255.
		while (Deep.size() < (size_t)Length)
			Deep += "/" + std::string(200, 'd');
		std::filesystem::create_directories(Deep);
		MakeFile(Deep + "/cache.ini", "[Cache]\nk=v\n");
		EXPECT_EQ(Narrow(Config.GetStr(TEXT("Cache"), TEXT("k"), Widen(Deep + "/cache.ini").c_str())), "v") << Deep.size();
	}
}

// A NUL in the text is passed over, wherever it stands: it once ended the
// file there.
TEST_F(ConfigTest, NulCharactersArePassedOver)
{
	const std::string Nul(1, '\0');
	const struct
	{
		// A std::string, since a char pointer would end at the first NUL. For the same reason the
		// UTF-16 case passes its length of 18 bytes; its digit 2 is written \x32 because "\02"
		// would be read as one octal escape.
		std::string Text;
		const char* Key;
		const char* Value;
	} Cases[] = {
		{ "[S]\na=1\n" + Nul + "\nb=2\n", "b", "2" },
		{ "[S]\na=1" + Nul + "x\nb=2\n", "a", "1x" },
		{ "[S" + Nul + "]\nb=2\n", "b", "2" },
		{ Nul + "[S]\nb=2\n", "b", "2" },
		{ "[S]\nb=2\n" + Nul, "b", "2" },
		{ std::string("\xFF\xFE[\0S\0]\0\n\0\0\0b\0=\0\x32\0", 18), "b", "2" },
		{ "[S]\n\xC3\xA9=1" + Nul + "\nb=\xC3\xA9\n", "b", "\xE9" }, // still UTF-8
	};
	for (const auto& Case : Cases)
	{
		MakeFile(Ini, Case.Text);
		Config.Flush(1, nullptr);
		// PrintToString shows the NULs as escapes in the failure message.
		EXPECT_EQ(Get("S", Case.Key), Case.Value) << ::testing::PrintToString(Case.Text);
	}
}

// A file that is there but cannot be read whole holds no values and is
// not kept as an empty file; Load says why.
TEST_F(ConfigTest, UnreadableFilesAreNoEmptyFiles)
{
	MakeFile(Ini, "[S]\nk=v\n");
	// 0x20000001 is 536870913, one byte above the largest size accepted. resize_file extends the
	// file without the test having to write half a gigabyte.
	std::filesystem::resize_file(Ini, 0x20000001);
	FString Error;
	EXPECT_FALSE(Config.Load(File(), Error));
	EXPECT_EQ(Narrow(Error), "it is too large to be read whole (536870913 bytes, at most 536870912)");
	EXPECT_EQ(Get("S", "k"), "<none>");
	EXPECT_TRUE(Config.Loaded().empty());

	MakeFile(Ini, "[S]\nk=v\n");
	// The file was written anew at a normal size, and a successful Load also clears the error text
	// left by the failed one.
	EXPECT_TRUE(Config.Load(File(), Error));
	EXPECT_EQ(Error.Num(), 0);
	EXPECT_EQ(Get("S", "k"), "v");

	// Nor is it replaced by the values set: they would be all it held.
	Config.Flush(1, nullptr);
	// The flush before this forgot the good content, so SetString below meets a file that it
	// cannot read.
	std::filesystem::resize_file(Ini, 0x20000001);
	Config.SetString(TEXT("S"), TEXT("new"), TEXT("1"), File());
	Config.Flush(1, nullptr);
	EXPECT_EQ(std::filesystem::file_size(Ini), 0x20000001u);

	FString Missing;
	EXPECT_FALSE(Config.Load(Widen(Folder / "missing.ini").c_str(), Missing));
	EXPECT_EQ(Narrow(Missing), Narrow(appSystemErrorText(PLAT_ERROR_FILE_NOT_FOUND)));
}

TEST_F(ConfigTest, WritesTheFormatExactly)
{
	MakeFile(Ini, "[S1]\nq=\"quoted\"\n");
	Config.SetString(TEXT("S1"), TEXT("a"), TEXT("1"), File());
	Config.SetInt(TEXT("S2"), TEXT("i"), -3, File());
	Config.SetFloat(TEXT("S2"), TEXT("f"), 1.5f, File());
	Config.SetBool(TEXT("S2"), TEXT("b"), 0, File());
	Config.Flush(0, File());
	// Quotes removed on reading are not written back. Lines end in CRLF whatever the source had, a
	// blank line follows each section, and floats have six decimals.
	EXPECT_EQ(FileText(Ini), "[S1]\r\nq=quoted\r\na=1\r\n\r\n[S2]\r\ni=-3\r\nf=1.500000\r\nb=False\r\n\r\n");
	// Still loaded after a flush without Read.
	EXPECT_EQ(Config.Loaded().size(), 1u);
}

TEST_F(ConfigTest, OnlyChangedFilesAreWritten)
{
	// The bare line feeds reveal any write, even of equal values, because the cache writes CRLF
	// and a blank line after the section.
	const std::string Original = "[S]\nk=Value\n";
	MakeFile(Ini, Original);
	EXPECT_EQ(Get("S", "k"), "Value");
	// The same text in other letter case is no change.
	Config.SetString(TEXT("S"), TEXT("K"), TEXT("VALUE"), File());
	BOOL Bool = 0;
	Config.GetBool(TEXT("S"), TEXT("k"), Bool, File());
	// With 1 as the third argument FindSection does not mark an existing file as changed; with 0
	// it does, as FindSectionMarksTheFileWhenAskedTo shows.
	Config.FindSection(TEXT("S"), 0, 1, File());
	Config.Flush(0, nullptr);
	EXPECT_EQ(FileText(Ini), Original);
	Config.Exit();
	EXPECT_EQ(FileText(Ini), Original);

	Config.SetString(TEXT("S"), TEXT("k"), TEXT("Other"), File());
	Config.Flush(0, nullptr);
	EXPECT_EQ(FileText(Ini), "[S]\r\nk=Other\r\n\r\n");
}

TEST_F(ConfigTest, EmptyingTheOnlySectionLeavesTheFileAlone)
{
	const std::string Original = "[S]\nk=v\n";
	MakeFile(Ini, Original);
	Config.EmptySection(TEXT("s"), File());
	EXPECT_EQ(Get("S", "k"), "<none>");
	// The section is gone from memory only: this flush writes nothing, and by dropping the file it
	// also drops the emptying.
	Config.Flush(1, nullptr);
	EXPECT_EQ(FileText(Ini), Original);
	// Forgotten, so the next use reads the disk again.
	EXPECT_EQ(Get("S", "k"), "v");
}

TEST_F(ConfigTest, FlushWithANameWritesAndForgetsOnlyThatFile)
{
	const std::string Other = Folder / "other.ini";
	Config.SetString(TEXT("S"), TEXT("k"), TEXT("1"), File());
	Config.SetString(TEXT("S"), TEXT("k"), TEXT("2"), Widen(Other).c_str());
	// The name is compared as given, ignoring case.
	Config.Flush(1, Widen(Folder / "TEST.INI").c_str());
	// Only the named file is written. The other one is still in memory with its change, and on
	// disk it does not exist yet, which reads as empty text.
	EXPECT_EQ(FileText(Ini), "[S]\r\nk=1\r\n\r\n");
	EXPECT_EQ(FileText(Other), "");
	EXPECT_EQ(Config.Loaded(), std::vector<std::string>({ Other }));
	// The value changes behind the cache's back; getting "disk" proves that the file was forgotten
	// and not just written.
	MakeFile(Ini, "[S]\nk=disk\n");
	EXPECT_EQ(Get("S", "k"), "disk");
}

TEST_F(ConfigTest, LookupsNeverCreateFiles)
{
	EXPECT_EQ(Get("S", "k"), "<none>");
	EXPECT_EQ(Config.FindSection(TEXT("S"), 0, 0, File()), nullptr);
	EXPECT_TRUE(Config.Loaded().empty());
	// Exit writes changed files, so a failed lookup that had left an empty entry marked as changed
	// would create the file here.
	Config.Exit();
	EXPECT_FALSE(std::ifstream(Ini).good());
	// Looked for again on every lookup.
	MakeFile(Ini, "[S]\nk=late\n");
	EXPECT_EQ(Get("S", "k"), "late");
}

TEST_F(ConfigTest, FindSectionMarksTheFileWhenAskedTo)
{
	MakeFile(Ini, "[S]\nk=v\n");
	// A section that is not found marks nothing, even with 0 as the third argument.
	EXPECT_EQ(Config.FindSection(TEXT("T"), 0, 0, File()), nullptr);
	Config.Flush(0, nullptr);
	EXPECT_EQ(FileText(Ini), "[S]\nk=v\n");

	FIniSection* Section = Config.FindSection(TEXT("S"), 0, 0, File());
	ASSERT_NE(Section, nullptr);
	// Insert goes straight to the section, where the cache cannot notice it. The file is written
	// only because the lookup had already marked it as changed.
	Section->Insert(FString(TEXT("n")), FString(TEXT("1")));
	Config.Flush(0, nullptr);
	EXPECT_EQ(FileText(Ini), "[S]\r\nk=v\r\nn=1\r\n\r\n");

	// Force makes the file and the section.
	const std::string New = Folder / "new.ini";
	// The third argument is 1 here, yet the file is written: making a section is a change in
	// itself.
	ASSERT_NE(Config.FindSection(TEXT("N"), 1, 1, Widen(New).c_str()), nullptr);
	Config.Flush(0, nullptr);
	EXPECT_EQ(FileText(New), "[N]\r\n\r\n");
}

TEST_F(ConfigTest, DetachedFilesAreNeverWritten)
{
	Config.SetString(TEXT("S"), TEXT("k"), TEXT("v"), File());
	// Drops the file together with its unwritten change, so Exit has nothing to write.
	Config.Detach(File());
	Config.Exit();
	EXPECT_FALSE(std::ifstream(Ini).good());
}

TEST_F(ConfigTest, DestructionWritesChangedFiles)
{
	FConfigCache* Cache = FConfigCacheIni::Create();
	Cache->SetString(TEXT("S"), TEXT("k"), TEXT("v"), File());
	// The delete goes through the base class pointer and must still reach the destructor that
	// writes the files.
	delete Cache;
	EXPECT_EQ(FileText(Ini), "[S]\r\nk=v\r\n\r\n");
}

TEST_F(ConfigTest, Dump)
{
	Config.SetString(TEXT("S"), TEXT("k"), TEXT("v"), File());
	FRecordingDevice Out;
	Config.Dump(Out);
	// rfind with position 0 can match only at the very start, so this tests a prefix and leaves
	// the rest of the dump open.
	EXPECT_EQ(Out.Lines.rfind("Log: Files map:\nLog: TMapBase: 1 items, 8 hash slots\n", 0), 0u) << Out.Lines;
	// Without this the value set above would still count as a change to be written.
	Config.Detach(File());
}
