// Pieces that both back ends of the platform layer share: portable code,
// no operating-system header.
#pragma once

#include "Platform.h"

#include <cstddef>

inline bool PlatIsHighSurrogate(char32_t C) { return C >= 0xD800 && C <= 0xDBFF; }
inline bool PlatIsLowSurrogate(char32_t C) { return C >= 0xDC00 && C <= 0xDFFF; }

// UTF-8 to UTF-16 into Buffer (Size units with the NUL; nothing when Size
// is 0). Malformed bytes become '?'; a character that does not fit (a
// surrogate pair is never split) ends the text. Returns the units written
// without the NUL.
size_t PlatUtf8ToWide(const char* Text, char16_t* Buffer, size_t Size);
// As PlatUtf8ToWide, but each byte of a malformed sequence becomes the
// lone surrogate U+DC00 + byte: no path call takes it (error 123), where
// '?' would name another file, and the console shows it as '?'. With a
// null Buffer it only counts (Size then bounds the count as for a buffer).
size_t PlatUtf8ToWideMarked(const char* Text, char16_t* Buffer, size_t Size);
// The 16-bit form of a name the system gave in UTF-8, into Buffer (Size
// units with the NUL). True when it is exact. False when Text is not
// well-formed UTF-8, so that no 16-bit text gives its bytes back: Buffer
// then shows it for a message, each byte of a malformed sequence as
// "\xNN", cut where it does not fit.
bool PlatUtf8NameToWide(const char* Text, char16_t* Buffer, size_t Size);
// Units of the UTF-16 form of Text, without the NUL.
size_t PlatUtf8WideLength(const char* Text);
// Units of Text without the NUL; 0 for a null text.
size_t PlatWideLength(const char16_t* Text);

// The UTF-8 form of a whole 16-bit text for the console, on the stack when
// it is short.
class FPlatUtf8Text
{
public:
	explicit FPlatUtf8Text(const char16_t* Text);
	~FPlatUtf8Text();
	FPlatUtf8Text(const FPlatUtf8Text&) = delete;
	FPlatUtf8Text& operator=(const FPlatUtf8Text&) = delete;

	// Null for a null text and when memory ran out.
	char* Get() const { return Text; }
	// Bytes without the NUL.
	size_t Bytes() const { return Count; }

private:
	char Inline[1024];
	char* Text = nullptr;
	size_t Count = 0;
};

// A search collected whole when it starts, handed out by PlatFindNext in
// the order that PlatFindListFinish sorted it into.
struct FPlatFindList
{
	FPlatFindData* Entries;
	size_t Count;
	size_t Capacity;
	size_t Next;
};

// A new, empty search; null (error 8) when memory runs out.
FPlatFindList* PlatFindListNew();
// Appends Entry; false when memory runs out.
bool PlatFindListAppend(FPlatFindList& List, const FPlatFindData& Entry);
// Sorts the entries (ASCII case folded, the plain order breaking ties, so
// runs do not depend on the file system) and hands out the first one.
// With no entries the list is freed and null returned with error 2.
FPlatFind PlatFindListFinish(FPlatFindList* List, FPlatFindData* Data);
void PlatFindListFree(FPlatFindList* List);

// Whether Name is one plain name for the calls on open folders: not
// empty, no '\\' or '/', not "." (nor "..", unless AllowParent).
bool PlatIsPlainName(const char16_t* Name, bool AllowParent);

// Records a console control event for PlatTakeCtrlEvent. Lock-free and
// safe in a signal handler; a full queue drops the event.
void PlatPushCtrlEvent(uint32_t Event);

// The back end's own calls, which GPlatFileCalls holds unless a test has
// put others in (PlatformCalls.inc describes each under its Plat name).
#define PLAT_CALL(Return, Name, Parameters, Arguments, Failed, Form) Return PlatReal##Name Parameters;
#include "PlatformCalls.inc"
