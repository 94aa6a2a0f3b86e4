// Damaged packages, made by changing bytes of good ones in a fixed
// pseudo-random way: the analysis either succeeds or throws a message,
// and never reads or writes outside its memory (the sanitizer build runs
// this too).
#include <gtest/gtest.h>

#include <random>

#include "FCacheAnalysis.h"
#include "PackageBuilders.h"
#include "TestEnvironment.h"

using namespace PackageWriter;

namespace
{
	std::vector<FBytes> GoodPackages()
	{
		FPackageDesc Map = MakeLevelPackage(std::string("Title"), std::string("Author"));
		ImportObject(Map, "Tex", {"Group"}, "Engine", "Texture", "Wall");
		AddClass(Map, "MapClass", Map.ImportClass("Engine", "Actor"), NewClassData(Map, "MapPack"));
		FPackageDesc Textures = NewPackage();
		AddObject(Textures, "Engine", "Texture", "Wall", AddGroup(Textures, "Group"));
		AddObject(Textures, "Engine", "Palette", "Pal");
		FPackageDesc Code = MakeCodePackage("Mod", {"A", "B"});
		return {Build(Map), Build(Textures), Build(Code), Build(MakeCodePackage("Old", {"C"}, 61))};
	}

	FBytes Damage(FBytes Bytes, std::mt19937& Random)
	{
		const int Changes = 1 + Random() % 8;
		for (int i = 0; i < Changes && !Bytes.empty(); i++)
		{
			const size_t At = Random() % Bytes.size();
			switch (Random() % 4)
			{
			case 0: Bytes[At] = (uint8_t)Random(); break;
			case 1: Bytes[At] ^= (uint8_t)(1u << (Random() % 8)); break;
			case 2: Bytes[At] = (Random() % 2) ? 0xFF : 0x80; break;
			default: Bytes.resize(At); break;
			}
		}
		return Bytes;
	}
}

TEST(DamagedInput, AnalysisThrowsOrSucceeds)
{
	FTempFolder Temp;
	FRecordingDevice Log; // keeps the reports out of the test output
	GLog->AddDevice(&Log);
	const std::string Path = Temp / "damaged.uxx";
	std::mt19937 Random(20261220);
	int Thrown = 0, Read = 0;
	for (const FBytes& Good : GoodPackages())
	{
		for (int Round = 0; Round < 600; Round++)
		{
			WriteFile(Path, Damage(Good, Random));
			const std::string Message = ThrownMessage([&] { FCacheScanListener Silent; delete FCacheAnalysis::Analyze(nullptr, Widen(Path).c_str(), FCacheIni(), Silent); });
			ASSERT_NE(Message.rfind("<int", 0), 0u) << "a damaged file made a fatal error: " << Message;
			(Message.empty() ? Read : Thrown)++;
			Log.Lines.clear();
		}
	}
	GLog->RemoveDevice(&Log);
	// Both outcomes occur, so the damage reaches the tables and the data.
	EXPECT_GT(Thrown, 0);
	EXPECT_GT(Read, 0);
}
