// Runs inputs through a fuzz target without the fuzzing engine, as the
// ordinary test suite does with the kept regressions: every file given, and
// every file in every folder given. An empty input is run first, so an
// empty folder still checks that the target starts and runs.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace
{
	std::vector<uint8_t> ReadInput(const std::filesystem::path& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		return std::vector<uint8_t>(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	}

	std::vector<std::filesystem::path> Inputs(int argc, char** argv)
	{
		std::vector<std::filesystem::path> Paths;
		for (int i = 1; i < argc; i++)
		{
			if (!std::filesystem::is_directory(argv[i]))
			{
				Paths.push_back(argv[i]);
				continue;
			}
			std::vector<std::filesystem::path> Found;
			for (const auto& Entry : std::filesystem::directory_iterator(argv[i]))
				if (Entry.is_regular_file() && Entry.path().filename().string()[0] != '.')
					Found.push_back(Entry.path());
			std::sort(Found.begin(), Found.end());
			Paths.insert(Paths.end(), Found.begin(), Found.end());
		}
		return Paths;
	}
}

int main(int argc, char** argv)
{
	LLVMFuzzerInitialize(&argc, &argv);
	LLVMFuzzerTestOneInput(nullptr, 0);
	const std::vector<std::filesystem::path> Paths = Inputs(argc, argv);
	for (const auto& Path : Paths)
	{
		std::printf("replaying %s\n", Path.string().c_str());
		std::fflush(stdout);
		const std::vector<uint8_t> Data = ReadInput(Path);
		LLVMFuzzerTestOneInput(Data.data(), Data.size());
	}
	std::printf("%zu inputs replayed\n", Paths.size());
	return 0;
}
