/*
 * Stores test inputs as seed files when the environment variable names a folder, and otherwise
 * does nothing. The public functions check SeedFolder before they call Save, which builds its path
 * from that result and so must not run without it. Save names a file by its content, so repeated
 * inputs share one file.
 */
#include "FuzzSeeds.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

namespace FuzzSeeds
{

const char* const Packages = "packages";
const char* const IniFiles = "ini";
const char* const Scripts = "scripts";

namespace
{
	const char* SeedFolder()
	{
		const char* Folder = std::getenv("VELLIMOR_FUZZ_SEEDS");
		return Folder && *Folder ? Folder : nullptr;
	}

	std::string HashName(const std::string& Bytes)
	{
		char Text[32];
		// The hash is padded to 16 hex digits and followed by the size in decimal, so contents
		// must agree in both to share a name.
		std::snprintf(Text, sizeof(Text), "%016zx-%zu", std::hash<std::string>()(Bytes), Bytes.size());
		return Text;
	}

	// Written aside and renamed, so that test processes running side by
	// side never see half a seed.
	std::string Save(const std::string& Corpus, const std::string& Bytes)
	{
		const std::filesystem::path Folder = std::filesystem::path(SeedFolder()) / Corpus;
		std::error_code Error;
		std::filesystem::create_directories(Folder, Error);
		const std::string Name = HashName(Bytes);
		const std::filesystem::path Final = Folder / Name;
		if (std::filesystem::exists(Final, Error))
			return Name;
		// The random suffix keeps two processes that save the same content from writing to one
		// temporary file.
		const std::filesystem::path Aside = Folder / (Name + ".part" + std::to_string(std::random_device()()));
		{
			// The inner scope closes the file before the rename, so all bytes are flushed and
			// systems that refuse to rename open files are satisfied.
			std::ofstream File(Aside, std::ios::binary | std::ios::trunc);
			File.write(Bytes.data(), (std::streamsize)Bytes.size());
		}
		std::filesystem::rename(Aside, Final, Error);
		return Name;
	}
}

void Record(const std::string& Corpus, const std::string& Bytes)
{
	if (SeedFolder())
		Save(Corpus, Bytes);
}

void Record(const std::string& Corpus, const std::vector<uint8_t>& Bytes)
{
	Record(Corpus, std::string(Bytes.begin(), Bytes.end()));
}

void RecordScript(int StartCount, const std::vector<uint8_t>& Bytes)
{
	if (!SeedFolder())
		return;
	// Only the remainder modulo 4 is kept: a count of 6 is stored as 2.
	std::string Seed(1, (char)(StartCount & 3));
	Seed.append(Bytes.begin(), Bytes.end());
	Save(Scripts, Seed);
}

void RecordPackage(const std::string& Path, const std::vector<uint8_t>& Bytes)
{
	if (!SeedFolder())
		return;
	const std::string Name = Save(Packages, std::string(Bytes.begin(), Bytes.end()));
	const std::string Folder = std::filesystem::path(Path).parent_path().string();
	// One short line per write: appends of this size do not interleave.
	std::ofstream List(std::filesystem::path(SeedFolder()) / "folders.txt", std::ios::app);
	List << Folder + "\t" + Name + "\n" << std::flush;
}

} // namespace FuzzSeeds
