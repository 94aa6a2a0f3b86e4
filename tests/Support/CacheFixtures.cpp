/*
 * Writes cache folders for tests and reads folder trees back for comparison. File names come from
 * CacheKey, which is deterministic, so a test can compute a file's name or its cache.ini key again
 * from the same lead. Packages are described with the package builders and go to disk through
 * WritePackage. FolderTree takes the snapshot that FileContents reduces to a list without names.
 */
#include "CacheFixtures.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace PackageWriter;

namespace CacheFixtures
{

std::string CacheKey(const std::string& Lead)
{
	// The other 30 digits come from Lead, so that names differ all along
	// as real GUIDs do.
	uint64_t Hash = 1469598103934665603ull;
	for (char C : Lead)
		Hash = (Hash ^ static_cast<unsigned char>(C)) * 1099511628211ull;
	static const char Digits[] = "0123456789ABCDEF";
	std::string Key = Lead;
	// Each step scrambles the hash and takes its top 4 bits as one hex digit. A Lead of 32
	// characters or more is returned as it is.
	while (Key.size() < 32)
	{
		Hash = Hash * 6364136223846793005ull + 1442695040888963407ull;
		Key += Digits[Hash >> 60];
	}
	return Key;
}

std::string CacheName(const std::string& Lead)
{
	return CacheKey(Lead) + ".uxx";
}

void WritePackage(const std::string& Path, const FPackageDesc& Desc)
{
	WriteFile(Path, Build(Desc));
}

void WriteCacheIni(const std::string& Folder, const std::vector<std::pair<std::string, std::string>>& Entries)
{
	std::string Text = "[Cache]\r\n";
	for (const auto& Entry : Entries)
		Text += Entry.first + "=" + Entry.second + "\r\n";
	// Binary mode keeps the CR LF ends as written; text mode on Windows would turn each LF into
	// another CR LF.
	std::ofstream(Folder + "/cache.ini", std::ios::binary) << Text;
}

std::map<std::string, std::string> FolderTree(const std::string& Root)
{
	std::map<std::string, std::string> Tree;
	for (const auto& Entry : std::filesystem::recursive_directory_iterator(Root))
	{
		const std::string Relative = std::filesystem::relative(Entry.path(), Root).generic_string();
		if (Entry.is_directory())
			Tree[Relative] = "<dir>";
		else
		{
			std::ifstream File(Entry.path(), std::ios::binary);
			std::ostringstream Bytes;
			Bytes << File.rdbuf();
			Tree[Relative] = Bytes.str();
		}
	}
	return Tree;
}

std::vector<std::string> FileContents(const std::string& Root)
{
	std::vector<std::string> Contents;
	for (const auto& Entry : FolderTree(Root))
		if (Entry.second != "<dir>")
			Contents.push_back(Entry.second);
	// Sorting by content makes the list independent of file names, so trees compare equal after
	// files are only renamed or moved. Equal files stay as separate entries.
	std::sort(Contents.begin(), Contents.end());
	return Contents;
}

FPackageDesc MakeImporter(const std::string& Object, const std::string& Package, const std::vector<std::string>& Members, const std::vector<std::string>& Groups)
{
	FPackageDesc Desc = NewPackage();
	AddObject(Desc, "Engine", "Font", Object);
	for (const std::string& Member : Members)
		ImportObject(Desc, Package, Groups, "Engine", "Texture", Member);
	return Desc;
}

void WriteDemoCache(const std::string& Folder)
{
	// The folder must exist first, because opening an output file does not create its parents.
	std::filesystem::create_directories(Folder);

	FPackageDesc Map = MakeLevelPackage(std::string("Deck Sixteen"), std::string("Demo Author"));
	ImportObject(Map, "DemoWalls", {"Metal"}, "Engine", "Texture", "Plate");
	ImportObject(Map, "DemoWalls", {"Metal"}, "Engine", "Texture", "Grate");
	ImportObject(Map, "DemoWalls", {}, "Engine", "Texture", "Sky");
	ImportObject(Map, "DemoSounds", {}, "Engine", "Sound", "Hum");
	ImportObject(Map, "DemoMusic", {}, "Engine", "Music", "Theme");
	WritePackage(Folder + "/" + CacheName("1C"), Map);

	// The groups and object names match the map's DemoWalls imports: Plate and Grate inside Metal,
	// Sky at the top level. PlatePal is an extra that the map does not import. The last argument
	// is the seed that sets the GUID apart.
	FPackageDesc Walls = NewPackage(69, 2);
	const int32_t Metal = AddGroup(Walls, "Metal");
	AddObject(Walls, "Engine", "Texture", "Plate", Metal);
	AddObject(Walls, "Engine", "Texture", "Grate", Metal);
	AddObject(Walls, "Engine", "Texture", "Sky");
	AddObject(Walls, "Engine", "Palette", "PlatePal", Metal);
	WritePackage(Folder + "/" + CacheName("2A"), Walls);

	WritePackage(Folder + "/" + CacheName("3E"), MakeObjectPackage("Engine", "Sound", {"Hum", "Click"}, 69, 3));
	WritePackage(Folder + "/" + CacheName("4B"), MakeObjectPackage("Engine", "Music", {"Theme"}, 69, 4));
	WritePackage(Folder + "/" + CacheName("5D"), MakeCodePackage("DemoMod", {"DemoWeapon", "DemoAmmo"}, 69, 5));
	WritePackage(Folder + "/" + CacheName("6F"), MakeObjectPackage("Engine", "LodMesh", {"Ship"}, 69, 6));
	// Neither the map's imports nor cache.ini mention BigFont, so nothing in this folder gives the
	// package a name.
	WritePackage(Folder + "/" + CacheName("7A"), MakeObjectPackage("Engine", "Font", {"BigFont"}, 69, 7));
	// The package is built whole and then cut to 40 bytes, so the file ends early.
	WriteFile(Folder + "/" + CacheName("8C"), Truncate(Build(MakeObjectPackage("Engine", "Texture", {"Lost"}, 69, 8)), 40));

	WriteCacheIni(Folder, {{CacheKey("6F"), "DemoShip.usm"}});
}

} // namespace CacheFixtures
