// A cache folder's cache.ini, read once through the folder as it was
// opened: the names it gives, no names without one, and the reasons it
// cannot be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "FCacheIni.h"
#include "FFileManager.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace
{
	std::unique_ptr<FOpenFolder> Open(const std::string& Path)
	{
		return std::unique_ptr<FOpenFolder>(GFileManager->OpenFolder(Widen(Path).c_str()));
	}

	std::string ValueFor(const FCacheIni& Ini, const TCHAR* Path)
	{
		const FString* Found = Ini.Find(Path);
		return Found ? Narrow(*Found) : "<none>";
	}
}

TEST(CacheIni, GivesTheValuesOfItsCacheSectionByTheNameUpToTheFirstDot)
{
	FTempFolder Temp;
	std::ofstream(Temp / "cache.ini") << "[Other]\nAB=Wrong.u\n[Cache]\nAB=Walls.utx\nCD=\"Quoted.uax\"\nEF=Plain\n";
	auto Folder = Open(Temp.Path());
	ASSERT_TRUE(Folder);
	FCacheIni Ini;
	FString Error;
	ASSERT_TRUE(Ini.Load(*Folder, Error));
	EXPECT_EQ(Narrow(Error), "");
	const struct { const TCHAR* Path; const char* Value; } Cases[] = {
		{TEXT("AB.uxx"), "Walls.utx"},
		{TEXT("Sub/AB.uxx"), "Walls.utx"},
		{TEXT("AB.part.uxx"), "Walls.utx"},
		{TEXT("CD.uxx"), "Quoted.uax"},
		{TEXT("EF.uxx"), "Plain"},
		{TEXT("GH.uxx"), "<none>"},
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(ValueFor(Ini, Case.Path), Case.Value) << Narrow(Case.Path);
}

TEST(CacheIni, AFolderWithoutOneHasNoNamesAndOneThatCannotBeReadSaysWhy)
{
	FTempFolder Temp;
	fs::create_directories(Temp / "none");
	fs::create_directories(Temp / "folder/cache.ini");
	fs::create_directories(Temp / "linked");
	std::ofstream(Temp / "elsewhere.ini") << "[Cache]\nAB=Walls.utx\n";
	// Links need rights that a Windows user may lack.
	std::error_code NoLink;
	fs::create_symlink(Temp / "elsewhere.ini", Temp / "linked/cache.ini", NoLink);
	const struct { const char* Folder; BOOL Loads; const char* Error; } Cases[] = {
		{"none", 1, ""},
		{"folder", 0, "it is a folder"},
		// A link in the cache folder is not followed, to the names of
		// another folder least of all.
		{"linked", 0, "it is no plain file"},
	};
	for (const auto& Case : Cases)
	{
		// Under Wine a link is followed without a word.
		if (std::string(Case.Folder) == "linked" && (NoLink || std::getenv("VELLIMOR_WINE")))
			continue;
		auto Folder = Open(Temp / Case.Folder);
		ASSERT_TRUE(Folder) << Case.Folder;
		FCacheIni Ini;
		FString Error;
		EXPECT_EQ(Ini.Load(*Folder, Error), Case.Loads) << Case.Folder;
		EXPECT_EQ(Narrow(Error), Case.Error) << Case.Folder;
		EXPECT_EQ(ValueFor(Ini, TEXT("AB.uxx")), "<none>") << Case.Folder;
	}
}

TEST(CacheIni, IsReadInTheFolderAsItWasOpened)
{
	if (std::getenv("VELLIMOR_WINE"))
		GTEST_SKIP() << "SKIPPED: Windows keeps the name of a folder that is open";
	FTempFolder Temp;
	fs::create_directories(Temp / "cache");
	std::ofstream(Temp / "cache/cache.ini") << "[Cache]\nAB=Walls.utx\n";
	auto Folder = Open(Temp / "cache");
	ASSERT_TRUE(Folder);
	// Another folder takes the name, with names of its own.
	fs::rename(Temp / "cache", Temp / "moved");
	fs::create_directories(Temp / "cache");
	std::ofstream(Temp / "cache/cache.ini") << "[Cache]\nAB=Decoy.utx\n";
	FCacheIni Ini;
	FString Error;
	ASSERT_TRUE(Ini.Load(*Folder, Error)) << Narrow(Error);
	EXPECT_EQ(ValueFor(Ini, TEXT("AB.uxx")), "Walls.utx");
}
