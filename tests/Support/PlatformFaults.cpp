#include "PlatformFaults.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace
{
	FPlatFaults* GActive = nullptr;

	const FPlatFileCalls& Next() { return GActive->Saved(); }

	FPlatFile OpenRead(const char16_t* Path)
	{
		return GActive->Hit(PCK_Open) ? nullptr : Next().OpenRead(Path);
	}

	FPlatFile OpenWrite(const char16_t* Path, EPlatCreate Mode, int AllowRead)
	{
		return GActive->Hit(PCK_Create) ? nullptr : Next().OpenWrite(Path, Mode, AllowRead);
	}

	int Read(FPlatFile File, void* Data, int32_t Count, int32_t* Done)
	{
		if (!GActive->Hit(PCK_Read))
			return Next().Read(File, Data, Count, Done);
		if (Done)
			*Done = 0;
		return 0;
	}

	int Write(FPlatFile File, const void* Data, int32_t Count, int32_t* Done)
	{
		if (!GActive->Hit(PCK_Write))
			return Next().Write(File, Data, Count, Done);
		if (Done)
			*Done = 0;
		return 0;
	}

	int FlushFile(FPlatFile File)
	{
		return GActive->Hit(PCK_Flush) ? 0 : Next().FlushFile(File);
	}

	// A close that fails has still closed the file, as the systems do: no
	// descriptor is left behind by a test.
	int Close(FPlatFile File)
	{
		const int Closed = Next().Close(File);
		return GActive->Hit(PCK_Close) ? 0 : Closed;
	}

	int DeleteFile(const char16_t* Path)
	{
		return GActive->Hit(PCK_Delete) ? 0 : Next().DeleteFile(Path);
	}

	int MoveFile(const char16_t* Src, const char16_t* Dest)
	{
		return GActive->Hit(PCK_Rename) ? 0 : Next().MoveFile(Src, Dest);
	}

	int ReplaceFile(const char16_t* Src, const char16_t* Dest)
	{
		return GActive->Hit(PCK_Rename) ? 0 : Next().ReplaceFile(Src, Dest);
	}

	int CreateDirectory(const char16_t* Path)
	{
		return GActive->Hit(PCK_MakeFolder) ? 0 : Next().CreateDirectory(Path);
	}

	FPlatFind FindFirst(const char16_t* Pattern, FPlatFindData* Data)
	{
		return GActive->Hit(PCK_List) ? nullptr : Next().FindFirst(Pattern, Data);
	}
}

const char* PlatCallKindName(EPlatCallKind Kind)
{
	static const char* const Names[PCK_Count] = { "create", "write", "flush", "close", "rename", "delete", "list", "make folder", "read", "open" };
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
	GActive = this;
	GPlatFileCalls.OpenRead = OpenRead;
	GPlatFileCalls.OpenWrite = OpenWrite;
	GPlatFileCalls.Read = Read;
	GPlatFileCalls.Write = Write;
	GPlatFileCalls.FlushFile = FlushFile;
	GPlatFileCalls.Close = Close;
	GPlatFileCalls.DeleteFile = DeleteFile;
	GPlatFileCalls.MoveFile = MoveFile;
	GPlatFileCalls.ReplaceFile = ReplaceFile;
	GPlatFileCalls.CreateDirectory = CreateDirectory;
	GPlatFileCalls.FindFirst = FindFirst;
}

FPlatFaults::~FPlatFaults()
{
	GPlatFileCalls = Found;
	GActive = nullptr;
}

bool FPlatFaults::Hit(EPlatCallKind Kind)
{
	const int Nth = ++Counts[Kind];
	Calls.push_back(Kind);
	for (const FPlatFault& Fault : Faults)
	{
		if (Fault.Kind == Kind && Fault.Nth == Nth)
		{
			PlatSetLastError(Fault.Error);
			return true;
		}
	}
	return false;
}

namespace
{
	bool Fails(const std::vector<FPlatFault>& Faults, EPlatCallKind Kind, int Nth)
	{
		for (const FPlatFault& Fault : Faults)
			if (Fault.Kind == Kind && Fault.Nth == Nth)
				return true;
		return false;
	}
}

std::vector<FPlatFault> EachCallOf(EPlatCallKind Kind, const FPlatCallCounts& Counts, uint32_t Error, const std::vector<FPlatFault>& Setup)
{
	std::vector<FPlatFault> Result;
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
