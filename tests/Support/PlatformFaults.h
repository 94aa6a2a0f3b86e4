// The test-only switch over the platform layer's calls: while an
// FPlatFaults lives, every call of PlatformCalls.inc goes through it
// (GPlatFileCalls), is counted by kind, and the chosen ones fail with a
// chosen Win32 error and the system's error that goes with it, as a full
// disk, a vanished file or a locked name would make them fail.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform.h"

// The kinds of call a fault is aimed at: one per call of the table,
// PCK_OpenRead, PCK_Write, PCK_FindFirst, ...
enum EPlatCallKind
{
#define PLAT_CALL(Return, Name, Parameters, Arguments, Failed, Form) PCK_##Name,
#include "PlatformCalls.inc"
	PCK_Count,
};

// "OpenRead", "Write", ...
const char* PlatCallKindName(EPlatCallKind Kind);

// The back end's own calls, which GPlatFileCalls holds unless a test has
// put others in: for a test's own call that passes on to the real one.
const FPlatFileCalls& PlatRealFileCalls();

// The Nth call of Kind (counting from 1 once the switch is in place) fails
// with Error, and with System as the system's own error (0: the one that
// goes with Error, PlatSystemErrorFor).
struct FPlatFault
{
	EPlatCallKind Kind;
	int Nth;
	uint32_t Error;
	int32_t System = 0;
};

// "Write 2 (112)".
std::string DescribeFault(const FPlatFault& Fault);

typedef std::array<int, PCK_Count> FPlatCallCounts;

// One call as the switch saw it: its kind, its number among the calls of
// that kind, and what it was made on (the path, for a handle the path it
// was opened with, for the console the text; "" when none).
struct FPlatStep
{
	EPlatCallKind Kind;
	int Nth;
	std::string Subject;
};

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
	// Every call, in the order made.
	const std::vector<FPlatStep>& Steps() const { return StepList; }
	// Whether the calls that Fault aims at have been made (a fault beyond the
	// last call tests nothing).
	bool Fired(const FPlatFault& Fault) const { return Counts[Fault.Kind] >= Fault.Nth; }
	// The step that Fault failed; null when it did not fire.
	const FPlatStep* StepOf(const FPlatFault& Fault) const;

	// For the calls in the table: counts one call of Kind made on Subject;
	// true, with the last error set, when it is to fail.
	bool Hit(EPlatCallKind Kind, std::string Subject);
	const FPlatFileCalls& Saved() const { return Found; }
	// What a handle that the switch saw opened was opened on.
	void RememberHandle(const void* Handle, const std::string& Subject);
	void ForgetHandle(const void* Handle);
	std::string HandleSubject(const void* Handle) const;

private:
	std::vector<FPlatFault> Faults;
	FPlatCallCounts Counts{};
	std::vector<EPlatCallKind> Calls;
	std::vector<FPlatStep> StepList;
	std::vector<std::pair<const void*, std::string>> Handles;
	FPlatFileCalls Found;
};

// Each call of Kind that a run counted in Counts, as a fault with Error;
// the calls that Setup fails already are left out.
std::vector<FPlatFault> EachCallOf(EPlatCallKind Kind, const FPlatCallCounts& Counts, uint32_t Error, const std::vector<FPlatFault>& Setup = {});
// The calls of each kind that a run made before Step, from its Sequence:
// which part of the run a step belongs to (the copy whose folder it made).
FPlatCallCounts CountsBefore(const std::vector<EPlatCallKind>& Sequence, const FPlatFault& Step);

// The calls that a run counted in Counts and that neither Setup nor any
// fault in Tried failed, described ("Write 3"): the steps a table of cases
// leaves out.
std::vector<std::string> UntriedCalls(const FPlatCallCounts& Counts, const std::vector<FPlatFault>& Setup, const std::vector<FPlatFault>& Tried);
// Counts with only the kinds that some fault of Tried aims at.
FPlatCallCounts OnlyKindsOf(const FPlatCallCounts& Counts, const std::vector<FPlatFault>& Tried);

// Fails each call of a run in turn: for every kind of call, the Nth call
// with N = 1, 2, ... until a run no longer reaches an Nth call. Run runs
// the scenario once with the switch in place over Fault and returns
// whether the fault fired; ErrorFor picks the error for a kind. Returns the
// number of runs. A run that fails the test's own expectations should
// report them itself (SCOPED_TRACE with DescribeFault).
//
// Clean, the steps of a run without a fault, lets a loop pass calls over:
// with Include, the steps it does not include (the steps that another loop
// fails already); where a call is slow (the Windows back end under Wine
// looks at a path in a millisecond), with MaxPerSubject above 0, the calls
// of a kind in a folder (the subject's) that MaxPerSubject earlier runs
// failed already: the same step on the next file of the folder, or on the
// same one again. The calls past the clean run's are all made to fail.
int FailEachCall(const std::function<bool(const FPlatFault& Fault)>& Run, const std::function<uint32_t(EPlatCallKind Kind)>& ErrorFor,
	const std::vector<FPlatStep>& Clean = {}, int MaxPerSubject = 0, const std::function<bool(const FPlatStep& Step)>& Include = nullptr);

// The MaxPerSubject of the fault loops on this system: every call on POSIX;
// on Windows, which the tests run under Wine, one per kind and folder.
int FaultLoopMaxPerSubject();

// The error a fault loop fails a kind with when the test has no reason to
// pick another: one no fallback uses (1117, an I/O device error; for the
// calls that write, 112, the disk full), so that the message that names it
// shows the failure came through.
uint32_t PlainFaultError(EPlatCallKind Kind);

// Code as a line gives a Win32 number: "(3)", followed by the system's own
// text where the system's errors are not Win32 numbers ("(3: No such file
// or directory)" on POSIX).
std::string ErrorNumberText(uint32_t Code);
