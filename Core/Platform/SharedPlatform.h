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

// Records a console control event for PlatTakeCtrlEvent. Lock-free and
// safe in a signal handler; a full queue drops the event.
void PlatPushCtrlEvent(uint32_t Event);

// The back end's own file calls, which GPlatFileCalls holds unless a test
// has put others in (Platform.h describes each under its Plat name).
FPlatFile PlatRealOpenRead(const char16_t* Path);
FPlatFile PlatRealOpenWrite(const char16_t* Path, EPlatCreate Mode, int AllowRead);
int PlatRealRead(FPlatFile File, void* Data, int32_t Count, int32_t* Done);
int PlatRealWrite(FPlatFile File, const void* Data, int32_t Count, int32_t* Done);
int PlatRealSeek(FPlatFile File, int32_t Pos);
int64_t PlatRealSeekEnd(FPlatFile File);
int64_t PlatRealFileSize(FPlatFile File);
int PlatRealFlushFile(FPlatFile File);
int PlatRealWriteBack(FPlatFile File, int64_t Offset, int64_t Length);
int PlatRealCopyFileTime(FPlatFile From, FPlatFile To);
int PlatRealClose(FPlatFile File);
int PlatRealGetFileInfo(FPlatFile File, FPlatFileInfo* Info);
int PlatRealGetPathInfo(const char16_t* Path, int FollowLinks, FPlatFileInfo* Info);
uint32_t PlatRealGetAttributes(const char16_t* Path);
int PlatRealSetAttributesNormal(const char16_t* Path);
int PlatRealDeleteFile(const char16_t* Path);
int PlatRealMoveFile(const char16_t* Src, const char16_t* Dest);
int PlatRealReplaceFile(const char16_t* Src, const char16_t* Dest);
int PlatRealCopyFile(const char16_t* Src, const char16_t* Dest, int FailIfExists);
int PlatRealCreateDirectory(const char16_t* Path);
int PlatRealRemoveDirectory(const char16_t* Path);
FPlatFind PlatRealFindFirst(const char16_t* Pattern, FPlatFindData* Data);
int PlatRealFindNext(FPlatFind Find, FPlatFindData* Data);
void PlatRealFindClose(FPlatFind Find);
