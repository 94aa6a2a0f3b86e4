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

struct stat;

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

// A file or folder as the *at calls name it: a path from the current
// folder, or one plain name (PlatIsPlainName) in an open folder.
class FPosixAt
{
public:
	explicit FPosixAt(const char16_t* Path);
	FPosixAt(FPlatFolder InFolder, const char16_t* Name, bool AllowParent = false);
	FPosixAt(const FPosixAt&) = delete;
	FPosixAt& operator=(const FPosixAt&) = delete;

	// False for a folder that is no open one, a name that is no plain name,
	// and when memory ran out; the last error is set then.
	bool Ok() const { return Valid && Native.Ok(); }
	int Folder() const { return FolderFd; }
	const char* Name() const { return Native.Get(); }
	// Sets the last error from Err, which an *at call on this name gave;
	// returns 0 for the caller's failure.
	int Fail(int Err) const;

private:
	int FolderFd;
	bool Valid;
	FPosixPath Native;
};

// ---------------------------------------------------------------------------
// Files (PosixFiles.cpp).

int PosixFileDescriptor(FPlatFile File); // -1 for null
FPlatFile PosixFileHandle(int Descriptor);
// An open folder is its descriptor plus one as well (PosixFolders.cpp).
int PosixFolderDescriptor(FPlatFolder Folder); // -1 for null
// An open file's setting up after open or openat: O_NONBLOCK (which keeps
// the open from hanging on a FIFO) taken away again.
void PosixEndNonBlocking(int Descriptor);
// The platform's view of what stat gave.
void PosixFillInfo(const struct stat& Info, FPlatFileInfo* Out);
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
