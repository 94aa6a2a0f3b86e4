#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>
#include <unistd.h>

#include "FFileManagerWindows.h"
#include "FKeptTables.h"
#include "ReportNames.h"
#include "UnPackageKind.h"
#include "FMallocAnsi.h"
#include "FAnalyzeNames.h"

namespace Fuzz
{

namespace
{
	// A fatal error ends the run where it happened, with its message.
	class FFatalErrorStop : public FOutputDeviceError
	{
	public:
		void Serialize(const TCHAR* Message, EHardcodedName) override
		{
			Fail("fatal error: " + Narrow(Message));
		}
		void HandleError() override {}
	};

	FFatalErrorStop GFatalErrorStop;
	// The names Start made after the hardcoded ones, in the order made, and
	// where they begin.
	std::vector<std::u16string> GKeptNames;
	INT GFirstKept = 0;

	// Names live in blocks that are freed only together, so an input's names
	// go with a fresh table: the hardcoded names, then the kept ones again,
	// which get back the indices the tool's statics hold.
	void ForgetNewNames()
	{
		if (FName::Entries.Num() == GFirstKept + (INT)GKeptNames.size())
			return;
		FName::StaticShutdown();
		FName::StaticInit();
		for (size_t i = 0; i < GKeptNames.size(); i++)
			if (FName(GKeptNames[i].c_str()).GetIndex() != GFirstKept + (INT)i)
				Fail("the name table came back with other indices");
	}
}

void Start()
{
	static bool Started = false;
	if (Started)
		return;
	Started = true;
	GMalloc = &GMallocAnsi;
	GError = &GFatalErrorStop;
	GCatchFatalErrors = 0;
	GFileManager = &GFileManagerWindows;
	appInitCrc32Table();
	FName::StaticInit();
	GFirstKept = FName::Entries.Num();
	// Made on first use and kept for the process: made now, before the
	// first input, and made again in a fresh table after each input.
	FAnalyzeNames::Get();
	FReportNames::Get();
	IsStockPackage(FName(HN_Core));
	KindOfClass(FName(HN_Texture));
	for (INT i = GFirstKept; i < FName::Entries.Num(); i++)
		GKeptNames.push_back(FName::Entries(i)->Text);
}

void Fail(const std::string& Why)
{
	std::fprintf(stderr, "\n==== fuzz target failed: %s\n", Why.c_str());
	std::fflush(stderr);
	std::abort();
}

FInput::~FInput()
{
	ForgetNewNames();
}

// One folder per process, named after it. Fork mode starts and ends many
// processes, some by force, so each new one also removes the folders of
// processes that are gone; its own goes at a normal exit.
const std::string& ScratchFolder()
{
	static const std::string Folder = [] {
		std::error_code Error;
		std::filesystem::path Base = "/dev/shm";
		if (!std::filesystem::is_directory(Base, Error))
			Base = std::filesystem::temp_directory_path();
		const std::string Prefix = "vellimor-fuzz-p";
		for (const auto& Entry : std::filesystem::directory_iterator(Base, Error))
		{
			const std::string Name = Entry.path().filename().string();
			if (Name.rfind(Prefix, 0) == 0 && !std::filesystem::exists("/proc/" + Name.substr(Prefix.size()), Error))
				std::filesystem::remove_all(Entry.path(), Error);
		}
		const std::filesystem::path Path = Base / (Prefix + std::to_string(getpid()));
		std::filesystem::remove_all(Path, Error);
		std::filesystem::create_directory(Path, Error);
		if (Error)
			Fail("cannot make the scratch folder " + Path.string());
		return Path.string();
	}();
	static bool Registered = false;
	if (!Registered)
	{
		Registered = true;
		std::atexit([] {
			std::error_code Error;
			std::filesystem::remove_all(ScratchFolder(), Error);
		});
	}
	return Folder;
}

void WriteFile(const std::string& Path, const uint8_t* Data, size_t Size)
{
	std::ofstream File(Path, std::ios::binary | std::ios::trunc);
	File.write(reinterpret_cast<const char*>(Data), (std::streamsize)Size);
	if (!File)
		Fail("cannot write the scratch file " + Path);
}

} // namespace Fuzz

// Every exit of the framework goes through the platform layer's
// PlatExitProcess; the link step sends its calls here (--wrap), so that an
// exit stops the run as a failure instead of ending it quietly.
extern "C" [[noreturn]] void __wrap__Z15PlatExitProcessi(int32_t Code)
{
	Fuzz::Fail("the framework ended the process with exit code " + std::to_string(Code));
}
