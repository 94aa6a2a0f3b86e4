// Whether a folder lies in the cache, by identity: met by climbing from the
// folder through each folder above it, and taken as inside whenever that
// cannot be told.
#include <gtest/gtest.h>

#include <filesystem>

#include "PlatformFaults.h"
#include "RestoreFolders.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace
{
	class CacheFoldersTest : public ::testing::Test
	{
	protected:
		FTempFolder Work;
		FCacheFolders Folders;

		void SetUp() override
		{
			fs::create_directories(Work / "cache/sub/deeper");
			fs::create_directories(Work / "game/Textures");
			FString Error;
			ASSERT_TRUE(Folders.Gather(FString(Widen(Work / "cache").c_str()), Error)) << Narrow(*Error);
		}
		BOOL Holds(const std::string& Relative, FString& Why) const
		{
			return Folders.Holds(FString(Widen(Work / Relative).c_str()), Why);
		}
	};
}

TEST_F(CacheFoldersTest, FoldersInsideAndOutsideByIdentity)
{
	const struct
	{
		const char* Relative;
		BOOL Inside;
	} Cases[] = {
		{ "cache", 1 },
		{ "cache/sub/deeper", 1 },
		{ "game/Textures/../../cache/sub", 1 },
		{ "game", 0 },
		{ "game/Textures", 0 },
		{ ".", 0 },
	};
	for (const auto& Case : Cases)
	{
		FString Why;
		EXPECT_EQ(Holds(Case.Relative, Why), Case.Inside) << Case.Relative;
		EXPECT_EQ(Why.Length(), 0) << Case.Relative << ": " << Narrow(*Why);
	}
}

// A folder on the way up that cannot be opened, or the folder itself, leaves
// the answer untold: inside, with the reason.
TEST_F(CacheFoldersTest, WhatCannotBeLookedAtCountsAsInside)
{
	const uint32_t DEVICE = 1117;
	for (int Nth = 1; Nth <= 3; Nth++)
	{
		SCOPED_TRACE(Nth);
		FString Why;
		BOOL Inside;
		{
			FPlatFaults Faults({ { PCK_OpenFolder, Nth, DEVICE } });
			Inside = Holds("game/Textures", Why);
			EXPECT_TRUE(Faults.Fired({ PCK_OpenFolder, Nth, DEVICE }));
		}
		EXPECT_EQ(Inside, 1);
		EXPECT_NE(Narrow(*Why).find(Narrow(appSystemErrorText(DEVICE))), std::string::npos) << Narrow(*Why);
	}
	FString Why;
	EXPECT_EQ(Holds("missing", Why), 1);
	EXPECT_NE(Why.Length(), 0);
}
