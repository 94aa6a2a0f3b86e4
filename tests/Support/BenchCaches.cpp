/*
 * Writes folders of generated packages under cache-style names and returns totals of what was
 * written. One FCacheWriter per call builds each package, saves it and adds to the counts.
 * Contents follow from the package number and the package count alone, so repeated calls with the
 * same arguments describe the same packages. The clean shapes import objects from one another by
 * rebuilding the names that the exporting package uses, so the name helpers must serve both sides.
 * The restore shape adds a game folder beside the cache, and the hostile shape piles up equal
 * names.
 */
#include "BenchCaches.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unordered_set>
#include <vector>

#include "CacheFixtures.h"

using namespace PackageWriter;

namespace CacheFixtures
{

namespace
{

class FCacheWriter
{
public:
	FCacheCounts Counts;

	explicit FCacheWriter(const std::string& InFolder) : Folder(InFolder) { std::filesystem::create_directories(Folder); }

	// The number decides just the file name; the contents come from Desc. Table sizes are summed
	// per file, while distinct names are tracked across the whole folder.
	void Write(uint32_t Number, const FPackageDesc& Desc)
	{
		const FBytes Bytes = Build(Desc);
		WriteFile(Folder + "/" + NumberedCacheName(Number), Bytes);
		Counts.Files++;
		Counts.Bytes += (int64_t)Bytes.size();
		Counts.Names += (int64_t)Desc.Names.size();
		Counts.Imports += (int64_t)Desc.Imports.size();
		Counts.Exports += (int64_t)Desc.Exports.size();
		for (const FNameDesc& Name : Desc.Names)
		{
			// Names are compared in lower case, so "Skin" and "SKIN" count once, and the byte
			// total uses that single spelling.
			std::string Lower = Name.Text;
			std::transform(Lower.begin(), Lower.end(), Lower.begin(), [](unsigned char C) { return (char)std::tolower(C); });
			if (Distinct.insert(Lower).second)
			{
				Counts.DistinctNames++;
				Counts.DistinctNameBytes += (int64_t)Lower.size();
			}
		}
	}

private:
	std::string Folder;
	std::unordered_set<std::string> Distinct;
};

// Textures 0 to 5 of a package lie in its group and 6 and 7 at the top level. CleanPackage relies
// on these bounds when it picks indices that exist or do not.
enum { TEXTURES_PER_PACKAGE = 8, TEXTURES_IN_GROUP = 6, SOUNDS_PER_PACKAGE = 4 };

std::string PackageName(int Number)
{
	return "BenchPkg" + std::to_string(Number);
}

std::string TextureName(int Package, int Index)
{
	return "Tex" + std::to_string(Package) + "_" + std::to_string(Index);
}

// Used for both the exported group and the import path, so the two agree. Package 6 gets Groups[6
// % 4], "Floor".
std::string TextureGroup(int Package)
{
	static const char* const Groups[] = {"Base", "Walls", "Floor", "Trim"};
	return Groups[Package % 4];
}

// Kinds by number: 0 textures, 1 sounds, 2 maps.
int KindOf(int Number)
{
	return Number % 3;
}

// A package of the kind Kind other than Self, spread over the cache by
// Salt; -1 when there is none.
int PickPackage(int Self, int Count, int Kind, uint32_t Salt)
{
	// The product may wrap, which is harmless for unsigned numbers and gives the same start each
	// time. Count must not be 0. With Self 0, Count 9 and Salt 1 the start is 40503 % 9 = 3, which
	// is of kind 0 and is taken at once.
	const uint32_t Start = ((uint32_t)Self * 2654435761u + Salt * 40503u) % (uint32_t)Count;
	for (int Step = 0; Step < Count; Step++)
	{
		const int Candidate = (int)((Start + (uint32_t)Step) % (uint32_t)Count);
		if (Candidate != Self && KindOf(Candidate) == Kind)
			return Candidate;
	}
	// Reached in small caches, for example with Count 1, where the one candidate is Self. Callers
	// then leave those imports out.
	return -1;
}

void ImportTexture(FPackageDesc& Desc, int Package, int Index)
{
	std::vector<std::string> Groups;
	if (Index < TEXTURES_IN_GROUP)
		Groups.push_back(TextureGroup(Package));
	ImportObject(Desc, PackageName(Package), Groups, "Engine", "Texture", TextureName(Package, Index));
}

// The levels of a Side x Side texture down to 1 x 1, in Format (0 P8,
// 3 DXT1, 7 DXT3, 8 DXT5), with pixels as textures have them: a gradient
// that varies by Seed, with some grain (P8 indices; DXT blocks whose end
// colours follow the gradient, alpha and indices a fixed grain).
std::vector<FMipDesc> PatternMips(int Side, uint8_t Format, int Seed)
{
	// A side of 64 gives seven levels: 64, 32, 16, 8, 4, 2 and 1.
	std::vector<FMipDesc> Mips;
	for (int Size = Side; Size >= 1; Size /= 2)
	{
		FBytes Pixels;
		if (Format == 0)
			for (int y = 0; y < Size; y++)
				for (int x = 0; x < Size; x++)
					Pixels.push_back((uint8_t)((x + y) * 128 / Size + Seed * 17 + ((x * 7 + y * 3) & 3)));
		else
		{
			// Rounds up, because a level smaller than 4 x 4 still takes one whole block: size 2
			// gives (2 + 3) / 4 = 1.
			const int Blocks = (Size + 3) / 4;
			for (int by = 0; by < Blocks; by++)
				for (int bx = 0; bx < Blocks; bx++)
				{
					// DXT3 and DXT5 put 8 alpha bytes before the colours, DXT1 has none. For DXT3
					// they are all 0xFF; for DXT5 they are the end values 255 and 191, then six
					// index bytes.
					if (Format != 3)
						for (int i = 0; i < 8; i++)
							Pixels.push_back(Format == 7 ? (uint8_t)0xFF : (uint8_t)(i < 2 ? 255 - i * 64 : 0x49));
					// Packs 5 bits of red, 6 of green and 5 of blue. Red and green stay in their
					// fields because bx is below Blocks and by + Seed is below Blocks + Seed.
					const uint16_t C0 = (uint16_t)(((bx * 31 / Blocks) << 11) | (((by + Seed) * 63 / (Blocks + Seed)) << 5) | 20);
					// Half of C0 is always smaller, since the blue part keeps C0 at 20 or more. In
					// DXT1 that order selects the mode with four opaque colours.
					const uint16_t C1 = (uint16_t)(C0 >> 1);
					for (uint16_t Color : {C0, C1})
					{
						// Colours are stored low byte first, followed by four bytes of 2-bit
						// indices, one byte per row of the block.
						Pixels.push_back((uint8_t)Color);
						Pixels.push_back((uint8_t)(Color >> 8));
					}
					for (int i = 0; i < 4; i++)
						Pixels.push_back((uint8_t)(0x1B + i * 0x11));
				}
		}
		Mips.emplace_back(Size, Size, Pixels);
	}
	return Mips;
}

void AddPixelTextures(FPackageDesc& Desc, int Number, int32_t Group)
{
	std::vector<FColorDesc> Colors(256);
	for (int i = 0; i < 256; i++)
		Colors[i] = FColorDesc{(uint8_t)i, (uint8_t)(255 - i), (uint8_t)(i * 3), 255};
	const int32_t Palette = AddPalette(Desc, "Pal" + std::to_string(Number), Colors);
	static const uint8_t Formats[] = {0, 3, 7, 8};
	for (int i = 0; i < TEXTURES_PER_PACKAGE; i++)
	{
		FTextureDesc Texture;
		// The formats repeat every four textures, so textures 0 and 4 are P8 and refer to the
		// palette; the others pass 0.
		Texture.Format = Formats[i % 4];
		Texture.Palette = Texture.Format == 0 ? Palette : 0;
		// The seed differs for each texture of the cache: package 3, texture 2 gets 3 * 8 + 2 =
		// 26.
		Texture.Mips = PatternMips(64, *Texture.Format, Number * TEXTURES_PER_PACKAGE + i);
		AddTexture(Desc, TextureName(Number, i), Texture, i < TEXTURES_IN_GROUP ? Group : 0);
	}
}

FPackageDesc CleanPackage(int Number, int Count, bool bPixels = false)
{
	FPackageDesc Desc;
	switch (KindOf(Number))
	{
	case 0:
	{
		Desc = NewPackage(69, (uint32_t)Number + 1);
		const int32_t Group = AddGroup(Desc, TextureGroup(Number));
		if (bPixels)
		{
			AddPixelTextures(Desc, Number, Group);
			// Leaves the switch, not the function, so the imports below are added with or without
			// pixels.
			break;
		}
		for (int i = 0; i < TEXTURES_PER_PACKAGE; i++)
			AddObject(Desc, "Engine", "Texture", TextureName(Number, i), i < TEXTURES_IN_GROUP ? Group : 0);
		AddObject(Desc, "Engine", "Palette", "Pal" + std::to_string(Number), Group);
		break;
	}
	case 1:
		Desc = NewPackage(69, (uint32_t)Number + 1);
		for (int i = 0; i < SOUNDS_PER_PACKAGE; i++)
		{
			const std::string Name = "Snd" + std::to_string(Number) + "_" + std::to_string(i);
			if (bPixels)
				AddSound(Desc, Name, MakeWave(22050, 1, 16, 4410 * (i + 1)));
			else
				AddObject(Desc, "Engine", "Sound", Name);
		}
		break;
	default:
		Desc = MakeLevelPackage("Map " + std::to_string(Number), "Author " + std::to_string(Number % 50), 69, (uint32_t)Number + 1);
		break;
	}

	// Four textures that all match, three of which two match, two sounds.
	if (const int Full = PickPackage(Number, Count, 0, 1); Full >= 0)
		for (int Index : {0, 1, 2, 6})
			ImportTexture(Desc, Full, Index);
	// Indices 3 and 4 exist in the chosen package, 9 does not, as the last is 7. A small cache can
	// give the same package for both salts: with Count 4, package 0 can pick just 3.
	if (const int Partial = PickPackage(Number, Count, 0, 2); Partial >= 0)
	{
		ImportTexture(Desc, Partial, 3);
		ImportTexture(Desc, Partial, 4);
		ImportObject(Desc, PackageName(Partial), {}, "Engine", "Texture", TextureName(Partial, 9));
	}
	if (const int Sounds = PickPackage(Number, Count, 1, 3); Sounds >= 0)
		for (int i = 0; i < 2; i++)
			ImportObject(Desc, PackageName(Sounds), {}, "Engine", "Sound", "Snd" + std::to_string(Sounds) + "_" + std::to_string(i));
	return Desc;
}

const char* ExtensionOfKind(int Kind)
{
	static const char* const Extensions[] = {"utx", "uax", "unr"};
	return Extensions[Kind];
}

FCacheCounts WriteCleanShape(const std::string& Folder, int Count, bool bPixels)
{
	FCacheWriter Writer(Folder);
	std::string Ini = "[Cache]\r\n";
	for (int i = 0; i < Count; i++)
	{
		Writer.Write((uint32_t)i, CleanPackage(i, Count, bPixels));
		// Lists one package in ten: with Count 30 these are 9, 19 and 29. The rest have no line in
		// cache.ini.
		if (i % 10 == 9)
		{
			const std::string Name = NumberedCacheName((uint32_t)i);
			// The key is the file name without its four-character ".uxx" ending.
			Ini += Name.substr(0, Name.size() - 4) + "=" + PackageName(i) + "." + ExtensionOfKind(KindOf(i)) + "\r\n";
		}
	}
	std::ofstream(Folder + "/cache.ini", std::ios::binary) << Ini;
	return Writer.Counts;
}

} // namespace

// Eight hex digits of the number and 24 fixed ones make a 32-digit name, so 10 starts with
// 0000000A. Lead holds the eight digits and the closing zero.
std::string NumberedCacheName(uint32_t Number)
{
	char Lead[9];
	std::snprintf(Lead, sizeof Lead, "%08X", Number);
	return std::string(Lead) + "3F9A0C17E2B84D6A95C1F07B.uxx";
}

FCacheCounts WriteCleanCache(const std::string& Folder, int Count)
{
	return WriteCleanShape(Folder, Count, false);
}

FCacheCounts WriteReportCache(const std::string& Folder, int Count)
{
	return WriteCleanShape(Folder, Count, true);
}

// Unlike the clean shapes, cache.ini here names each package. The returned counts cover the cache
// folder and leave out the installed packages.
FCacheCounts WriteRestoreGame(const std::string& Folder, int Count)
{
	FCacheWriter Writer(Folder + "/Cache");
	std::string Ini = "[Cache]\r\n";
	for (int i = 0; i < Count; i++)
	{
		Writer.Write((uint32_t)i, CleanPackage(i, Count));
		const std::string Name = NumberedCacheName((uint32_t)i);
		Ini += Name.substr(0, Name.size() - 4) + "=" + PackageName(i) + "." + ExtensionOfKind(KindOf(i)) + "\r\n";
	}
	std::ofstream(Folder + "/Cache/cache.ini", std::ios::binary) << Ini;

	const std::string Game = Folder + "/Game";
	static const char* const Folders[] = {"Textures", "Sounds", "Maps", "Downloaded"};
	for (const char* Sub : Folders)
		std::filesystem::create_directories(Game + "/" + Sub);
	std::filesystem::create_directories(Game + "/System");
	// The paths are relative to the System folder, so ../../Cache leads from Game/System to the
	// Cache folder written above.
	std::ofstream(Game + "/System/Game.ini", std::ios::binary) << "[Core.System]\r\nPurgeCacheDays=30\r\nCachePath=../../Cache\r\nCacheExt=.uxx\r\n"
		"Paths=../System/*.u\r\nPaths=../Maps/*.unr\r\nPaths=../Downloaded/*.utx\r\nPaths=../Textures/*.utx\r\nPaths=../Sounds/*.uax\r\n";
	for (int i = 0; i < Count; i++)
	{
		// Other packages, of GUIDs and names of their own.
		const int Kind = KindOf(i);
		// Cache packages use the seeds 1 to Count, so these start at Count + 1 and do not overlap.
		const uint32_t Seed = (uint32_t)(Count + i + 1);
		const std::string Name = "Installed" + std::to_string(i);
		const FPackageDesc Desc = Kind == 2 ? MakeLevelPackage("Installed map " + std::to_string(i), std::string("Someone"), 69, Seed)
			: MakeObjectPackage("Engine", Kind == 0 ? "Texture" : "Sound", {Name}, 69, Seed);
		// Textures are split by number: package 0 goes to Textures, package 3 to Downloaded.
		const char* Sub = Kind == 0 ? (i % 2 ? "Downloaded" : "Textures") : Kind == 1 ? "Sounds" : "Maps";
		WriteFile(Game + "/" + Sub + "/" + Name + "." + ExtensionOfKind(Kind), Build(Desc));
	}
	return Writer.Counts;
}

// Even files export 1000 textures of one name, odd files import that name 1000 times through one
// group. Pairing such files by object name alone means 1000 * 1000 candidate pairs for two files.
// No cache.ini is written.
FCacheCounts WriteHostileCache(const std::string& Folder, int Count)
{
	enum { SKINS = 1000 };
	FCacheWriter Writer(Folder);
	for (int i = 0; i < Count; i++)
	{
		FPackageDesc Desc = NewPackage(69, (uint32_t)i + 1);
		if (i % 2 == 0)
		{
			for (int j = 0; j < SKINS; j++)
				AddObject(Desc, "Engine", "Texture", "Skin");
		}
		else
		{
			AddObject(Desc, "Engine", "Font", "Holder" + std::to_string(i));
			const int32_t Group = Desc.ImportPackage("Skins", Desc.ImportPackage("SkinPack" + std::to_string(i)));
			for (int j = 0; j < SKINS; j++)
				Desc.Import("Engine", "Texture", Group, "Skin");
		}
		Writer.Write((uint32_t)i, Desc);
	}
	return Writer.Counts;
}

} // namespace CacheFixtures
