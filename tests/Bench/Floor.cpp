// The physical floor of sorting a cache: reads every *.uxx file of FOLDER
// once and renames it into FOLDER/floor, nothing else.
//	vellimor-floor FOLDER
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: vellimor-floor FOLDER\n");
		return 2;
	}
	const std::string Folder = argv[1];
	const std::string Target = Folder + "/floor";
	mkdir(Target.c_str(), 0777);

	std::vector<std::string> Files;
	DIR* Dir = opendir(Folder.c_str());
	if (!Dir)
	{
		std::perror(Folder.c_str());
		return 1;
	}
	while (dirent* Entry = readdir(Dir))
	{
		const size_t Length = std::strlen(Entry->d_name);
		if (Length > 4 && std::strcmp(Entry->d_name + Length - 4, ".uxx") == 0)
			Files.push_back(Entry->d_name);
	}
	closedir(Dir);

	static char Buffer[1 << 16];
	long long Total = 0;
	for (const std::string& Name : Files)
	{
		const std::string From = Folder + "/" + Name;
		const int File = open(From.c_str(), O_RDONLY);
		if (File < 0)
		{
			std::perror(From.c_str());
			return 1;
		}
		for (ssize_t Got; (Got = read(File, Buffer, sizeof Buffer)) > 0;)
			Total += Got;
		close(File);
		if (rename(From.c_str(), (Target + "/" + Name).c_str()) != 0)
		{
			std::perror(From.c_str());
			return 1;
		}
	}
	std::printf("%zu files, %lld bytes\n", Files.size(), Total);
	return 0;
}
