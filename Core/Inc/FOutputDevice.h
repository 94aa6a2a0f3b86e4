// Output devices: sinks of finished lines, each tagged with an event name.
#pragma once

#include "UnName.h"

class FOutputDevice
{
public:
	virtual void Serialize(const TCHAR* Text, EHardcodedName Event) = 0;
	virtual void Flush() {}
	virtual void TearDown() {}

	void Log(const TCHAR* Text) { Serialize(Text, HN_Log); }
	void Logf(EHardcodedName Event, const TCHAR* Format, ...);
	void Logf(const TCHAR* Format, ...);
};

// Discards every line.
class FNullOut : public FOutputDevice
{
public:
	void Serialize(const TCHAR*, EHardcodedName) override {}
};

// Throws the text as an exception of type const TCHAR*.
class FThrowOut : public FOutputDevice
{
public:
	void Serialize(const TCHAR* Text, EHardcodedName) override { throw Text; }
};

extern FNullOut GNull;
extern FThrowOut GThrow;

// The event's name as a device prints it: "Uninitialized" while the name
// table is not running.
const TCHAR* appEventName(EHardcodedName Event);

// Local date and time "MM/DD/YY HH:MM:SS" in a static text.
const TCHAR* appDateTime();
// Formats into a caller's buffer of 1024 characters; returns the count
// written, or -1 when the text was cut to 1023 characters.
INT appFormatFixed(TCHAR* Destination, const TCHAR* Format, ...);
