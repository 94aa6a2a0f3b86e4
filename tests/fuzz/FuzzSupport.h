// What every fuzz target shares: the framework started once, the rules for
// what an input may do, and the scratch files inputs are read from.
//
// An input may make the code under test throw a message text (a const
// TCHAR*): that is what the tool logs for a bad file and goes on. Anything
// else stops the run at once, so that libFuzzer keeps the input: any other
// thrown value, a fatal error of the framework, an exit of the process, a
// failed check of the target itself, and whatever the sanitizers find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Core.h"
#include "TestText.h"

namespace Fuzz
{

// Starts the framework once: allocator, file manager, CRC table, name
// table, the names the analysis makes on first use, and a fatal-error
// device that stops the run. GLog has no devices, so logging costs little.
void Start();

// Ends the run: the input made the code do what it must never do.
[[noreturn]] void Fail(const std::string& Why);

// Runs Body. Returns the message text it threw, or null when it threw
// none; any other thrown value fails the run.
template <typename F>
const TCHAR* Guarded(F&& Body)
{
	try
	{
		Body();
	}
	catch (const TCHAR* Message)
	{
		if (!Message)
			Fail("a null message was thrown");
		return Message;
	}
	catch (...)
	{
		Fail("a thrown value that is not a message text");
	}
	return nullptr;
}

// Lives while one input runs. Its end forgets the names the input added:
// when there are any, the name table is made afresh as Start left it, so
// that inputs do not pile up names and each one meets the same table.
class FInput
{
public:
	FInput() {}
	~FInput();
	FInput(const FInput&) = delete;
	FInput& operator=(const FInput&) = delete;
};

// This process's folder for the files that inputs are read from (under
// /dev/shm when there is one, named after the process), created on first
// use and removed at exit.
const std::string& ScratchFolder();
void WriteFile(const std::string& Path, const uint8_t* Data, size_t Size);

} // namespace Fuzz
