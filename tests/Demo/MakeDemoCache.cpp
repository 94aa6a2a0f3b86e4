// Writes a small demo cache folder: vellimor-demo-cache FOLDER.
#include <cstdio>
#include <exception>

#include "CacheFixtures.h"

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: vellimor-demo-cache FOLDER\n");
		return 2;
	}
	try
	{
		CacheFixtures::WriteDemoCache(argv[1]);
	}
	catch (const std::exception& Error)
	{
		std::fprintf(stderr, "vellimor-demo-cache: %s\n", Error.what());
		return 1;
	}
	return 0;
}
