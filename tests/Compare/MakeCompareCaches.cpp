// Writes the inputs on which scripts/compare-builds runs two builds of the
// programs: vellimor-compare-caches FOLDER [REALDATA [REALDATA_CLIENT]].
//
// Each case is a folder of FOLDER with a cache folder Cache and a game
// folder Game (empty unless the case says otherwise):
//   demo         the demo cache
//   mixed        links, a same-content duplicate, a name taken by other
//                bytes, a kind folder that is a link and one that is a file,
//                sub-folders (with and without kind folders), names that are
//                skipped or escaped, damaged and empty files, a cache.ini
//                with names restore refuses; a game with an ini (search
//                paths outside the game, of another form, a folder in
//                another letter case), installed copies, a conflict, a
//                leftover temporary file, and Known/ for --known
//   random-N     random caches (seed N), one of them again in a sub-folder
//   clean        a cache as players have them, partly named by cache.ini
//   hostile      packages built to make the naming slow
//   restoregame  a game whose ini names the cache (CachePath=)
//   real         the real packages under cache names, a third named by
//                cache.ini, the client's packages in a sub-folder; a game
//                holding some of them and the client's other versions
// The same arguments give the same bytes.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchCaches.h"
#include "CacheFixtures.h"
#include "RandomCaches.h"

namespace fs = std::filesystem;
using namespace CacheFixtures;
using namespace PackageWriter;

namespace
{

void WriteText(const fs::path& Path, const std::string& Text)
{
	fs::create_directories(Path.parent_path());
	std::ofstream File(Path, std::ios::binary);
	File << Text;
	if (!File.flush())
		throw std::runtime_error("cannot write " + Path.string());
}

// Writes the package at Path, making the folders on the way.
void WritePackageAt(const fs::path& Path, const FPackageDesc& Desc)
{
	fs::create_directories(Path.parent_path());
	WritePackage(Path.string(), Desc);
}

void WriteTexturePackage(const fs::path& Path, const std::string& Object, uint32_t Seed)
{
	WritePackageAt(Path, MakeObjectPackage("Engine", "Texture", {Object}, 69, Seed));
}

// The cache of the mixed case: the demo cache and everything the sort and
// restore must pass over, refuse or leave in place.
void WriteMixedCache(const fs::path& Cache, const fs::path& Outside)
{
	WriteDemoCache(Cache.string());
	// A same-content duplicate already sorted, and a name taken by other bytes.
	WriteTexturePackage(Cache / CacheName("A1"), "Twin", 11);
	fs::create_directories(Cache / "utx");
	fs::copy_file(Cache / CacheName("A1"), Cache / "utx" / CacheName("A1"));
	WritePackageAt(Cache / CacheName("A2"), MakeObjectPackage("Engine", "Sound", {"Clash"}, 69, 12));
	WritePackageAt(Cache / "uax" / CacheName("A2"), MakeObjectPackage("Engine", "Sound", {"Other"}, 69, 13));
	// The music's kind folder is a link out of the cache; the mesh's is a file.
	fs::create_directories(Outside);
	fs::create_directory_symlink("../Outside", Cache / "umx");
	WriteText(Cache / "usm", "not a folder\n");

	// Names given by cache.ini that restore refuses or sends to System.
	const char* const Leads[] = {"B1", "B2", "B3", "B4", "B5"};
	for (uint32_t i = 0; i < 5; i++)
		WriteTexturePackage(Cache / CacheName(Leads[i]), "Named" + std::to_string(i), 20 + i);
	WriteCacheIni(Cache.string(), {{CacheKey("6F"), "DemoShip.usm"}, {CacheKey("B1"), "Readme.int"}, {CacheKey("B2"), "..\\Evil.utx"},
		{CacheKey("B3"), "CON.utx"}, {CacheKey("B4"), "Tab\tName.utx"}, {CacheKey("B5"), "Empty."}, {CacheKey("FF"), "Missing.utx"}});

	// Names skipped, escaped or taken as they are; files that are no packages.
	WriteTexturePackage(Cache / "Odd\x01Name.uxx", "Odd", 30);
	WriteTexturePackage(Cache / "Back\\slash.uxx", "Back", 31);
	WriteTexturePackage(Cache / "Bad\xff.uxx", "Bad", 32);
	WriteTexturePackage(Cache / "\xc3\x9cnic\xc3\xb6" "de.uxx", "Unicode", 33);
	WriteTexturePackage(Cache / "name with blanks.uxx", "Blanks", 34);
	WriteTexturePackage(Cache / "UPPER.UXX", "Upper", 35);
	WriteText(Cache / "Empty.uxx", "");
	WriteText(Cache / "Garbage.uxx", std::string(300, '\x5a'));
	fs::create_directories(Cache / "Folder.uxx");
	WriteText(Cache / "readme.txt", "not a cache file\n");

	// Links: to a file of the cache, to nothing, to a sub-folder.
	fs::create_symlink(CacheName("A1"), Cache / "LinkToTwin.uxx");
	fs::create_symlink("Nowhere.uxx", Cache / "Dangling.uxx");
	fs::create_directory_symlink("Sub1", Cache / "SubLink");

	// Sub-folders: one with a kind folder for its texture, none for its
	// sound; files two levels down are not looked at.
	WriteTexturePackage(Cache / "Sub1" / CacheName("C1"), "SubTex", 40);
	fs::create_directories(Cache / "Sub1" / "utx");
	WritePackageAt(Cache / "Sub1" / CacheName("C2"), MakeObjectPackage("Engine", "Sound", {"SubSnd"}, 69, 41));
	WriteTexturePackage(Cache / "Sub1" / "Deeper" / CacheName("C3"), "Deep", 42);
	WritePackageAt(Cache / "Sub2" / CacheName("C4"), MakeCodePackage("SubMod", {"SubWeapon"}, 69, 43));
	fs::create_directories(Cache / "Sub2" / "u");
}

// The game of the mixed case, its ini and a folder of known packages.
void WriteMixedGame(const fs::path& Case)
{
	const fs::path Game = Case / "Game", Cache = Case / "Cache";
	WriteText(Game / "System" / "UnrealTournament.ini",
		"[Engine.Engine]\r\nGameEngine=Engine.GameEngine\r\n[Core.System]\r\nPurgeCacheDays=30\r\nCachePath=../../Cache\r\nCacheExt=.uxx\r\n"
		"Paths=../System/*.u\r\nPaths=../Maps/*.unr\r\nPaths=../Maps/DM-*.unr\r\nPaths=../Downloaded/*.utx\r\nPaths=../Textures/*.utx\r\n"
		"Paths=../../Shared/*.uax\r\nPaths=../Sounds/*.uax\r\nPaths=../Music/*.umx\r\n");
	WriteText(Game / "System" / "Default.ini", "[Core.System]\r\nPaths=../Elsewhere/*.utx\r\n");
	fs::create_directories(Case / "Shared");
	// Installed already (same GUID), another version under the name, a
	// folder in another letter case, a file that is no package, a
	// temporary file left by an interrupted run.
	fs::create_directories(Game / "System");
	fs::copy_file(Cache / CacheName("5D"), Game / "System" / "DemoMod.u");
	fs::create_directories(Game / "downloaded");
	WriteTexturePackage(Game / "downloaded" / "DemoWalls.utx", "Plate", 50);
	WriteText(Game / "Sounds" / "Broken.uax", "no package\n");
	WriteText(Game / "System" / ".vr0badc0de.tmp", "left over\n");
	// The font the cache calls unknown is a known package elsewhere.
	fs::create_directories(Case / "Known");
	fs::copy_file(Cache / CacheName("7A"), Case / "Known" / "DemoFonts.utx");
}

void WriteRandomCases(const fs::path& Out)
{
	for (uint32_t Seed : {1u, 2u, 3u, 5u, 7u, 12u})
	{
		const fs::path Cache = Out / ("random-" + std::to_string(Seed)) / "Cache";
		WriteRandomCache(Cache.string(), Seed);
		if (Seed == 3)
			WriteRandomCache((Cache / "Sub").string(), 4);
		fs::create_directories(Cache.parent_path() / "Game");
	}
}

// Real packages under cache names (GUID-like, from their place in the
// list); cache.ini names every third that is no code package.
void WriteRealCache(const fs::path& From, const std::vector<std::string>& Folders, const fs::path& Cache, int& Number, std::string& Ini)
{
	fs::create_directories(Cache);
	for (const std::string& Folder : Folders)
	{
		std::vector<fs::path> Paths;
		if (fs::is_directory(From / Folder))
			for (const auto& Entry : fs::directory_iterator(From / Folder))
				Paths.push_back(Entry.path());
		std::sort(Paths.begin(), Paths.end());
		for (const fs::path& Path : Paths)
		{
			char Guid[40];
			std::snprintf(Guid, sizeof Guid, "%08X%08X%08X%08X", 0x5EED0000u + Number, 0x1234567u * (Number + 1), 0x9ABCDEFu ^ Number, 0xC0FFEE00u + Number);
			fs::copy_file(Path, Cache / (std::string(Guid) + ".uxx"));
			if (Number % 3 == 0 && Path.extension() != ".u")
				Ini += std::string(Guid) + "=" + Path.filename().string() + "\r\n";
			Number++;
		}
	}
}

void WriteRealCase(const fs::path& Case, const fs::path& RealData, const fs::path& Client)
{
	int Number = 0;
	std::string Ini = "[Cache]\r\n";
	WriteRealCache(RealData, {"Maps", "Textures", "Sounds", "Music", "System"}, Case / "Cache", Number, Ini);
	WriteRealCache(Client, {"Maps", "Textures"}, Case / "Cache" / "Client", Number, Ini);
	fs::create_directories(Case / "Cache" / "Client" / "unr");
	WriteText(Case / "Cache" / "cache.ini", Ini);
	// The game has the engine's code and the client's textures.
	fs::create_directories(Case / "Game" / "System");
	for (const char* Code : {"Core.u", "Engine.u"})
		fs::copy_file(RealData / "System" / Code, Case / "Game" / "System" / Code);
	if (fs::is_directory(Client / "Textures"))
		fs::copy(Client / "Textures", Case / "Game" / "Textures");
}

void WriteCases(const fs::path& Out, const char* RealData, const char* Client)
{
	WriteDemoCache((Out / "demo" / "Cache").string());
	fs::create_directories(Out / "demo" / "Game");
	WriteMixedCache(Out / "mixed" / "Cache", Out / "mixed" / "Outside");
	WriteMixedGame(Out / "mixed");
	WriteRandomCases(Out);
	WriteCleanCache((Out / "clean" / "Cache").string(), 150);
	fs::create_directories(Out / "clean" / "Game");
	WriteHostileCache((Out / "hostile" / "Cache").string(), 6);
	fs::create_directories(Out / "hostile" / "Game");
	WriteRestoreGame((Out / "restoregame").string(), 40);
	if (RealData)
		WriteRealCase(Out / "real", RealData, Client ? fs::path(Client) : fs::path());
}

} // namespace

int main(int argc, char** argv)
{
	if (argc < 2 || argc > 4)
	{
		std::fprintf(stderr, "usage: vellimor-compare-caches FOLDER [REALDATA [REALDATA_CLIENT]]\n");
		return 2;
	}
	try
	{
		WriteCases(argv[1], argc > 2 ? argv[2] : nullptr, argc > 3 ? argv[3] : nullptr);
	}
	catch (const std::exception& Error)
	{
		std::fprintf(stderr, "vellimor-compare-caches: %s\n", Error.what());
		return 1;
	}
	return 0;
}
