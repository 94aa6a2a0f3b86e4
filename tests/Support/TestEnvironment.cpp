/*
 * Prepares the framework's globals for the test program and gives tests a log recorder and a
 * folder of their own. main only registers the environment; googletest owns it and calls SetUp
 * inside RUN_ALL_TESTS, before the first test. Code that runs earlier, such as a static
 * initializer, can't count on these globals.
 */
#include "TestEnvironment.h"

#include <filesystem>
#include <random>
#include <gtest/gtest.h>
#include "FMallocAnsi.h"
#include "FFileManagerWindows.h"

void FRecordingDevice::Serialize(const TCHAR* Text, EHardcodedName Event)
{
	Lines += Narrow(appEventName(Event)) + ": " + Narrow(Text) + "\n";
}

FTempFolder::FTempFolder()
{
	static std::random_device Seed;
	const std::filesystem::path Base = std::filesystem::temp_directory_path();
	for (;;)
	{
		// create_directory also returns false for a folder that already exists, so a name in use
		// leads to another draw and two test runs never share a folder.
		Root = (Base / ("vellimor-" + std::to_string(Seed()))).string();
		std::error_code Error;
		if (std::filesystem::create_directory(Root, Error))
			break;
	}
}

FTempFolder::~FTempFolder()
{
	// The overloads that take an error code are used because a destructor must not throw.
	std::error_code Error;
	// Read-only files inside must not keep the folder alive.
	for (auto& Entry : std::filesystem::recursive_directory_iterator(Root, Error))
		std::filesystem::permissions(Entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, Error);
	std::filesystem::remove_all(Root, Error);
}

// The set-up of the framework that every unit test runs under.
class FFrameworkEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		GMalloc = &GMallocAnsi;
		GError = &GAnsiError;
		GFileManager = &GFileManagerWindows;
		GCatchFatalErrors = 1;
		appInitCrc32Table();
		FName::StaticInit();
	}
};

int main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
	::testing::AddGlobalTestEnvironment(new FFrameworkEnvironment);
	return RUN_ALL_TESTS();
}
