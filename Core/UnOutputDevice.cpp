// The output-device base operations, the discarding and throwing devices,
// and the small text helpers the devices share.
#include <cstdarg>
#include <cstdlib>
#include "Core.h"

FNullOut GNull;
FThrowOut GThrow;

namespace
{
	enum { LOGF_FIRST_SIZE = 1024, LOGF_LARGEST_SIZE = 0x20000000 };

	// Formats into a buffer from the run-time heap (not GMalloc, so that
	// logging works while the allocator itself reports a failure), doubling
	// it until the text fits.
	void LogfV(FOutputDevice& Device, EHardcodedName Event, const TCHAR* Format, va_list Args)
	{
		TCHAR* Buffer = nullptr;
		for (INT Size = LOGF_FIRST_SIZE; ; Size *= 2)
		{
			TCHAR* Grown = (TCHAR*)std::realloc(Buffer, (size_t)Size * sizeof(TCHAR));
			if (!Grown)
				break; // keep the cut text of the previous pass
			Buffer = Grown;
			va_list Pass;
			va_copy(Pass, Args);
			const INT Written = appFormatV(Buffer, Size, Format, Pass);
			va_end(Pass);
			if (Written != -1 || Size >= LOGF_LARGEST_SIZE)
				break;
		}
		if (!Buffer)
			return;
		// A device that throws (GThrow throws this very text) keeps the
		// buffer: the catcher may still read it.
		Device.Serialize(Buffer, Event);
		std::free(Buffer);
	}
}

void FOutputDevice::Logf(EHardcodedName Event, const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	LogfV(*this, Event, Format, Args);
	va_end(Args);
}

void FOutputDevice::Logf(const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	LogfV(*this, HN_Log, Format, Args);
	va_end(Args);
}

const TCHAR* appEventName(EHardcodedName Event)
{
	if (!FName::Initialized)
		return TEXT("Uninitialized");
	return FName(Event).GetText();
}

const TCHAR* appDateTime()
{
	enum { PART_SIZE = 16 };
	static TCHAR Result[2 * PART_SIZE + 1];
	TCHAR Part[PART_SIZE];
	Result[0] = 0;
	PlatDateText(Part, PART_SIZE);
	appStrncat(Result, Part, ARRAY_COUNT(Result));
	appStrncat(Result, TEXT(" "), ARRAY_COUNT(Result));
	PlatTimeText(Part, PART_SIZE);
	appStrncat(Result, Part, ARRAY_COUNT(Result));
	return Result;
}

INT appFormatFixed(TCHAR* Destination, const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const INT Written = appFormatV(Destination, 1024, Format, Args);
	va_end(Args);
	return Written;
}
