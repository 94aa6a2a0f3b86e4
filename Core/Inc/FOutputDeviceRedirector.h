// The fan-out device behind GLog.
#pragma once

#include "FOutputDevice.h"

class FOutputDeviceRedirectorBase : public FOutputDevice
{
public:
	virtual void AddDevice(FOutputDevice* Device) = 0;
	virtual void RemoveDevice(FOutputDevice* Device) = 0;
	virtual BOOL HasDevice(FOutputDevice* Device) = 0;
};

class FOutputDeviceRedirector : public FOutputDeviceRedirectorBase
{
public:
	TArray<FOutputDevice*> OutputDevices;

	void Serialize(const TCHAR* Text, EHardcodedName Event) override;
	void Flush() override;
	void TearDown() override;
	void AddDevice(FOutputDevice* Device) override;
	void RemoveDevice(FOutputDevice* Device) override;
	BOOL HasDevice(FOutputDevice* Device) override;
};

void appDispatchCtrlEvents();

// Stands in for GLog when the tool runs silent. It drops every line but
// still delivers the control events, so an ending event ends a silent run.
class FNullOutputRedirector : public FOutputDeviceRedirectorBase
{
public:
	void Serialize(const TCHAR*, EHardcodedName) override { appDispatchCtrlEvents(); }
	void AddDevice(FOutputDevice*) override {}
	void RemoveDevice(FOutputDevice*) override {}
	BOOL HasDevice(FOutputDevice*) override { return 1; }
};

extern FOutputDeviceRedirectorBase* GLog;
extern FOutputDeviceRedirector GLogRedirector;

// Called from the working thread with a console control event that the
// platform layer recorded; set by the program entry.
typedef void (*FCtrlEventHandler)(DWORD Event);
extern FCtrlEventHandler GCtrlEventHandler;
// Delivers pending control events to GCtrlEventHandler, which ends the
// process for an ending event (close, log-off, shut-down). Every line
// through GLog or GFeedback, progress lines included, does this first.
// It costs two atomic loads when nothing is pending, so a loop whose steps
// can take long without a line calls it once per step (a step well under
// a second), and an ending request is then acted on within that time.
void appDispatchCtrlEvents();
