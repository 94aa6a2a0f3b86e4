// GLog: the fan-out device every line of the system passes through.
#include "Core.h"

FOutputDeviceRedirector GLogRedirector;
FOutputDeviceRedirectorBase* GLog = &GLogRedirector;
FCtrlEventHandler GCtrlEventHandler = nullptr;

void FOutputDeviceRedirector::Serialize(const TCHAR* Text, EHardcodedName Event)
{
	// A control event recorded by the platform's handler thread is logged
	// here, on the working thread, ahead of the line that found it.
	appDispatchCtrlEvents();
	// Indexed, so a device that detaches itself meanwhile cannot take the
	// loop out of its array.
	for (INT i = 0; i < OutputDevices.Num(); i++)
		OutputDevices[i]->Serialize(Text, Event);
}

void FOutputDeviceRedirector::Flush()
{
	for (INT i = 0; i < OutputDevices.Num(); i++)
		OutputDevices[i]->Flush();
}

void FOutputDeviceRedirector::TearDown()
{
	for (INT i = 0; i < OutputDevices.Num(); i++)
		OutputDevices[i]->TearDown();
	OutputDevices.Clear();
}

void FOutputDeviceRedirector::AddDevice(FOutputDevice* Device)
{
	if (Device && !HasDevice(Device))
		OutputDevices.Append(Device);
}

void FOutputDeviceRedirector::RemoveDevice(FOutputDevice* Device)
{
	OutputDevices.RemoveEqual(Device);
}

BOOL FOutputDeviceRedirector::HasDevice(FOutputDevice* Device)
{
	return OutputDevices.Contains(Device);
}

namespace
{
	// Set while the events are delivered: the handler logs, and its line
	// comes back through the redirector.
	BOOL GDispatchingCtrlEvents = 0;

	struct FDispatchGuard
	{
		FDispatchGuard() { GDispatchingCtrlEvents = 1; }
		~FDispatchGuard() { GDispatchingCtrlEvents = 0; }
	};
}

void appDispatchCtrlEvents()
{
	// Without a handler the events stay pending for the one installed later.
	if (GDispatchingCtrlEvents || !GCtrlEventHandler)
		return;
	FDispatchGuard Guard;
	for (DWORD Event = PlatTakeCtrlEvent(); Event != PLAT_CTRL_NONE; Event = PlatTakeCtrlEvent())
		GCtrlEventHandler(Event);
}
