// The test-only switch over the platform layer's file calls: while an
// FPlatFaults lives, the calls go through it (GPlatFileCalls), are counted
// by kind, and the chosen ones fail with a chosen Win32 error, as a full
// disk, a vanished file or a locked name would make them fail.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform.h"

// The kinds of call a fault is aimed at.
enum EPlatCallKind
{
	PCK_Create,     // OpenWrite
	PCK_Write,      // Write
	PCK_Flush,      // FlushFile
	PCK_Close,      // Close: the file is closed all the same, then the failure reported
	PCK_Rename,     // MoveFile and ReplaceFile
	PCK_Delete,     // DeleteFile
	PCK_List,       // FindFirst
	PCK_MakeFolder, // CreateDirectory
	PCK_Read,       // Read
	PCK_Open,       // OpenRead
	PCK_Count,
};

// "create", "write", ...
const char* PlatCallKindName(EPlatCallKind Kind);

// The Nth call of Kind (counting from 1 once the switch is in place) fails
// with Error.
struct FPlatFault
{
	EPlatCallKind Kind;
	int Nth;
	uint32_t Error;
};

// "write 2 (112)".
std::string DescribeFault(const FPlatFault& Fault);

typedef std::array<int, PCK_Count> FPlatCallCounts;

// Puts the counting and failing calls into GPlatFileCalls and the table it
// found back when it goes. One at a time.
class FPlatFaults
{
public:
	explicit FPlatFaults(std::vector<FPlatFault> InFaults = {});
	~FPlatFaults();
	FPlatFaults(const FPlatFaults&) = delete;
	FPlatFaults& operator=(const FPlatFaults&) = delete;

	// The calls of Kind made so far, the failed ones included.
	int Count(EPlatCallKind Kind) const { return Counts[Kind]; }
	const FPlatCallCounts& AllCounts() const { return Counts; }
	// Every call's kind, in the order made.
	const std::vector<EPlatCallKind>& Sequence() const { return Calls; }
	// Whether the calls that Fault aims at have been made (a fault beyond the
	// last call tests nothing).
	bool Fired(const FPlatFault& Fault) const { return Counts[Fault.Kind] >= Fault.Nth; }

	// For the calls in the table: counts one call of Kind; true, with the
	// last error set, when it is to fail. Saved is the table found.
	bool Hit(EPlatCallKind Kind);
	const FPlatFileCalls& Saved() const { return Found; }

private:
	std::vector<FPlatFault> Faults;
	FPlatCallCounts Counts{};
	std::vector<EPlatCallKind> Calls;
	FPlatFileCalls Found;
};

// Each call of Kind that a run counted in Counts, as a fault with Error;
// the calls that Setup fails already are left out.
std::vector<FPlatFault> EachCallOf(EPlatCallKind Kind, const FPlatCallCounts& Counts, uint32_t Error, const std::vector<FPlatFault>& Setup = {});
// The calls of each kind that a run made before Step, from its Sequence:
// which part of the run a step belongs to (the copy whose folder it made).
FPlatCallCounts CountsBefore(const std::vector<EPlatCallKind>& Sequence, const FPlatFault& Step);

// The calls that a run counted in Counts and that neither Setup nor any
// fault in Tried failed, described ("write 3"): the steps a table of cases
// leaves out.
std::vector<std::string> UntriedCalls(const FPlatCallCounts& Counts, const std::vector<FPlatFault>& Setup, const std::vector<FPlatFault>& Tried);
