// The queue of console control events of both back ends: the system's
// handler (a signal handler, or a thread of the system's) appends, the
// working thread takes. Slots hold the event plus one, 0 while a reserved
// slot is not yet filled.
#include "SharedPlatform.h"

#include <atomic>

namespace
{
	const uint32_t QueueSize = 16;
	std::atomic<uint32_t> GCtrlHead{ 0 }; // next slot to take (working thread only)
	std::atomic<uint32_t> GCtrlTail{ 0 }; // next slot to reserve (handlers)
	std::atomic<uint32_t> GCtrlSlots[QueueSize];
	static_assert(std::atomic<uint32_t>::is_always_lock_free, "signal handlers need lock-free atomics");
}

void PlatPushCtrlEvent(uint32_t Event)
{
	uint32_t Tail = GCtrlTail.load();
	do
	{
		if (Tail - GCtrlHead.load() >= QueueSize)
			return;
	} while (!GCtrlTail.compare_exchange_weak(Tail, Tail + 1));
	GCtrlSlots[Tail % QueueSize].store(Event + 1);
}

uint32_t PlatTakeCtrlEvent()
{
	const uint32_t Head = GCtrlHead.load();
	if (Head == GCtrlTail.load())
		return PLAT_CTRL_NONE;
	const uint32_t Slot = GCtrlSlots[Head % QueueSize].exchange(0);
	if (Slot == 0)
		return PLAT_CTRL_NONE; // reserved but not filled yet: next time
	GCtrlHead.store(Head + 1);
	return Slot - 1;
}

int PlatIsEndingCtrlEventPending()
{
	const uint32_t Tail = GCtrlTail.load();
	for (uint32_t Slot = GCtrlHead.load(); Slot != Tail; Slot++)
	{
		const uint32_t Event = GCtrlSlots[Slot % QueueSize].load();
		if (Event == PLAT_CTRL_CLOSE + 1 || Event == PLAT_CTRL_LOGOFF + 1 || Event == PLAT_CTRL_SHUTDOWN + 1)
			return 1;
	}
	return 0;
}
