// The sort's move of a cache file into the folder of its kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "FFileManager.h"
#include "FKindFolders.h"
#include "TestEnvironment.h"

// The three cases stand for one outcome each: moved, already in the folder of its kind, and no
// such folder. A case hands MoveToExtensionFolder a record made in memory and the open folder that
// holds the real file, then looks on disk for the file where it should be. The open folders and
// Kinds are shared by the cases.
TEST(MoveToExtensionFolder, MovesIntoTheFolderOfItsExtension)
{
	FTempFolder Temp;
	const std::string Root = Temp.Path();
	std::filesystem::create_directories(Root + "/utx");
	std::filesystem::create_directories(Root + "/Sub/UTX");
	for (const char* File : {"/a.uxx", "/Sub/UTX/b.uxx", "/c.uxx"})
		std::ofstream(Root + File) << File;
	std::unique_ptr<FOpenFolder> Top(GFileManager->OpenFolder(Widen(Root).c_str()));
	ASSERT_TRUE(Top);
	std::unique_ptr<FOpenFolder> Sub(GFileManager->OpenFolderIn(*Top, TEXT("Sub")));
	std::unique_ptr<FOpenFolder> Sorted(GFileManager->OpenFolderIn(*Sub, TEXT("UTX")));
	ASSERT_TRUE(Sub && Sorted);
	FKindFolders Kinds;

	const struct { std::string Path, Extension; const FOpenFolder* From; std::string After; EMoveResult Result; } Cases[] = {
		{Root + "\\a.uxx", "utx", Top.get(), Root + "/utx/a.uxx", MR_Moved},          // backslash form
		{Root + "/Sub/UTX/b.uxx", "utx", Sorted.get(), Root + "/Sub/UTX/b.uxx", MR_AlreadySorted}, // any case
		{Root + "/c.uxx", "umx", Top.get(), Root + "/c.uxx", MR_Failed},               // no such folder: stays
	};
	for (const auto& Case : Cases)
	{
		FCacheRecord Record{nullptr, FString(), FPackageTables()};
		Record.Path = Widen(Case.Path).c_str();
		Record.Extension = FName(Widen(Case.Extension).c_str());
		// With no name source and no candidates the naming keeps the record's own extension, so
		// that alone picks the folder.
		EXPECT_EQ(MoveToExtensionFolder(Record, NamingOf(Record, FNameCandidates()), *Case.From, Kinds), Case.Result) << Case.Path;
		EXPECT_TRUE(std::filesystem::exists(Case.After)) << Case.Path;
	}
}
