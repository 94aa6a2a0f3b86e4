// The operating-system services the framework uses, in Win32 terms.
// Everything here takes 16-bit (UTF-16) text and reports failures with
// Win32 error numbers through PlatGetLastError. Two back ends implement
// this header: Posix*.cpp and Win32*.cpp. No other file includes an OS
// header, and this header itself includes none.
#pragma once

#include <cstddef>
#include <cstdint>

// Selects the 16-bit forms of the Windows calls (set at start-up).
// Defined by the framework; the POSIX back end ignores it.
extern int32_t GUseWideApi;

// Win32 error numbers the framework relies on.
enum : uint32_t
{
	PLAT_ERROR_SUCCESS = 0,
	PLAT_ERROR_FILE_NOT_FOUND = 2,
	PLAT_ERROR_PATH_NOT_FOUND = 3,
	PLAT_ERROR_ACCESS_DENIED = 5,
	PLAT_ERROR_INVALID_HANDLE = 6,
	PLAT_ERROR_NOT_ENOUGH_MEMORY = 8,
	PLAT_ERROR_NOT_SAME_DEVICE = 17,
	PLAT_ERROR_NO_MORE_FILES = 18,
	PLAT_ERROR_WRITE_PROTECT = 19,
	PLAT_ERROR_SHARING_VIOLATION = 32,
	PLAT_ERROR_HANDLE_EOF = 38,
	PLAT_ERROR_FILE_EXISTS = 80,
	PLAT_ERROR_INVALID_PARAMETER = 87,
	PLAT_ERROR_DISK_FULL = 112,
	PLAT_ERROR_INVALID_NAME = 123,
	PLAT_ERROR_DIR_NOT_EMPTY = 145,
	PLAT_ERROR_ALREADY_EXISTS = 183,
	PLAT_ERROR_FILENAME_EXCED_RANGE = 206,
	PLAT_ERROR_FILE_TOO_LARGE = 223,
	PLAT_ERROR_OPERATION_ABORTED = 995,
};

typedef void* FPlatFile; // null: no file
typedef void* FPlatFind; // null: no search
typedef void* FPlatFolder; // null: no folder

// ---------------------------------------------------------------------------
// What the calls on files, folders and searches (PlatformCalls.inc, at the
// end) take and give.

enum EPlatCreate : uint32_t
{
	PLAT_CREATE_ALWAYS = 0, // create, replacing an existing file
	PLAT_CREATE_NEW = 1,    // create, failing with 80 when the file exists
	PLAT_OPEN_ALWAYS = 2,   // open, creating the file when missing
};

// What the system knows of a file or folder: its identity (two paths or
// handles name the same file exactly when Volume and FileId agree), its
// size, last-write and change times, its names, and its kind.
struct FPlatFileInfo
{
	uint64_t Volume;     // device (POSIX) or volume serial number (Windows)
	uint64_t FileId;     // inode (POSIX) or file index (Windows)
	int64_t Size;        // bytes; 0 for a folder
	int64_t WriteTime;   // last-write time in the system's units
	int64_t ChangeTime;  // last change of content or metadata (POSIX ctime); WriteTime where the system has none
	uint32_t Links;      // names the file has (hard links); 1 where the system cannot say
	uint32_t Attributes; // PLAT_ATTR_*; PLAT_ATTR_REPARSE_POINT for a link itself
	int Regular;         // 1 for a plain file: no folder, link, device, pipe or socket
};

enum : uint32_t
{
	PLAT_ATTR_READONLY = 0x01,
	PLAT_ATTR_DIRECTORY = 0x10,
	PLAT_ATTR_NORMAL = 0x80,
	PLAT_ATTR_REPARSE_POINT = 0x400, // a symbolic link or another reparse point
	PLAT_ATTR_INVALID = 0xFFFFFFFF,
};

// An entry of a search.
struct FPlatFindData
{
	char16_t Name[260]; // bare name, NUL-terminated
	uint32_t Attributes; // PLAT_ATTR_* of the entry itself, as PlatGetAttributes
	// 1 when the system's name has no exact 16-bit form (on POSIX, bytes
	// that are not UTF-8; on Windows, characters the ANSI code page lacks):
	// Name then only shows it for a message, odd bytes as "\xNN", and
	// names no file. Such an entry matches a pattern by that shown form.
	int Inexact;
};

// ---------------------------------------------------------------------------
// Errors. Each thread keeps the last failure twice: as its Win32 number,
// which the framework decides by, and as the system's own error (errno on
// POSIX; the same Win32 number on Windows), whose text a person reads.

struct FPlatError
{
	uint32_t Code;  // Win32 number
	int32_t System; // errno on POSIX, the Win32 number on Windows; 0 when none
};

uint32_t PlatGetLastError();
// Sets the Win32 number, and the system's error that goes with it
// (PlatSystemErrorFor).
void PlatSetLastError(uint32_t Code);
FPlatError PlatGetLastErrorPair();
void PlatSetLastErrorPair(FPlatError Error);
// The system's error that a Win32 number stands for (on POSIX: 5 EACCES,
// 19 EROFS, 112 ENOSPC, ...; on Windows the number itself); 0 when none.
int32_t PlatSystemErrorFor(uint32_t Code);
// The Win32 message for Code, cut at the first CR or LF, into Buffer
// (Size characters with the NUL). Empty when the system has none.
void PlatErrorText(uint32_t Code, char16_t* Buffer, uint32_t Size);
// The system's own text for Error, as a person on this system reads it:
// strerror on POSIX (the Win32 text when Error has no system error), the
// Win32 message on Windows.
void PlatSystemErrorText(FPlatError Error, char16_t* Buffer, uint32_t Size);

// ---------------------------------------------------------------------------
// 8-bit text through the ANSI code page (UTF-8 on POSIX). Both write at
// most Size units including the NUL and always terminate. Characters the
// code page lacks become its default character; on POSIX each byte that is
// not UTF-8 becomes the lone surrogate U+DC00 + byte instead, which no
// path call takes (error 123) where '?' would name another file.

void PlatAnsiToWide(const char* Text, char16_t* Buffer, uint32_t Size);
void PlatWideToAnsi(const char16_t* Text, char* Buffer, uint32_t Size);
// Bytes needed for the 8-bit form of Text, NUL included.
uint32_t PlatWideToAnsiSize(const char16_t* Text);
// Units needed for the 16-bit form of Text, NUL included.
uint32_t PlatAnsiToWideSize(const char* Text);

// ---------------------------------------------------------------------------
// UTF-8, the same on every system.

// What a lone surrogate (one half of a pair without the other) becomes.
// The console (PlatConsoleWrite) and the system's paths take '?', as they
// have always shown it; text that must be valid UTF-8, such as a file's
// (appToUtf8), takes U+FFFD.
enum EPlatLoneSurrogate : char32_t
{
	PLAT_LONE_SURROGATE_QUESTION_MARK = '?',
	PLAT_LONE_SURROGATE_REPLACEMENT = 0xFFFD,
};

// UTF-16 to UTF-8 into Buffer (Size bytes with the NUL; nothing when Size
// is 0). A lone surrogate becomes Lone; a character that does not fit ends
// the text. Returns the bytes written without the NUL.
size_t PlatWideToUtf8(const char16_t* Text, size_t Length, char* Buffer, size_t Size, EPlatLoneSurrogate Lone);
// Bytes of the UTF-8 form of Length units of Text, without the NUL.
size_t PlatWideUtf8Length(const char16_t* Text, size_t Length, EPlatLoneSurrogate Lone);

// ---------------------------------------------------------------------------
// What people read follows the system the programs run on: the separator
// that paths are put together with, and the form of the text files written
// for them (the log). Paths given to the calls above may use either
// separator on both systems.

// The separator of the paths the programs build: '\\' on Windows, '/' on POSIX.
char16_t PlatPathSeparator();
// The longest path, in characters without the NUL, that a folder given on
// the command line may have: the system's own limit on POSIX (PATH_MAX
// bytes with the NUL), 1023 on Windows.
uint32_t PlatMaxPathLength();

enum EPlatTextEncoding : uint32_t
{
	PLAT_TEXT_8BIT = 0, // one byte per character; above 255 the byte 0x7F
	PLAT_TEXT_UTF8 = 1,
};
// How text files for people are written: 8-bit with CR LF line ends on
// Windows, UTF-8 with LF on POSIX.
EPlatTextEncoding PlatTextFileEncoding();
const char16_t* PlatTextFileLineEnd();
// Whether a Win32 number or the program's own words for a failure, where a
// person reads them, are followed by the system's own text: 1 on POSIX,
// where the numbers are not the system's; 0 on Windows, where they are.
int PlatNumbersWithSystemText();

// ---------------------------------------------------------------------------
// Console and process.

enum EPlatStream : uint32_t
{
	PLAT_STANDARD_OUTPUT = 0,
	PLAT_STANDARD_ERROR = 1,
};

// Whether Stream is a terminal (on Windows a console) rather than a file,
// a pipe or nothing.
int PlatIsTerminal(EPlatStream Stream);
// Hands text to an attached debugger; nothing when there is none.
void PlatDebugOutput(const char16_t* Text);
int PlatIsDebuggerPresent();
void PlatDebugBreak();

// The process command line in its 8-bit form, program name first.
// On POSIX it is the arguments joined with single blanks.
const char* PlatCommandLine();
// POSIX back end: records argc/argv for PlatCommandLine. Windows ignores it.
void PlatSetArguments(int ArgCount, char** Args);
// Called first in main. On POSIX a standard stream that is closed (as with
// `>&-`) gets /dev/null, opened for reading only, in its place: no file the
// program opens later takes its number and receives console text, and a
// write to it still fails as on a closed stream. Windows keeps its handles.
void PlatReserveStandardStreams();
// The program's arguments one by one, program name first, in 16-bit text:
// on POSIX the recorded argv, on Windows the command line split by the
// system's own rules (quotes and backslashes). Null past the last one.
const char16_t* PlatArgument(int32_t Index);

// Console control events, as Windows numbers them.
enum : uint32_t
{
	PLAT_CTRL_C = 0,
	PLAT_CTRL_BREAK = 1,
	PLAT_CTRL_CLOSE = 2,
	PLAT_CTRL_LOGOFF = 5,
	PLAT_CTRL_SHUTDOWN = 6,
	PLAT_CTRL_NONE = 0xFFFFFFFF,
};
// Installs the console control handler. The back end only records the
// event: PlatTakeCtrlEvent hands it to the working thread, which calls
// PlatEndAfterCtrlEvent once it has dealt with an ending event.
void PlatInstallCtrlHandler();
// The oldest pending control event, or PLAT_CTRL_NONE. Safe to poll often.
uint32_t PlatTakeCtrlEvent();
// Whether an ending event (close, log-off, shut-down) waits in the queue,
// without taking it: a long step (a copy) stops early and cleans up before
// the event is dealt with.
int PlatIsEndingCtrlEventPending();
// Ends the process as the system would after an ending event
// (close, log-off, shut-down).
void PlatEndAfterCtrlEvent(uint32_t Event);

void PlatPostQuitMessage();
void PlatSleep(uint32_t Milliseconds);
[[noreturn]] void PlatExitProcess(int32_t Code);

// Installs Handler for calls of pure virtual functions; returns the one
// it replaces (null when none).
typedef void (*FPlatPureCallHandler)();
FPlatPureCallHandler PlatSetPureCallHandler(FPlatPureCallHandler Handler);

// ---------------------------------------------------------------------------
// System information.

int PlatIsWindowsXPOrLater(); // 1 on POSIX
// Computer and user names into Buffer (Size characters with the NUL);
// 0 when the system gives none.
int PlatComputerName(char16_t* Buffer, uint32_t Size);
int PlatUserName(char16_t* Buffer, uint32_t Size);
void PlatSystemInfo(uint32_t* PageSize, uint32_t* Processors);
// Totals in bytes: physical memory, page file (swap on POSIX), virtual space.
void PlatMemoryStatus(uint64_t* Phys, uint64_t* PageFile, uint64_t* Virtual);
// Local date "MM/DD/YY" and time "HH:MM:SS" (Size characters with the NUL).
void PlatDateText(char16_t* Buffer, uint32_t Size);
void PlatTimeText(char16_t* Buffer, uint32_t Size);

// ---------------------------------------------------------------------------
// Timer and processor.

uint32_t PlatTimeMilliseconds(); // wraps at 2^32
void PlatTimerBeginPeriod(uint32_t Milliseconds);
void PlatTimerEndPeriod(uint32_t Milliseconds);
uint64_t PlatReadCycles(); // time-stamp counter (a ns clock where there is none)
// Processor identification for Leaf into A..D. On a processor without the
// instruction the back end supplies equivalents (vendor text, SSE bit set).
void PlatCpuId(uint32_t Leaf, uint32_t* A, uint32_t* B, uint32_t* C, uint32_t* D);
float PlatReciprocalSqrtEstimate(float X);

// ---------------------------------------------------------------------------
// Aligned heap of the run-time library.

void* PlatAlignedMalloc(size_t Size, size_t Alignment);
void* PlatAlignedRealloc(void* Ptr, size_t Size, size_t Alignment);
void PlatAlignedFree(void* Ptr);
// The run-time's heap check: -2 OK, -1 empty, -3 bad begin, -4 bad node, -6 bad pointer.
int PlatHeapCheck();

// ---------------------------------------------------------------------------
// The calls on files, folders, searches and the console, each described in
// PlatformCalls.inc, go through this table (SharedFileCalls.cpp), so that a
// test can make any of them fail on purpose and see what the framework
// does then. It holds the back end's own calls unless a test has put
// others in.

enum EPlatFailForm
{
	PLAT_FAILS_BEFORE, // a failed call has done nothing
	PLAT_FAILS_AFTER,  // a failed call has done its work all the same (a close)
};

#define PLAT_CALL(Return, Name, Parameters, Arguments, Failed, Form) Return Plat##Name Parameters;
#include "PlatformCalls.inc"

struct FPlatFileCalls
{
#define PLAT_CALL(Return, Name, Parameters, Arguments, Failed, Form) Return(*Name) Parameters;
#include "PlatformCalls.inc"
};

extern FPlatFileCalls GPlatFileCalls;
