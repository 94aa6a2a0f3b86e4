// Helpers shared by the POSIX back end of the platform layer.
//
// The back end never allocates through operator new: in the tool the
// global new goes to the framework allocator, which is not in place yet
// when the first platform calls run (command line, control handler,
// current folder). Buffers come from malloc or the stack.
#pragma once

#include "Platform.h"
#include "SharedPlatform.h"

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Errors (PosixErrors.cpp).

// Win32 numbers that only the back end produces.
enum : uint32_t
{
	POSIX_ERROR_INVALID_FUNCTION = 1,
	POSIX_ERROR_TOO_MANY_OPEN_FILES = 4,
	POSIX_ERROR_NOT_SUPPORTED = 50,
	POSIX_ERROR_DIRECTORY = 267, // a file where a folder is expected
	POSIX_ERROR_IO_DEVICE = 1117,
};

// The Win32 number for an errno value. Path, when given, tells a missing
// file (2: its folder exists) from a missing folder on the way (3).
uint32_t PosixErrorFromErrno(int Err, const char* Path);
// Sets the last error from Err and Path; returns 0 for the caller's failure.
int PosixFailErrno(int Err, const char* Path);
// Sets the last error to Code; returns 0 for the caller's failure.
int PosixFail(uint32_t Code);

// ---------------------------------------------------------------------------
// Text (PosixText.cpp).

// The UTF-8 conversions are shared (SharedPlatform.h).

// A 16-bit path in the system's form: UTF-8, '\' turned into '/'.
class FPosixPath
{
public:
	explicit FPosixPath(const char16_t* Path);
	FPosixPath(const char16_t* Path, size_t Length);
	~FPosixPath();
	FPosixPath(const FPosixPath&) = delete;
	FPosixPath& operator=(const FPosixPath&) = delete;

	// False for a null or empty path, one with a lone surrogate (error
	// 123) and when memory ran out; the last error is set then.
	bool Ok() const { return Text != nullptr; }
	const char* Get() const { return Text; }

private:
	void Convert(const char16_t* Path, size_t Length);

	char Inline[512];
	char* Text = nullptr;
};

// ---------------------------------------------------------------------------
// Files (PosixFiles.cpp).

int PosixFileDescriptor(FPlatFile File); // -1 for null
FPlatFile PosixFileHandle(int Descriptor);
// The attributes of Name in the folder Folder (AT_FDCWD: the current
// one) itself, as Windows gives them: a link is a reparse point, with the
// folder bit when it leads to a folder. PLAT_ATTR_INVALID (and errno) when
// Name is not there.
uint32_t PosixAttributesAt(int Folder, const char* Name);
// Copies everything from In (at its current offset) to Out. Returns 0 on
// success, else the errno value.
int PosixCopyContent(int In, int Out);

// ---------------------------------------------------------------------------
// System (PosixSystem.cpp).

// The number after Key in a small text file such as /proc/meminfo.
bool PosixReadProcNumber(const char* File, const char* Key, uint64_t* Value);
