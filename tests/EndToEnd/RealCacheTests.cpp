// The tool on a cache made of real game packages (skipped when they are
// not there): every file is read, every code package is named by its
// script, and every file lands in the folder of its real extension.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "CacheFixtures.h"
#include "TestEnvironment.h"
#include "ToolRun.h"

namespace fs = std::filesystem;

namespace
{
	// A GUID name made from the file's position in the cache.
	std::string GuidName(int Index)
	{
		char Text[40];
		std::snprintf(Text, sizeof Text, "%08X%08X%08X%08X", 0x5EED0000u + Index, 0x1234567u * (Index + 1), 0x9ABCDEFu ^ Index, 0xC0FFEE00u + Index);
		return Text;
	}

	std::string Lower(std::string Text)
	{
		for (char& C : Text)
			C = (char)std::tolower((unsigned char)C);
		return Text;
	}

	struct FRealFile
	{
		std::string Guid, Stem, Extension;
	};
}

TEST(RealCache, EveryFileIsReadNamedAndSorted)
{
	if (ToolBinary().empty())
		GTEST_SKIP() << "VELLIMOR_BIN is not set";
	if (!fs::is_directory(RealDataFolder()))
		GTEST_SKIP() << RealDataSkipReason();

	FTempFolder Work;
	const std::string Cache = Work / "cache";
	fs::create_directory(Cache);
	std::vector<FRealFile> Files;
	std::vector<std::pair<std::string, std::string>> Ini;
	for (const char* Folder : {"Maps", "Textures", "Sounds", "Music", "System"})
	{
		std::vector<fs::path> Paths;
		for (const auto& Entry : fs::directory_iterator(fs::path(RealDataFolder()) / Folder))
			Paths.push_back(Entry.path());
		std::sort(Paths.begin(), Paths.end());
		for (const fs::path& Path : Paths)
		{
			FRealFile File{GuidName((int)Files.size()), Path.stem().string(), Path.extension().string().substr(1)};
			fs::copy_file(Path, fs::path(Cache) / (File.Guid + ".uxx"));
			// cache.ini names every third file that is no code package.
			if (Files.size() % 3 == 0 && File.Extension != "u")
				Ini.push_back({File.Guid, File.Stem + "." + File.Extension});
			Files.push_back(File);
		}
	}
	CacheFixtures::WriteCacheIni(Cache, Ini);

	const FToolRun Run = RunTool(Work.Path(), "cache");
	ASSERT_EQ(Run.ExitCode, 0) << Run.Stdout;
	const std::vector<std::string> Lines = ReadLines(Work / "Vellimor.log");
	std::set<std::string> Log(Lines.begin(), Lines.end());
	for (const std::string& Line : Lines)
	{
		EXPECT_EQ(Line.find("ERROR LOADING"), std::string::npos) << Line;
		EXPECT_EQ(Line.find("Error on getting extra data"), std::string::npos) << Line;
		EXPECT_EQ(Line.find("Error on getting level data"), std::string::npos) << Line;
		EXPECT_EQ(Line.find("Warning:"), std::string::npos) << Line;
	}
	for (const FRealFile& File : Files)
	{
		EXPECT_TRUE(fs::exists(fs::path(Cache) / File.Extension / (File.Guid + ".uxx"))) << File.Stem << "." << File.Extension;
		if (File.Extension == "u")
		{
			// Package names compare without regard to case, as file names do.
			const std::string Prefix = Lower("Log: EXACT MATCH " + ToolPath("cache/" + File.Guid) + ".uxx=" + File.Stem + ".u <ScriptSelfRef> (");
			EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(), [&](const std::string& Line) { return Lower(Line).rfind(Prefix, 0) == 0; }))
				<< File.Stem << " is not named by its script";
		}
	}
}
