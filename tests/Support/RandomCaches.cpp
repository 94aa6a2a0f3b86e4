/*
 * Writes a folder of small package files whose exports and imports draw on the same few names, so
 * that they often meet. WriteRandomCache picks the sizes and passes its generator by reference to
 * FRandomPackage, whose Make describes one file at a time. Each choice takes the next value of
 * that one generator, so adding, removing or moving a Pick changes what follows for the same seed.
 */
#include "RandomCaches.h"

#include <filesystem>
#include <random>

#include "BenchCaches.h"
#include "PackageBuilders.h"

using namespace PackageWriter;

namespace CacheFixtures
{

namespace
{

const char* const GObjects[] = {"Skin", "Wall", "Sky", "Rock", "Door", "Lamp", "Fire", "Glow"};
const char* const GGroups[] = {"Base", "Trim", "Skins"};
const char* const GPackages[] = {"PkgA", "PkgB", "PkgC", "PkgD", "PkgE"};

class FRandomPackage
{
public:
	FRandomPackage(std::mt19937& InRng, int InObjects, int InPackages) : Rng(InRng), Objects(InObjects), Packages(InPackages) {}

	// Gives 0 to Count - 1, so Count must be above 0. The plain remainder depends only on the
	// generator, whereas the standard distributions may give different values in different
	// libraries.
	int Pick(int Count) { return (int)(Rng() % (uint32_t)Count); }
	std::string Object() { return GObjects[Pick(Objects)]; }
	std::string Package() { return GPackages[Pick(Packages)]; }

	FPackageDesc Make(int Number, bool HostileExporter, bool HostileImporter)
	{
		FPackageDesc Desc = NewPackage(69, (uint32_t)Number + 1);
		std::vector<int32_t> Groups;
		for (int i = Pick(4); i > 0; i--)
		{
			// The outer comes from the groups made so far, so nesting starts out free of circles.
			const int32_t Outer = !Groups.empty() && Pick(2) ? Groups[Pick((int)Groups.size())] : 0;
			Groups.push_back(AddGroup(Desc, GGroups[Pick(3)], Outer));
		}
		auto AnyOuter = [&]() { return Groups.empty() || Pick(3) == 0 ? 0 : Groups[Pick((int)Groups.size())]; };
		static const char* const Classes[] = {"Texture", "Sound", "Font"};
		for (int i = Pick(10); i > 0; i--)
			AddObject(Desc, "Engine", Classes[Pick(3)], Object(), AnyOuter());
		// Classes without data, which count as classes but are not read as such.
		if (Pick(4) == 0)
			for (int i = 1 + Pick(2); i > 0; i--)
				Desc.Export(0, 0, AnyOuter(), Object(), GClassFlags, {});
		// The outer number lies beyond the exports made so far, a broken link unless the objects
		// of a hostile exporter below come to fill it.
		if (Pick(12) == 0)
			AddObject(Desc, "Engine", "Texture", Object(), (int32_t)Desc.Exports.size() + 3);
		if (Pick(10) == 0 && Groups.size() >= 2)
		{
			// Makes the first two groups each other's outer, so a walk outwards from either needs
			// a step limit to end.
			Desc.ExportAt(Groups[0]).PackageIndex = Groups[1];
			Desc.ExportAt(Groups[1]).PackageIndex = Groups[0];
		}
		// Together with the forty Skin imports of a hostile importer, this can cost up to 40 * 40
		// = 1600 comparisons for one pair of files.
		if (HostileExporter)
			for (int i = 0; i < 40; i++)
				AddObject(Desc, "Engine", "Texture", "Skin");

		for (int i = Pick(4); i > 0; i--)
			ImportMembers(Desc, Package(), 1 + Pick(8));
		if (Pick(10) == 0)
		{
			// A second top-level import of a name already imported.
			const int32_t Twin = Desc.Import("Core", "Package", 0, Package());
			for (int i = 1 + Pick(4); i > 0; i--)
				Desc.Import("Engine", "Texture", Twin, Object());
		}
		if (Pick(3) == 0)
			ImportObject(Desc, "Engine", {}, "Engine", "Texture", Object());
		if (HostileImporter)
		{
			const int32_t Group = Desc.ImportPackage("Skins", Desc.ImportPackage("PkgA"));
			for (int i = 0; i < 40; i++)
				Desc.Import("Engine", "Texture", Group, "Skin");
			if (Pick(2))
				ImportObject(Desc, "PkgA", {}, "Engine", "Texture", "Skin");
		}
		return Desc;
	}

private:
	std::mt19937& Rng;
	int Objects, Packages;

	void ImportMembers(FPackageDesc& Desc, const std::string& Package, int Count)
	{
		for (int i = 0; i < Count; i++)
		{
			std::vector<std::string> Groups;
			for (int Depth = Pick(3); Depth > 0; Depth--)
				Groups.push_back(GGroups[Pick(3)]);
			// Of twenty values, thirteen give a texture, four a class, and one each a package, a
			// palette and a sound.
			const int Class = Pick(20);
			if (Class < 13)
				ImportObject(Desc, Package, Groups, "Engine", "Texture", Object());
			else if (Class < 17)
				ImportObject(Desc, Package, Groups, "Core", "Class", Object());
			else if (Class < 18)
				ImportObject(Desc, Package, Groups, "Core", "Package", Object());
			else if (Class < 19)
				ImportObject(Desc, Package, Groups, "Engine", "Palette", Object());
			else
				ImportObject(Desc, Package, Groups, "Engine", "Sound", Object());
		}
	}
};

} // namespace

std::vector<std::string> WriteRandomCache(const std::string& Folder, uint32_t Seed)
{
	std::filesystem::create_directories(Folder);
	std::mt19937 Rng(Seed);
	// Gives 2 to 61 files when the seed is a multiple of 7, otherwise 2 to 25.
	const int Files = 2 + (int)(Rng() % (Seed % 7 == 0 ? 60u : 24u));
	// The largest values, 8 here and 5 for Packages, are the lengths of GObjects and GPackages; a
	// wider range would index past their ends.
	const int Objects = 1 + (int)(Rng() % 8);
	const int Packages = 1 + (int)(Rng() % 5);
	const bool Hostile = Seed % 5 == 0;
	FRandomPackage Maker(Rng, Objects, Packages);
	std::vector<std::string> Paths;
	for (int i = 0; i < Files; i++)
	{
		const std::string Path = Folder + "/" + NumberedCacheName((uint32_t)i);
		// In a hostile cache even files are exporters and odd ones importers, so no file is both,
		// and with at least two files both kinds occur.
		WriteFile(Path, Build(Maker.Make(i, Hostile && i % 2 == 0, Hostile && i % 2 == 1)));
		Paths.push_back(Path);
	}
	return Paths;
}

} // namespace CacheFixtures
