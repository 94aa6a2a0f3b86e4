// Makes the seed folders of the fuzz targets:
//
//	vellimor-fuzz-seeds COLLECTED REALDATA CLIENTDATA OUT
//
// COLLECTED is what the tests left while VELLIMOR_FUZZ_SEEDS named it
// (tests/Support/FuzzSeeds.h); REALDATA the folder of real game packages,
// CLIENTDATA the one of real packages with their pixels (each skipped when
// absent). Writes OUT/analysis (every cache file), OUT/crossref (the files
// of each cache folder, up to four at a time, one after another in one
// input), OUT/ini, OUT/script and OUT/objects (the cache files and the
// real packages of both folders).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
	// The largest input each target is run with (./fuzz's -max_len).
	const size_t MaxAnalysis = 1 << 20, MaxCrossRef = 16 << 10, MaxIni = 8 << 10, MaxScript = 64 << 10, MaxObjects = 1 << 20;
	// Real packages up to this size join each real map in a cross-reference seed.
	const size_t SmallPackage = 4 << 10;
	// Files put together in one cross-reference seed, and the step between
	// the windows over a larger folder.
	const size_t CacheFiles = 4, WindowStep = 2, MaxWindows = 200;

	std::string ReadAll(const fs::path& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	}

	size_t GWritten = 0;

	void Write(const fs::path& Folder, const std::string& Bytes, size_t MaxInput)
	{
		if (Bytes.size() > MaxInput)
			return;
		char Name[40];
		std::snprintf(Name, sizeof(Name), "%016zx-%zu", std::hash<std::string>()(Bytes), Bytes.size());
		std::ofstream(Folder / Name, std::ios::binary) << Bytes;
		GWritten++;
	}

	std::vector<fs::path> FilesIn(const fs::path& Folder, bool Recursive)
	{
		std::vector<fs::path> Files;
		std::error_code Error;
		if (!fs::is_directory(Folder, Error))
			return Files;
		if (Recursive)
		{
			for (const auto& Entry : fs::recursive_directory_iterator(Folder, Error))
				if (Entry.is_regular_file())
					Files.push_back(Entry.path());
		}
		else
		{
			for (const auto& Entry : fs::directory_iterator(Folder, Error))
				if (Entry.is_regular_file())
					Files.push_back(Entry.path());
		}
		std::sort(Files.begin(), Files.end());
		return Files;
	}

	void CopyAll(const fs::path& From, const fs::path& To, size_t MaxInput)
	{
		for (const fs::path& File : FilesIn(From, false))
			if (File.filename().string().find(".part") == std::string::npos)
				Write(To, ReadAll(File), MaxInput);
	}

	// The cache folders the tests wrote, each with its distinct files in
	// the order first written.
	std::vector<std::vector<std::string>> CacheFolders(const fs::path& Collected)
	{
		std::ifstream List(Collected / "folders.txt");
		std::map<std::string, size_t> Index;
		std::vector<std::vector<std::string>> Folders;
		std::string Line;
		while (std::getline(List, Line))
		{
			const size_t Tab = Line.find('\t');
			if (Tab == std::string::npos)
				continue;
			const std::string Folder = Line.substr(0, Tab), File = Line.substr(Tab + 1);
			auto Found = Index.find(Folder);
			if (Found == Index.end())
			{
				Found = Index.emplace(Folder, Folders.size()).first;
				Folders.emplace_back();
			}
			std::vector<std::string>& Files = Folders[Found->second];
			if (std::find(Files.begin(), Files.end(), File) == Files.end())
				Files.push_back(File);
		}
		return Folders;
	}

	void CrossReferenceSeeds(const fs::path& Collected, const fs::path& RealData, const fs::path& Out)
	{
		for (const std::vector<std::string>& Files : CacheFolders(Collected))
		{
			if (Files.size() < 2)
				continue;
			size_t Windows = 0;
			for (size_t Start = 0; Start + 1 < Files.size() && Windows < MaxWindows; Start += WindowStep, Windows++)
			{
				std::string Seed;
				for (size_t i = Start; i < Files.size() && i < Start + CacheFiles; i++)
					Seed += ReadAll(Collected / "packages" / Files[i]);
				Write(Out, Seed, MaxCrossRef);
			}
		}
		// Each small real map with each small real package.
		std::vector<fs::path> Maps, Small;
		for (const fs::path& File : FilesIn(RealData, true))
		{
			std::error_code Error;
			const uintmax_t Size = fs::file_size(File, Error);
			if (Error || Size > SmallPackage)
				continue;
			(File.extension() == ".unr" ? Maps : Small).push_back(File);
		}
		for (const fs::path& Map : Maps)
			for (const fs::path& Package : Small)
				Write(Out, ReadAll(Map) + ReadAll(Package), MaxCrossRef);
	}
}

int main(int argc, char** argv)
{
	if (argc != 5)
	{
		std::fprintf(stderr, "usage: vellimor-fuzz-seeds COLLECTED REALDATA CLIENTDATA OUT\n");
		return 2;
	}
	const fs::path Collected = argv[1], RealData = argv[2], ClientData = argv[3], Out = argv[4];
	for (const char* Target : {"analysis", "crossref", "ini", "script", "objects"})
	{
		fs::remove_all(Out / Target);
		fs::create_directories(Out / Target);
	}
	CopyAll(Collected / "packages", Out / "analysis", MaxAnalysis);
	for (const fs::path& File : FilesIn(RealData, true))
		if (File.extension() != ".md")
			Write(Out / "analysis", ReadAll(File), MaxAnalysis);
	CrossReferenceSeeds(Collected, RealData, Out / "crossref");
	CopyAll(Collected / "ini", Out / "ini", MaxIni);
	CopyAll(Collected / "scripts", Out / "script", MaxScript);
	CopyAll(Collected / "packages", Out / "objects", MaxObjects);
	for (const fs::path& Folder : {RealData, ClientData})
		for (const fs::path& File : FilesIn(Folder, true))
			if (File.extension() != ".md")
				Write(Out / "objects", ReadAll(File), MaxObjects);
	std::printf("%zu seeds written to %s\n", GWritten, Out.string().c_str());
	return 0;
}
