/*
 * Wraps each call of the platform table so that a test can count it, record what it was made on
 * and make chosen calls fail. Including PlatformCalls.inc under different meanings of PLAT_CALL
 * generates the wrappers, the tables and the names in one order, so an EPlatCallKind fits them
 * all. A wrapper reports to the live switch through Hit, then either returns the failure value or
 * passes on to the table the switch found. The functions after the class turn the counts and steps
 * of one run into the faults of further runs.
 */
#include "PlatformFaults.h"

#include "FArchive.h"
#include "SharedPlatform.h"
#include "TestText.h"

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <tuple>
#include <type_traits>
#include <utility>

namespace
{
	// Set only while an FPlatFaults lives. The wrappers use it without a null check, so they must
	// be reached only while the switch is in place.
	FPlatFaults* GActive = nullptr;

	const FPlatFileCalls& Next() { return GActive->Saved(); }

	// Gives one '?' per UTF-16 unit outside ASCII, so a surrogate pair becomes two. A null text
	// gives an empty string.
	std::string Ascii(const char16_t* Text)
	{
		std::string Result;
		for (; Text && *Text; Text++)
			Result += *Text < 0x80 ? static_cast<char>(*Text) : '?';
		return Result;
	}

	// What a call is made on, from its first argument: a path or a text,
	// or a handle the switch saw opened; for a name in an open folder (a
	// handle, then a text), the folder's subject and the name.
	std::string SubjectOf() { return ""; }
	template <class TFirst, class... TRest>
	std::string SubjectOf(TFirst First, TRest... Rest)
	{
		if constexpr (std::is_same_v<TFirst, const char16_t*>)
			return Ascii(First);
		else if constexpr (std::is_same_v<TFirst, void*>)
		{
			// The two conditions are nested, not joined with &&, because tuple_element_t<0> of an
			// empty tuple does not compile.
			if constexpr (sizeof...(TRest) > 0)
				if constexpr (std::is_same_v<std::tuple_element_t<0, std::tuple<TRest...>>, const char16_t*>)
				{
					const char16_t* Name = std::get<0>(std::make_tuple(Rest...));
					if (!Name)
						return GActive->HandleSubject(First);
					// A handle opened on "Cache" and the name "a.tmp" give "Cache/a.tmp"; with a
					// null folder handle the name stands alone.
					return First ? GActive->HandleSubject(First) + "/" + Ascii(Name) : Ascii(Name);
				}
			return GActive->HandleSubject(First);
		}
		else
			return "";
	}

	// A failed call leaves nothing in its count outputs (Read's and
	// Write's *Done).
	void ClearOutput(int32_t* Count)
	{
		if (Count)
			*Count = 0;
	}
	// An int32_t* prefers the plain overload above; an argument of another type lands here and is
	// left untouched.
	template <class T>
	void ClearOutput(T) {}
	template <class... T>
	void ClearOutputs(T... Arguments) { (ClearOutput(Arguments), ...); }

	// A handle that a call opened is known by its subject from then on, and
	// forgotten when it is closed.
	template <class TResult>
	void Follow(TResult Result, const std::string& Subject)
	{
		if constexpr (std::is_same_v<TResult, void*>)
			if (Result)
				GActive->RememberHandle(Result, Subject);
	}
	void ForgetFirst() {}
	template <class TFirst, class... TRest>
	void ForgetFirst(TFirst First, TRest...)
	{
		if constexpr (std::is_same_v<TFirst, void*>)
			GActive->ForgetHandle(First);
	}

// In the PLAT_FAILS_AFTER form the real call is made even when it is to fail, and Hit comes after
// it so that the real call cannot overwrite the error Hit sets. The subject is taken first, since
// ForgetFirst drops the handle's entry. In the other form Hit comes first, and a failing call
// never reaches the real one.
#define PLAT_CALL(Return, Name, Parameters, Arguments, Failed, Form)         \
	Return Fault##Name Parameters                                            \
	{                                                                        \
		const std::string Subject = SubjectOf Arguments;                     \
		if (Form == PLAT_FAILS_AFTER)                                        \
		{                                                                    \
			const Return Result = Next().Name Arguments;                     \
			const bool Fails = GActive->Hit(PCK_##Name, Subject);            \
			ForgetFirst Arguments;                                           \
			return Fails ? static_cast<Return>(Failed) : Result;             \
		}                                                                    \
		if (GActive->Hit(PCK_##Name, Subject))                               \
		{                                                                    \
			ClearOutputs Arguments;                                          \
			return static_cast<Return>(Failed);                              \
		}                                                                    \
		const Return Result = Next().Name Arguments;                         \
		Follow(Result, Subject);                                             \
		return Result;                                                       \
	}
#include "PlatformCalls.inc"

	// Filled by position, so FPlatFileCalls must declare its members in the order of
	// PlatformCalls.inc.
	const FPlatFileCalls GFaultCalls = {
#define PLAT_CALL(Return, Name, Parameters, Arguments, Failed, Form) Fault##Name,
#include "PlatformCalls.inc"
	};

	bool Fails(const std::vector<FPlatFault>& Faults, EPlatCallKind Kind, int Nth)
	{
		for (const FPlatFault& Fault : Faults)
			if (Fault.Kind == Kind && Fault.Nth == Nth)
				return true;
		return false;
	}
}

const FPlatFileCalls& PlatRealFileCalls()
{
	static const FPlatFileCalls Real = {
#define PLAT_CALL(Return, Name, Parameters, Arguments, Failed, Form) PlatReal##Name,
#include "PlatformCalls.inc"
	};
	return Real;
}

const char* PlatCallKindName(EPlatCallKind Kind)
{
	static const char* const Names[PCK_Count] = {
#define PLAT_CALL(Return, Name, Parameters, Arguments, Failed, Form) #Name,
#include "PlatformCalls.inc"
	};
	return Kind >= 0 && Kind < PCK_Count ? Names[Kind] : "?";
}

std::string DescribeFault(const FPlatFault& Fault)
{
	return std::string(PlatCallKindName(Fault.Kind)) + " " + std::to_string(Fault.Nth) + " (" + std::to_string(Fault.Error) + ")";
}

FPlatFaults::FPlatFaults(std::vector<FPlatFault> InFaults)
	: Faults(std::move(InFaults))
	, Found(GPlatFileCalls)
{
	// The calls look the switch up through one pointer: a second one would
	// count and fail the calls of the first.
	if (GActive)
	{
		std::fprintf(stderr, "FPlatFaults: one switch at a time\n");
		std::abort();
	}
	// Found already holds a copy of the old table. The pointer is set before the wrappers go in,
	// and the destructor undoes both in reverse, so GPlatFileCalls does not lead to a wrapper
	// while GActive is null.
	GActive = this;
	GPlatFileCalls = GFaultCalls;
}

FPlatFaults::~FPlatFaults()
{
	GPlatFileCalls = Found;
	GActive = nullptr;
}

// The pointer goes into StepList, which grows with each counted call, so use it before the next
// platform call is made.
const FPlatStep* FPlatFaults::StepOf(const FPlatFault& Fault) const
{
	for (const FPlatStep& Step : StepList)
		if (Step.Kind == Fault.Kind && Step.Nth == Fault.Nth)
			return &Step;
	return nullptr;
}

bool FPlatFaults::Hit(EPlatCallKind Kind, std::string Subject)
{
	// Counting up before use makes the first call number 1. The call is recorded before the faults
	// are looked at, so failed calls appear in the counts and steps too.
	const int Nth = ++Counts[Kind];
	Calls.push_back(Kind);
	StepList.push_back({ Kind, Nth, std::move(Subject) });
	for (const FPlatFault& Fault : Faults)
	{
		if (Fault.Kind == Kind && Fault.Nth == Nth)
		{
			PlatSetLastErrorPair({ Fault.Error, Fault.System ? Fault.System : PlatSystemErrorFor(Fault.Error) });
			return true;
		}
	}
	return false;
}

void FPlatFaults::RememberHandle(const void* Handle, const std::string& Subject)
{
	// A system may give out a closed handle's value again. Dropping an old entry first keeps one
	// entry per handle, which HandleSubject needs because it returns the first match.
	ForgetHandle(Handle);
	Handles.emplace_back(Handle, Subject);
}

void FPlatFaults::ForgetHandle(const void* Handle)
{
	for (size_t i = 0; i < Handles.size(); i++)
		if (Handles[i].first == Handle)
		{
			Handles.erase(Handles.begin() + i);
			return;
		}
}

std::string FPlatFaults::HandleSubject(const void* Handle) const
{
	for (const auto& Entry : Handles)
		if (Entry.first == Handle)
			return Entry.second;
	return "";
}

std::vector<FPlatFault> EachCallOf(EPlatCallKind Kind, const FPlatCallCounts& Counts, uint32_t Error, const std::vector<FPlatFault>& Setup)
{
	std::vector<FPlatFault> Result;
	// With three Write calls counted and Write 2 failed by Setup, the result is Write 1 and Write
	// 3.
	for (int Nth = 1; Nth <= Counts[Kind]; Nth++)
		if (!Fails(Setup, Kind, Nth))
			Result.push_back({ Kind, Nth, Error });
	return Result;
}

FPlatCallCounts CountsBefore(const std::vector<EPlatCallKind>& Sequence, const FPlatFault& Step)
{
	FPlatCallCounts Before{};
	for (const EPlatCallKind Kind : Sequence)
	{
		// For Write 2 in the sequence OpenWrite, Write, Write, Close, this stops at the second
		// Write with one OpenWrite and one Write counted. A step that the sequence does not reach
		// gives the counts of the whole sequence.
		if (Kind == Step.Kind && Before[Kind] + 1 == Step.Nth)
			break;
		Before[Kind]++;
	}
	return Before;
}

std::vector<std::string> UntriedCalls(const FPlatCallCounts& Counts, const std::vector<FPlatFault>& Setup, const std::vector<FPlatFault>& Tried)
{
	std::vector<std::string> Left;
	for (int Kind = 0; Kind < PCK_Count; Kind++)
		for (const FPlatFault& Step : EachCallOf((EPlatCallKind)Kind, Counts, 0, Setup))
			if (!Fails(Tried, Step.Kind, Step.Nth))
				Left.push_back(std::string(PlatCallKindName(Step.Kind)) + " " + std::to_string(Step.Nth));
	return Left;
}

// Kinds that Tried does not aim at stay 0, so UntriedCalls on the result lists nothing for them.
// Several faults of one kind do no harm, as the count is assigned, not added.
FPlatCallCounts OnlyKindsOf(const FPlatCallCounts& Counts, const std::vector<FPlatFault>& Tried)
{
	FPlatCallCounts Kept{};
	for (const FPlatFault& Fault : Tried)
		Kept[Fault.Kind] = Counts[Fault.Kind];
	return Kept;
}

namespace
{
	// The folder of a subject, its ".." steps taken: the folder a call
	// looks into.
	std::string FolderOf(const std::string& Subject)
	{
		// Works on the text alone, without looking at the disk: "Game/System/../Maps/a" gives
		// "Game/Maps", and a bare name gives "".
		return std::filesystem::path(Subject).lexically_normal().parent_path().generic_string();
	}
}

int FailEachCall(const std::function<bool(const FPlatFault& Fault)>& Run, const std::function<uint32_t(EPlatCallKind Kind)>& ErrorFor,
	const std::vector<FPlatStep>& Clean, int MaxPerSubject, const std::function<bool(const FPlatStep& Step)>& Include)
{
	int Runs = 0;
	for (int Kind = 0; Kind < PCK_Count; Kind++)
	{
		std::vector<std::pair<std::string, int>> Tried;
		// Only a run whose fault did not fire ends this loop; a step passed over just moves on to
		// the next number. Without skipping, a kind with two calls takes three runs, the last of
		// which finds no third call. Numbers beyond Clean have no step and so are always run,
		// which keeps the loop from skipping forever.
		for (int Nth = 1;; Nth++)
		{
			const FPlatStep* Step = nullptr;
			for (const FPlatStep& Each : Clean)
				if (Each.Kind == Kind && Each.Nth == Nth)
					Step = &Each;
			if (Step && Include && !Include(*Step))
				continue;
			if (Step && MaxPerSubject > 0)
			{
				const std::string Where = FolderOf(Step->Subject);
				auto Found = Tried.begin();
				while (Found != Tried.end() && Found->first != Where)
					++Found;
				if (Found == Tried.end())
					Found = Tried.insert(Tried.end(), { Where, 0 });
				// With a limit of 1, the first step in a folder brings the count to 1 and runs;
				// the second brings it to 2 and is passed over. Steps that Include turned down
				// never get here, so they use up none of the limit.
				if (++Found->second > MaxPerSubject)
					continue;
			}
			Runs++;
			if (!Run({ static_cast<EPlatCallKind>(Kind), Nth, ErrorFor(static_cast<EPlatCallKind>(Kind)) }))
				break;
		}
	}
	return Runs;
}

int FaultLoopMaxPerSubject()
{
#ifdef _WIN32
	return 1;
#else
	return 0;
#endif
}

uint32_t PlainFaultError(EPlatCallKind Kind)
{
	switch (Kind)
	{
	case PCK_OpenWrite:
	case PCK_Write:
	case PCK_FlushFile:
	case PCK_Close:
	case PCK_CopyFile:
	case PCK_CreateDirectory:
		return PLAT_ERROR_DISK_FULL;
	default:
		return 1117;
	}
}

std::string ErrorNumberText(uint32_t Code)
{
	const std::string Number = std::to_string(Code);
	return PlatNumbersWithSystemText() ? "(" + Number + ": " + Narrow(appSystemErrorText(Code)) + ")" : "(" + Number + ")";
}
