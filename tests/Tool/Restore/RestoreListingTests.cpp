// How often a restore run lists folders, counted through the platform
// layer's table of file calls: every destination and search folder once,
// however many files the cache and the game hold, in a real run and in a
// dry run. Restore once listed the destination folder again for every file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

#include "CacheFixtures.h"
#include "FFeedbackContextAnsi.h"
#include "PlatformFaults.h"
#include "RestoreRun.h"
#include "TestEnvironment.h"

using namespace PackageWriter;
namespace fs = std::filesystem;

namespace
{
	class FQuietFeedback : public FFeedbackContextAnsi
	{
	public:
		std::string Lines;
		void Serialize(const TCHAR* Text, EHardcodedName Event) override
		{
			if (Event != HN_Progress)
				Lines += Narrow(Text) + "\n";
		}
	};

	// The lines of the files copied (or that a dry run would copy).
	int CopiedLines(const std::string& Lines, bool bDryRun)
	{
		const std::string Start = bDryRun ? "would copy: " : "copied: ";
		int Count = 0;
		for (size_t At = 0; At < Lines.size(); At = Lines.find('\n', At) + 1)
		{
			Count += Lines.compare(At, Start.size(), Start) == 0;
			if (Lines.find('\n', At) == std::string::npos)
				break;
		}
		return Count;
	}

	// Folder listed (in lower case, '/' separated) -> how often.
	std::map<std::string, int> GListings;

	std::string Comparable(std::string Path)
	{
		std::replace(Path.begin(), Path.end(), '\\', '/');
		std::transform(Path.begin(), Path.end(), Path.begin(), [](unsigned char C) { return (char)std::tolower(C); });
		return Path;
	}

	FPlatFind CountingFindFirst(const char16_t* Pattern, FPlatFindData* Data)
	{
		const std::string Path = Comparable(Narrow(Pattern));
		const size_t Cut = Path.rfind('/');
		GListings[Cut == std::string::npos ? "." : Path.substr(0, Cut)]++;
		return PlatRealFileCalls().FindFirst(Pattern, Data);
	}

	// The folders open now, by the path they were opened by; a folder
	// listed through what was opened counts under that path.
	std::map<FPlatFolder, std::string> GOpenFolders;

	FPlatFolder CountingOpenFolder(FPlatFolder Parent, const char16_t* Name, int FollowLinks)
	{
		const FPlatFolder Folder = PlatRealFileCalls().OpenFolder(Parent, Name, FollowLinks);
		if (Folder)
			GOpenFolders[Folder] = Parent ? GOpenFolders[Parent] + "/" + Comparable(Narrow(Name)) : Comparable(Narrow(Name));
		return Folder;
	}

	int CountingCloseFolder(FPlatFolder Folder)
	{
		GOpenFolders.erase(Folder);
		return PlatRealFileCalls().CloseFolder(Folder);
	}

	FPlatFind CountingFindFirstAt(FPlatFolder Folder, const char16_t* Wildcard, FPlatFindData* Data)
	{
		GListings[GOpenFolders[Folder]]++;
		return PlatRealFileCalls().FindFirstAt(Folder, Wildcard, Data);
	}

	class RestoreListingTest : public ::testing::Test
	{
	protected:
		FTempFolder Work;
		FQuietFeedback Feedback;
		FFeedbackContext* SavedFeedback = nullptr;

		void SetUp() override
		{
			SavedFeedback = GFeedback;
			GFeedback = &Feedback;
		}
		void TearDown() override
		{
			GPlatFileCalls = PlatRealFileCalls();
			GFeedback = SavedFeedback;
		}

		// A cache of Count named textures and sounds, and a game whose ini
		// searches two folders for each and already holds Count other
		// packages there. Returns the listings of the run, by folder
		// relative to the work folder.
		std::map<std::string, int> Listings(int Count, bool bDryRun, const std::string& Name)
		{
			const std::string Root = Work / Name;
			const std::string Cache = Root + "/cache", Game = Root + "/game";
			fs::create_directories(Cache);
			fs::create_directories(Game + "/System");
			std::ofstream(Game + "/System/Game.ini", std::ios::binary)
				<< "[Core.System]\r\nPaths=../System/*.u\r\nPaths=../Downloaded/*.utx\r\nPaths=../Textures/*.utx\r\nPaths=../Sounds/*.uax\r\nPaths=../../Shared/*.uax\r\n";
			std::vector<std::pair<std::string, std::string>> Ini;
			for (int i = 0; i < Count; i++)
			{
				const bool bTexture = i % 2 == 0;
				const std::string Object = "Object" + std::to_string(i);
				const std::string File = CacheFixtures::CacheKey(std::to_string(1000 + i));
				CacheFixtures::WritePackage(Cache + "/" + File + ".uxx", MakeObjectPackage("Engine", bTexture ? "Texture" : "Sound", {Object}, 69, 1000 + i));
				Ini.push_back({File, "New" + std::to_string(i) + (bTexture ? ".utx" : ".uax")});
				// What the game has: other packages, in both of its folders.
				const std::string Installed = Game + (bTexture ? (i % 4 ? "/Textures/Old" : "/Downloaded/Old") : "/Sounds/Old") + std::to_string(i) + (bTexture ? ".utx" : ".uax");
				fs::create_directories(fs::path(Installed).parent_path());
				CacheFixtures::WritePackage(Installed, MakeObjectPackage("Engine", bTexture ? "Texture" : "Sound", {Object}, 69, 5000 + i));
			}
			CacheFixtures::WriteCacheIni(Cache, Ini);
			fs::create_directories(Root + "/Shared");

			FRestoreOptions Options;
			Options.Cache = FString(Widen(Cache).c_str());
			Options.Game = FString(Widen(Game).c_str());
			Options.bDryRun = bDryRun;
			GListings.clear();
			Feedback.Lines.clear();
			GPlatFileCalls.FindFirst = CountingFindFirst;
			GPlatFileCalls.OpenFolder = CountingOpenFolder;
			GPlatFileCalls.CloseFolder = CountingCloseFolder;
			GPlatFileCalls.FindFirstAt = CountingFindFirstAt;
			INT Code;
			{
				FRestoreRun Restore(Options);
				Code = Restore.Run();
			}
			GPlatFileCalls = PlatRealFileCalls();
			EXPECT_EQ(Code, 0) << Feedback.Lines;
			EXPECT_EQ(CopiedLines(Feedback.Lines, bDryRun), Count) << Feedback.Lines;
			const std::string Prefix = Comparable(Root);
			std::map<std::string, int> Relative;
			for (const auto& Entry : GListings)
				Relative[Entry.first.rfind(Prefix, 0) == 0 ? Entry.first.substr(std::min(Prefix.size() + 1, Entry.first.size())) : Entry.first] += Entry.second;
			return Relative;
		}
	};
}

TEST_F(RestoreListingTest, EveryFolderIsListedOnceWhateverTheCount)
{
	for (bool bDryRun : {false, true})
	{
		const std::string Mode = bDryRun ? "dry" : "real";
		const std::map<std::string, int> Small = Listings(8, bDryRun, Mode + "8");
		const std::map<std::string, int> Large = Listings(64, bDryRun, Mode + "64");
		// The number of listings does not grow with the files.
		EXPECT_EQ(Small, Large) << Mode;
		for (const char* Folder : {"game/downloaded", "game/textures", "game/sounds", "game/system/../../shared"})
		{
			EXPECT_EQ(Large.count(Folder) ? Large.at(Folder) : 0, 1) << Mode << ": " << Folder;
		}
	}
}
