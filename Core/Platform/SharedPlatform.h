// Pieces that both back ends of the platform layer share: portable code,
// no operating-system header.
#pragma once

#include "Platform.h"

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
