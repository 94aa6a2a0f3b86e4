// The framework set-up under the unit tests: the real allocator, error
// device, file manager and name table, without a log file. Fatal errors
// throw (GCatchFatalErrors), so a test can expect them.
#pragma once

#include <string>
#include <gtest/gtest.h>
#include "Core.h"
#include "TestText.h"


// The folder of the real game packages: VELLIMOR_REALDATA, else the
// project's default. Tests that use it skip themselves when it is absent.
#include <cstdlib>
#ifndef VELLIMOR_REALDATA_DEFAULT
#define VELLIMOR_REALDATA_DEFAULT "../shared/realdata"
#endif
inline std::string RealDataFolder()
{
	const char* Path = std::getenv("VELLIMOR_REALDATA");
	return Path && *Path ? Path : VELLIMOR_REALDATA_DEFAULT;
}
// The folder of the real packages as a player's install holds them (with
// their pixel data): VELLIMOR_REALDATA_CLIENT, else the folder beside the
// real packages with "-client" after its name.
inline std::string RealClientDataFolder()
{
	const char* Path = std::getenv("VELLIMOR_REALDATA_CLIENT");
	if (Path && *Path)
		return Path;
	std::string Folder = RealDataFolder();
	while (Folder.size() > 1 && Folder.back() == '/')
		Folder.pop_back();
	return Folder + "-client";
}
// The one-line reason the tests on real packages give when they skip.
inline std::string RealDataSkipReason()
{
	return "no real packages: " + RealDataFolder() + " is absent (set VELLIMOR_REALDATA to their folder)";
}

// What the system the tests are built for writes for people: the separator
// of the paths the framework joins and the line end of the log.
#ifdef _WIN32
const char* const GNativeSeparator = "\\";
const char* const GNativeLineEnd = "\r\n";
#else
const char* const GNativeSeparator = "/";
const char* const GNativeLineEnd = "\n";
#endif

// Runs Body and returns the message it threw as text ("" when it threw
// nothing, "<int N>" for a fatal error thrown as an integer).
template <typename F>
std::string ThrownMessage(F&& Body)
{
	try
	{
		Body();
	}
	catch (const TCHAR* Message)
	{
		return Narrow(Message);
	}
	catch (INT Code)
	{
		return "<int " + std::to_string(Code) + ">";
	}
	return "";
}

// Whether Message is the linker's "File couldn't be read." followed by the
// system's reason for a file that is not there.
inline testing::AssertionResult SaysWhyItCannotBeRead(const std::string& Message)
{
	TCHAR Reason[256];
	PlatSystemErrorText(FPlatError{ PLAT_ERROR_FILE_NOT_FOUND, PlatSystemErrorFor(PLAT_ERROR_FILE_NOT_FOUND) }, Reason, 256);
	TCHAR PathReason[256];
	PlatSystemErrorText(FPlatError{ PLAT_ERROR_PATH_NOT_FOUND, PlatSystemErrorFor(PLAT_ERROR_PATH_NOT_FOUND) }, PathReason, 256);
	if (Message == "File couldn't be read. " + Narrow(Reason) || Message == "File couldn't be read. " + Narrow(PathReason))
		return testing::AssertionSuccess();
	return testing::AssertionFailure() << Message;
}

// Collects the lines logged to it: "Event: Text".
class FRecordingDevice : public FOutputDevice
{
public:
	std::string Lines;
	void Serialize(const TCHAR* Text, EHardcodedName Event) override;
};

// A temporary folder that is removed with everything in it.
class FTempFolder
{
public:
	FTempFolder();
	~FTempFolder();
	const std::string& Path() const { return Root; }
	std::u16string Path16() const { return Widen(Root); }
	std::string operator/(const std::string& Name) const { return Root + "/" + Name; }

private:
	std::string Root;
};
