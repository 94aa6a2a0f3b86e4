// The packages a game has, looked up by name as the game looks a needed
// package up: in the folders it searches, under an extension each folder
// is searched for, in any letter case; copies of the run count, folders
// and --known folders do not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FInstalledPackages.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;

TEST(InstalledPackages, APackageIsFoundByNameWhereTheGameSearchesForIt)
{
	FTempFolder Work;
	for (const char* File : {"Textures/FooTex.UTX", "Textures/Plain.txt", "Sounds/Snd.utx", "Known/KnownOnly.utx", "Music/Song.umx"})
	{
		fs::create_directories(fs::path(Work / File).parent_path());
		std::ofstream(Work / File) << "not read as a package here";
	}
	fs::create_directories(Work / "Textures/Folder.utx");
	const auto Path = [&](const char* Folder) { return FString(Widen(Work / Folder).c_str()); };
	FInstalledPackages Installed;
	Installed.AddFolder(Path("Textures"), FString(TEXT("Textures")), PFR_Searched, FString(TEXT("utx")));
	Installed.AddFolder(Path("Sounds"), FString(TEXT("Sounds")), PFR_Searched, FString(TEXT("uax")));
	Installed.AddFolder(Path("Known"), Path("Known"), PFR_Known, FString(TEXT("utx")));
	const INT Music = Installed.AddFolder(Path("Music"), FString(TEXT("Music")), PFR_Searched, FString(TEXT("umx")));
	Installed.AddFolder(Path("Missing"), FString(TEXT("Missing")), PFR_Searched, FString(TEXT("utx")));
	Installed.Read();
	FPackageGuid Guid;
	Installed.AddCopy(Music, FString(TEXT("Planned.umx")), Guid, Path("Known/KnownOnly.utx"), 1);
	const struct
	{
		const char* Package;
		const char* Found; // as lines print it; "" when none
	} Cases[] = {
		{"FooTex", "Textures/FooTex.UTX"},
		{"footex", "Textures/FooTex.UTX"},
		{"Song", "Music/Song.umx"},
		{"Planned", "Music/Planned.umx"},
		{"Folder", ""},    // a folder of the name
		{"Snd", ""},       // not of an extension its folder is searched for
		{"KnownOnly", ""}, // lends names, is not the game's
		{"Plain", ""},
		{"Nowhere", ""},
	};
	for (const auto& Case : Cases)
	{
		const INT File = Installed.FindPackage(FString(Widen(Case.Package).c_str()));
		std::string Found = File < 0 ? "" : Narrow(Installed.ShownPath(File));
		std::replace(Found.begin(), Found.end(), '\\', '/');
		EXPECT_EQ(Found, Case.Found) << Case.Package;
	}
}
