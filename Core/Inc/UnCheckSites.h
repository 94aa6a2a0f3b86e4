// The source names and lines that failed checks state in their message,
// "Assertion failed: %s [%s line=%i]". These texts are required output:
// they are part of the messages the system prints and stay exactly as they
// are, whichever file the check lives in and whatever line it is on.
#pragma once

#include "CoreTypes.h"

struct FCheckSite
{
	const ANSICHAR* Source;
	INT Line;
};

// The fatal-error device returned, which it never does.
constexpr FCheckSite CHECK_ErrorDeviceReturned = { "Core/Core", 16 };
// A name made from a null text.
constexpr FCheckSite CHECK_NameText = { "Core/UnName", 65 };
// The name table started twice, or shut down before it started.
constexpr FCheckSite CHECK_NameTableStart = { "Core/UnName", 127 };
constexpr FCheckSite CHECK_NameTableShutdown = { "Core/UnName", 157 };
// The allocator got no memory (Malloc and Realloc share the site).
constexpr FCheckSite CHECK_MallocResult = { "Core/Inc/FMallocAnsi", 32 };
// The heap check, one site per result.
constexpr FCheckSite CHECK_HeapBadBegin = { "Core/Inc/FMallocAnsi", 98 };
constexpr FCheckSite CHECK_HeapBadNode = { "Core/Inc/FMallocAnsi", 99 };
constexpr FCheckSite CHECK_HeapBadPtr = { "Core/Inc/FMallocAnsi", 100 };
constexpr FCheckSite CHECK_HeapEmpty = { "Core/Inc/FMallocAnsi", 101 };
constexpr FCheckSite CHECK_HeapOk = { "Core/Inc/FMallocAnsi", 102 };
// Folder operations of the generic file manager without the Tree flag.
constexpr FCheckSite CHECK_MakeDirectoryTree = { "Core/Inc/FFileManagerGeneric", 110 };
constexpr FCheckSite CHECK_DeleteDirectoryTree = { "Core/Inc/FFileManagerGeneric", 132 };
// A file reader seeking before the start or past the end.
constexpr FCheckSite CHECK_SeekNotNegative = { "Core/Inc/FFileManagerWindows", 51 };
constexpr FCheckSite CHECK_SeekWithinFile = { "Core/Inc/FFileManagerWindows", 52 };
// A slow task ended that was never begun.
constexpr FCheckSite CHECK_SlowTaskEnd = { "Core/Inc/FFeedbackContextAnsi", 117 };
// A label table in compiled script that is not 4-aligned.
constexpr FCheckSite CHECK_ScriptLabelTable = { "ScriptSerializer", 248 };
// The page size the system reports is a power of two.
constexpr FCheckSite CHECK_PageSize = { "Core/UnVcWin32", 671 };
