// The physical floors of the programs' jobs, nothing else.
//	vellimor-floor FOLDER
//		sorting: reads every *.uxx file of FOLDER once and renames it into
//		FOLDER/floor;
//	vellimor-floor --copy FOLDER DEST
//		restoring: reads every *.uxx file of FOLDER, writes its bytes to a
//		temporary file in DEST, flushes that to the disk and renames it
//		into place under the file's name.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	char GBuffer[1 << 16];

	bool ListCacheFiles(const std::string& Folder, std::vector<std::string>& Files)
	{
		DIR* Dir = opendir(Folder.c_str());
		if (!Dir)
		{
			std::perror(Folder.c_str());
			return false;
		}
		while (dirent* Entry = readdir(Dir))
		{
			const size_t Length = std::strlen(Entry->d_name);
			if (Length > 4 && std::strcmp(Entry->d_name + Length - 4, ".uxx") == 0)
				Files.push_back(Entry->d_name);
		}
		closedir(Dir);
		return true;
	}

	// Reads the file at Path whole into Bytes (when given); false on failure.
	bool ReadAll(const std::string& Path, std::string* Bytes, long long& Total)
	{
		const int File = open(Path.c_str(), O_RDONLY);
		if (File < 0)
		{
			std::perror(Path.c_str());
			return false;
		}
		for (ssize_t Got; (Got = read(File, GBuffer, sizeof GBuffer)) > 0;)
		{
			Total += Got;
			if (Bytes)
				Bytes->append(GBuffer, (size_t)Got);
		}
		close(File);
		return true;
	}

	int Sort(const std::string& Folder)
	{
		const std::string Target = Folder + "/floor";
		mkdir(Target.c_str(), 0777);
		std::vector<std::string> Files;
		if (!ListCacheFiles(Folder, Files))
			return 1;
		long long Total = 0;
		for (const std::string& Name : Files)
		{
			const std::string From = Folder + "/" + Name;
			if (!ReadAll(From, nullptr, Total))
				return 1;
			if (rename(From.c_str(), (Target + "/" + Name).c_str()) != 0)
			{
				std::perror(From.c_str());
				return 1;
			}
		}
		std::printf("%zu files, %lld bytes\n", Files.size(), Total);
		return 0;
	}

	int Copy(const std::string& Folder, const std::string& Dest)
	{
		mkdir(Dest.c_str(), 0777);
		std::vector<std::string> Files;
		if (!ListCacheFiles(Folder, Files))
			return 1;
		long long Total = 0;
		for (const std::string& Name : Files)
		{
			std::string Bytes;
			if (!ReadAll(Folder + "/" + Name, &Bytes, Total))
				return 1;
			const std::string Temporary = Dest + "/.floor.tmp", Final = Dest + "/" + Name;
			const int Out = open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
			if (Out < 0 || write(Out, Bytes.data(), Bytes.size()) != (ssize_t)Bytes.size() || fsync(Out) != 0 || close(Out) != 0
				|| rename(Temporary.c_str(), Final.c_str()) != 0)
			{
				std::perror(Final.c_str());
				return 1;
			}
		}
		std::printf("%zu files, %lld bytes\n", Files.size(), Total);
		return 0;
	}
}

int main(int argc, char** argv)
{
	if (argc == 2)
		return Sort(argv[1]);
	if (argc == 4 && std::strcmp(argv[1], "--copy") == 0)
		return Copy(argv[2], argv[3]);
	std::fprintf(stderr, "usage: vellimor-floor FOLDER | vellimor-floor --copy FOLDER DEST\n");
	return 2;
}
