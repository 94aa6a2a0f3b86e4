// The scan's discovery: which files it takes, which it passes over and
// what it says about them. Links and folders that cannot be listed are
// made by the platform table, so that both back ends (Windows under Wine,
// which shows no host link as a link) run the same cases; the end-to-end
// tests do the same with real links and rights.
#include <gtest/gtest.h>

#include <set>

#include <filesystem>
#include <fstream>

#include "FArchive.h"
#include "FCacheScan.h"
#include "FFeedbackContext.h"
#include "PlatformFaults.h"
#include "TestEnvironment.h"

namespace
{
	// Collects the lines said to the person at the console: "Event: Text".
	class FRecordingFeedback : public FFeedbackContext
	{
	public:
		std::vector<std::string> Lines;
		void Serialize(const TCHAR* Text, EHardcodedName Event) override
		{
			Lines.push_back(Narrow(appEventName(Event)) + ": " + Narrow(Text));
		}
		BOOL AskYesNo(const TCHAR*, ...) override { return 1; }
		void BeginSlowTask(const TCHAR*, BOOL) override {}
		void EndSlowTask() override {}
		BOOL UpdateStatus(INT, INT, const TCHAR*, ...) override { return 1; }
		void SetContext(FWarningContext*) override {}
	};

	bool StartsWith(const char16_t* Text, const char16_t* Start)
	{
		while (*Start)
			if (*Text++ != *Start++)
				return false;
		return true;
	}

	bool Contains(const char16_t* Text, const std::u16string& Part)
	{
		return std::u16string(Text).find(Part) != std::u16string::npos;
	}

	// Entries whose names start with "Linked" are links, as the find data of
	// both back ends describes a link: the reparse attribute, and the folder
	// attribute when it leads to a folder. A search in a folder whose name
	// starts with "Locked" is refused.
	void MarkLink(FPlatFindData* Data)
	{
		if (StartsWith(Data->Name, u"Linked"))
			Data->Attributes |= PLAT_ATTR_REPARSE_POINT;
	}

	FPlatFind FindFirstSeeingLinks(const char16_t* Pattern, FPlatFindData* Data)
	{
		if (Contains(Pattern, u"Locked" + Widen(GNativeSeparator)))
		{
			PlatSetLastError(PLAT_ERROR_ACCESS_DENIED);
			return nullptr;
		}
		const FPlatFind Find = PlatRealFileCalls().FindFirst(Pattern, Data);
		if (Find)
			MarkLink(Data);
		return Find;
	}

	// The folders opened under a name that starts with "Locked", which are
	// refused when they are searched.
	std::set<FPlatFolder> GLockedFolders;

	FPlatFolder OpenFolderSeeingLocks(FPlatFolder Parent, const char16_t* Name, int FollowLinks)
	{
		const FPlatFolder Folder = PlatRealFileCalls().OpenFolder(Parent, Name, FollowLinks);
		const std::u16string Whole(Name ? Name : u"");
		const size_t Last = Whole.find_last_of(u"/\\");
		if (Folder && StartsWith(Whole.c_str() + (Last == std::u16string::npos ? 0 : Last + 1), u"Locked"))
			GLockedFolders.insert(Folder);
		return Folder;
	}

	int CloseFolderSeeingLocks(FPlatFolder Folder)
	{
		GLockedFolders.erase(Folder);
		return PlatRealFileCalls().CloseFolder(Folder);
	}

	FPlatFind FindFirstAtSeeingLinks(FPlatFolder Folder, const char16_t* Wildcard, FPlatFindData* Data)
	{
		if (GLockedFolders.count(Folder))
		{
			PlatSetLastError(PLAT_ERROR_ACCESS_DENIED);
			return nullptr;
		}
		const FPlatFind Find = PlatRealFileCalls().FindFirstAt(Folder, Wildcard, Data);
		if (Find)
			MarkLink(Data);
		return Find;
	}

	int FindNextSeeingLinks(FPlatFind Find, FPlatFindData* Data)
	{
		const int Found = PlatRealFileCalls().FindNext(Find, Data);
		if (Found)
			MarkLink(Data);
		return Found;
	}

	// The warnings of the search, as the programs print them.
	class FWarnings : public FCacheScanListener
	{
	public:
		std::vector<std::string> Lines;
		void PassedOver(const FString& Warning) override { Lines.push_back("Warning: " + Narrow(Warning)); }
	};

	class CacheScanTest : public ::testing::Test
	{
	protected:
		FTempFolder Temp;
		FRecordingFeedback Feedback;
		FFeedbackContext* SavedFeedback = nullptr;

		void SetUp() override
		{
			SavedFeedback = GFeedback;
			GFeedback = &Feedback;
			GPlatFileCalls.FindFirst = FindFirstSeeingLinks;
			GPlatFileCalls.FindFirstAt = FindFirstAtSeeingLinks;
			GPlatFileCalls.FindNext = FindNextSeeingLinks;
			GPlatFileCalls.OpenFolder = OpenFolderSeeingLocks;
			GPlatFileCalls.CloseFolder = CloseFolderSeeingLocks;
		}
		void TearDown() override
		{
			GPlatFileCalls = PlatRealFileCalls();
			GFeedback = SavedFeedback;
		}
		void Touch(const std::string& Relative)
		{
			std::filesystem::create_directories(std::filesystem::path(Temp / Relative).parent_path());
			std::ofstream(Temp / Relative, std::ios::binary) << "not read here";
		}
		// The files found, relative to the folder, as text.
		static std::vector<std::string> Found(const FCacheScan& Scan)
		{
			std::vector<std::string> Files;
			for (INT i = 0; i < Scan.Num(); i++)
				Files.push_back(Narrow(Scan.GetPath(i)));
			return Files;
		}
	};
}

TEST_F(CacheScanTest, LinksAndUnlistableSubFoldersArePassedOverWithOneWarningEach)
{
	Touch("cache/A.uxx");
	Touch("cache/LinkedB.uxx");
	Touch("cache/Sub/C.uxx");
	Touch("cache/Sub/LinkedE.uxx");
	Touch("cache/LinkedSub/D.uxx");
	Touch("cache/Locked/F.uxx");
	const std::string Folder = Temp / "cache";
	FCacheScan Scan(*FString(Widen(Folder).c_str()));
	FWarnings Warnings;

	EXPECT_EQ(Scan.Discover(&Warnings), 2);
	EXPECT_EQ(Scan.GetFolderProblem(), FP_None);
	const std::string S = GNativeSeparator;
	EXPECT_EQ(Found(Scan), (std::vector<std::string>{"A.uxx", "Sub" + S + "C.uxx"}));
	const std::string Denied = Narrow(appSystemErrorText(PLAT_ERROR_ACCESS_DENIED));
	EXPECT_TRUE(Feedback.Lines.empty()) << "the scan says nothing itself";
	EXPECT_EQ(Warnings.Lines, (std::vector<std::string>{
		"Warning: Skipping linked file '" + Folder + S + "LinkedB.uxx'",
		"Warning: Skipping linked folder '" + Folder + S + "LinkedSub'",
		"Warning: Skipping folder '" + Folder + S + "Locked', which cannot be listed: " + Denied + " (5)",
		"Warning: Skipping linked file '" + Folder + S + "Sub" + S + "LinkedE.uxx'",
	}));
}

TEST_F(CacheScanTest, TheFolderItselfMustBeAFolderThatCanBeListed)
{
	Touch("cache/A.uxx");
	Touch("Locked/B.uxx");
	const struct
	{
		std::string Relative;
		EFolderProblem Problem;
		DWORD Error;
	} Cases[] = {
		{"missing", FP_Missing, PLAT_ERROR_FILE_NOT_FOUND},
		{"missing/deeper", FP_Missing, PLAT_ERROR_PATH_NOT_FOUND},
		{"cache/A.uxx", FP_NotAFolder, 0},
		{"Locked", FP_Unlistable, PLAT_ERROR_ACCESS_DENIED},
		{"cache", FP_None, 0},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Relative);
		Feedback.Lines.clear();
		FCacheScan Scan(*FString(Widen(Temp / Case.Relative).c_str()));
		FWarnings Warnings;
		EXPECT_EQ(Scan.Discover(&Warnings), Case.Problem == FP_None ? 1 : 0);
		EXPECT_EQ(Scan.GetFolderProblem(), Case.Problem);
		EXPECT_EQ(Scan.GetFolderError(), Case.Error);
		EXPECT_TRUE(Warnings.Lines.empty()) << Warnings.Lines.front();
	}
}
