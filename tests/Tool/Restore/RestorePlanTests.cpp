// Restore's plan on the demo cache: each slot of the scan gives one planned
// file in the order of the files, with its path, its name and where the
// name came from; a known package names only what the cache does not name
// for certain.
#include <gtest/gtest.h>

#include <filesystem>

#include "CacheFixtures.h"
#include "FCacheScan.h"
#include "RestorePlan.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace
{
	struct FPlanned
	{
		std::string Path;
		bool bRead;
		std::string Name, Extension;
		ENameSource Source;
		bool bHasRate;
	};

	std::vector<FPlanned> Described(const TArray<FPlannedFile>& Files)
	{
		std::vector<FPlanned> Result;
		for (INT i = 0; i < Files.Num(); i++)
		{
			const FPlannedFile& File = Files(i);
			Result.push_back({Narrow(File.RelativePath), File.bRead != 0, Narrow(File.Name), Narrow(File.Extension), File.NameSource, File.bHasRate != 0});
		}
		return Result;
	}

	bool operator==(const FPlanned& A, const FPlanned& B)
	{
		return A.Path == B.Path && A.bRead == B.bRead && A.Name == B.Name && A.Extension == B.Extension && A.Source == B.Source && A.bHasRate == B.bHasRate;
	}

	void PrintTo(const FPlanned& P, std::ostream* Out)
	{
		*Out << P.Path << " read " << P.bRead << " " << P.Name << "." << P.Extension << " source " << P.Source << " rate " << P.bHasRate;
	}

	// The demo cache, scanned and planned with the known packages of Known
	// (read for "unr" and "usm").
	struct FPlannedDemo
	{
		FTempFolder Temp;
		TArray<FPlannedFile> Files;
		std::vector<std::string> Extensions;

		explicit FPlannedDemo(const std::vector<std::pair<std::string, std::string>>& Known)
		{
			const std::string Cache = Temp / "Cache";
			CacheFixtures::WriteDemoCache(Cache);
			fs::create_directories(Temp / "Known");
			for (const auto& [CacheFile, KnownName] : Known)
				fs::copy_file(Cache + "/" + CacheFile, Temp / ("Known/" + KnownName));
			FCacheScan Scan(*FString(Widen(Cache).c_str()));
			Scan.Discover();
			FCacheIni Ini;
			FString Error;
			EXPECT_TRUE(Ini.Load(*Scan.GetOpenFolder(), Error)) << Narrow(Error);
			Scan.Read(Ini);
			Scan.CrossReference();
			const TArray<FString> Planned = PlannedExtensions(Scan);
			for (INT i = 0; i < Planned.Num(); i++)
				Extensions.push_back(Narrow(Planned(i)));
			FInstalledPackages Installed;
			const FString KnownFolder(Widen(Temp / "Known").c_str());
			for (const TCHAR* Extension : {TEXT("unr"), TEXT("usm")})
				Installed.AddFolder(KnownFolder, KnownFolder, PFR_Known, FString(Extension));
			Installed.Read();
			for (INT i = 0; i < Scan.Num(); i++)
				Files.Append(PlanOf(Scan, i, Installed));
		}
	};
}

TEST(RestorePlan, EachSlotIsPlannedWithItsNameAndWhereItCameFrom)
{
	const std::vector<FPlanned> CacheAlone = {
		{"1C296CC1FABDC35550730D69E8AC2194.uxx", true, "", "unr", NS_None, false},
		{"2A6A9A00E2C8D00C0167E3B08EAB66EF.uxx", true, "DemoWalls", "utx", NS_CrossReference, true},
		{"3EF3DCF3F177B30B88F68B77EFBECBF4.uxx", true, "DemoSounds", "uax", NS_CrossReference, true},
		{"4B02EDFCD94E9D4433CF7D13E5EE1734.uxx", true, "DemoMusic", "umx", NS_CrossReference, true},
		{"5D90DA3EDDDF0D4626DFB4A82D8A3FB9.uxx", true, "DemoMod", "u", NS_ScriptSelfRef, false},
		{"6F9F4523A05009B7BB02220F6BC4897D.uxx", true, "DemoShip", "usm", NS_CacheIni, false},
		{"7A05BF37252C0C3F2FD6C0395E3C7B18.uxx", true, "", "u", NS_None, false},
		{"8C713E6D9ADFCF484399E16833048ADB.uxx", false, "", "", NS_None, false},
	};
	// The unnamed map by its known copy, under that copy's extension; the
	// mesh keeps the name cache.ini gives it.
	std::vector<FPlanned> WithKnown = CacheAlone;
	WithKnown[0] = {"1C296CC1FABDC35550730D69E8AC2194.uxx", true, "Deck16", "unr", NS_KnownPackage, false};
	const struct
	{
		const char* What;
		std::vector<std::pair<std::string, std::string>> Known;
		std::vector<FPlanned> Expected;
	} Cases[] = {
		{"the cache alone", {}, CacheAlone},
		{"with known packages", {{"1C296CC1FABDC35550730D69E8AC2194.uxx", "Deck16.unr"}, {"6F9F4523A05009B7BB02220F6BC4897D.uxx", "OtherShip.usm"}}, WithKnown},
	};
	for (const auto& Case : Cases)
	{
		const FPlannedDemo Demo(Case.Known);
		EXPECT_EQ(Described(Demo.Files), Case.Expected) << Case.What;
		// The folders to read for installed copies: each extension once, as
		// the cache names it, whatever a known package says.
		EXPECT_EQ(Demo.Extensions, (std::vector<std::string>{"unr", "utx", "uax", "umx", "u", "usm"})) << Case.What;
		ASSERT_EQ(Demo.Files.Num(), 8) << Case.What;
		EXPECT_NE(Demo.Files(0).SourceFolder, nullptr) << "the folder the scan found it in";
		EXPECT_NE(Narrow(Demo.Files(7).ReadFailure), "") << "why it could not be read";
		EXPECT_EQ(Narrow(Demo.Files(0).ExtraInfo), " title: Deck Sixteen (by Demo Author)");
		// The map needs the packages it imports, each once; the others need
		// nothing but the stock packages.
		std::vector<std::string> Needs;
		for (INT i = 0; i < Demo.Files(0).Needs.Num(); i++)
			Needs.push_back(Narrow(Demo.Files(0).Needs(i)));
		EXPECT_EQ(Needs, (std::vector<std::string>{"DemoWalls", "DemoSounds", "DemoMusic"})) << Case.What;
		for (INT i = 1; i < Demo.Files.Num(); i++)
			EXPECT_EQ(Demo.Files(i).Needs.Num(), 0) << Narrow(Demo.Files(i).RelativePath);
	}
}
