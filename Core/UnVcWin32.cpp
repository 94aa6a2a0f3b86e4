// Start-up and shut-down of the framework, and the platform report.
// Despite its name this file is portable and serves every platform.
//
// The machine's facts come from the platform layer; this file only decides
// what is installed when and what the start-up log says.
#include "UnCoreGlobals.h"

#include "FConfigCacheIni.h"
#include "FFeedbackContextAnsi.h"
#include "FFileManagerWindows.h"
#include "FMallocAnsi.h"
#include "FOutputDeviceAnsiError.h"
#include "FOutputDeviceFile.h"
#include "FOutputDeviceRedirector.h"
#include "UnName.h"
#include "UnString.h"

TCHAR GCommandLine[COMMAND_LINE_SIZE];
TCHAR GBaseDirectory[BASE_DIRECTORY_SIZE];
INT GPageSize = 4096;
DOUBLE GCycleSeconds = 1.0;
FPlatPureCallHandler GPrevPureCallHandler = nullptr;

namespace
{
enum { SYSTEM_NAME_SIZE = 256 };
enum : DWORD { CPUID_SSE_BIT = 0x02000000 };

TCHAR GComputerName[SYSTEM_NAME_SIZE];
TCHAR GUserName[SYSTEM_NAME_SIZE];
BOOL GPureCallEntered = 0;

BOOL IsHighSurrogate(TCHAR C)
{
	return C >= 0xD800 && C <= 0xDBFF;
}

// Copies Src into Dest (Size cells with the NUL). A longer text is cut
// before the last cell, and never between the two halves of a pair.
void CopyCut(TCHAR* Dest, const TCHAR* Src, INT Size)
{
	INT Count = 0;
	while (Count < Size - 1 && Src[Count])
	{
		Dest[Count] = Src[Count];
		Count++;
	}
	if (Src[Count] && Count > 0 && IsHighSurrogate(Dest[Count - 1]))
		Count--;
	Dest[Count] = 0;
}

// The silent switch's stand-ins, made the first time they are needed.
FOutputDeviceRedirectorBase* NullLog()
{
	static FNullOutputRedirector Device;
	return &Device;
}

FFeedbackContext* NullFeedback()
{
	static FNullFeedBack Device;
	return &Device;
}

// Fills Buffer from Query once; an empty answer asks again next time.
const TCHAR* SystemName(TCHAR* Buffer, int (*Query)(char16_t*, uint32_t))
{
	if (!Buffer[0])
	{
		if (Query(Buffer, SYSTEM_NAME_SIZE))
		{
			Buffer[SYSTEM_NAME_SIZE - 1] = 0;
			appKeepAlnum(Buffer);
		}
		else
			Buffer[0] = 0;
	}
	return Buffer;
}

void LogProcessorVendor()
{
	DWORD A, B, C, D;
	appCpuId(0, A, B, C, D);
	TCHAR Vendor[13];
	const DWORD Words[3] = { B, D, C };
	for (INT Word = 0; Word < 3; Word++)
		for (INT Byte = 0; Byte < 4; Byte++)
			Vendor[Word * 4 + Byte] = (TCHAR)(INT)(signed char)(BYTE)(Words[Word] >> (Byte * 8));
	Vendor[12] = 0;

	appCpuId(1, A, B, C, D);
	if (!(D & CPUID_SSE_BIT))
		appErrorf(TEXT("Engine requires processor with SSE support"));

	GLog->Logf(HN_Init, TEXT("CPU Detected: %s"), Vendor);
}

// One pass: 200 ms of floating-point work timed by the time-stamp counter
// against the millisecond timer. Returns the seconds of one cycle.
DOUBLE MeasureCyclePass()
{
	const QWORD Start = PlatReadCycles();
	const DWORD T0 = PlatTimeMilliseconds();
	DWORD T1 = T0;
	// volatile keeps the busy work from being folded away.
	volatile DOUBLE Value = 0.0;
	volatile QWORD Product = 0;
	while (T1 - T0 < 200)
	{
		Value = Value + appFastSqrt((FLOAT)Value) + 3.14;
		Product = Product * (((QWORD)Value + 555) / 13);
		T1 = PlatTimeMilliseconds();
	}
	const QWORD End = PlatReadCycles();
	const DOUBLE CyclesPerSecond = (DOUBLE)(End - Start) * 1000.0 / (DOUBLE)(T1 - T0);
	return 1.0 / CyclesPerSecond;
}

void MeasureClock()
{
	PlatTimerBeginPeriod(1);
	GCycleSeconds = 1.0;
	for (INT Pass = 0; Pass < 3; Pass++)
	{
		const DOUBLE Seconds = MeasureCyclePass();
		if (Seconds < GCycleSeconds)
			GCycleSeconds = Seconds;
	}
	PlatTimerEndPeriod(1);
}

void ReportClock()
{
	MeasureClock();
	GLog->Logf(HN_Init, TEXT("CPU Speed=%f MHz"), 0.000001 / GCycleSeconds);
	FLOAT Speed = 0.f;
	if (appParseFloat(appCommandLine(), TEXT("CPUSPEED="), Speed))
	{
		GCycleSeconds = 0.000001 / Speed;
		GLog->Logf(HN_Init, TEXT("CPU Speed Overridden=%f MHz"), 0.000001 / GCycleSeconds);
	}
}
} // namespace

// ---------------------------------------------------------------------------
// Start-up and shut-down.

void appRecordCommandLine(const TCHAR* ArgTail)
{
	const TCHAR* P = ArgTail ? ArgTail : TEXT("");
	if (*P == '"')
	{
		P++;
		while (*P && *P != '"')
			P++;
		if (*P == '"')
			P++;
	}
	while (*P && *P != ' ')
		P++;
	if (*P == ' ')
		P++;
	CopyCut(GCommandLine, P, COMMAND_LINE_SIZE);
}

const TCHAR* appCommandLine()
{
	return GCommandLine;
}

void appStartup(const TCHAR* ArgTail, EStartupClock Clock)
{
	GFileManager = &GFileManagerWindows;
	appInitCrc32Table();
	appRecordCommandLine(ArgTail);
	appStrncpy(GErrorHistory, TEXT("General protection fault!\r\n\r\nHistory: "), ERROR_HISTORY_SIZE);
	GMalloc = &GMallocAnsi;
	GMalloc->Init(0);
	GError = &GAnsiError;
	GLog->AddDevice(&GLogFile);
	GFeedback = &GFeedbackAnsi;
	if (appHasSwitch(appCommandLine(), TEXT("WARNINGSASERRORS")))
		GFeedbackAnsi.WarningsAsErrors = 1;
	if (appHasSwitch(appCommandLine(), TEXT("-S")))
	{
		GLog = NullLog();
		GFeedback = NullFeedback();
	}
	GFileManager->Init(1);
	GFileManager->SetDefaultDirectory();
	FName::StaticInit();
	GUseWideApi = appIsWindowsXPOrLater();
	GPrevPureCallHandler = PlatSetPureCallHandler(appPureCallHandler);
	// The whole of it, as typed after the program name; the switches are
	// looked for in the words after the first.
	GLog->Logf(HN_Init, TEXT("Command line: %s"), ArgTail ? ArgTail : TEXT(""));
	GLog->Logf(HN_Init, TEXT("Base directory: %s"), GBaseDirectory);
	GLog->Logf(HN_Init, TEXT("Character set: %s"), TEXT("Unicode"));
	GConfig = FConfigCacheIni::Create();
	appPlatformStartup(Clock);
}

// The step of the run sequence before shut-down. The framework keeps no
// scratch memory or other state that needs releasing here.
void appPrepareExit()
{
}

// ---------------------------------------------------------------------------
// Platform report and services.

void appPlatformStartup(EStartupClock Clock)
{
	GLog->Logf(HN_Init, TEXT("Computer: %s"), appComputerName());
	GLog->Logf(HN_Init, TEXT("User: %s"), appUserName());

	uint32_t PageSize = 0, Processors = 0;
	PlatSystemInfo(&PageSize, &Processors);
	GPageSize = (INT)PageSize;
	checkTextAt(!(GPageSize & (GPageSize - 1)), TEXT("!(GPageSize&(GPageSize-1))"), CHECK_PageSize);
	GLog->Logf(HN_Init, TEXT("CPU Page size=%i, Processors=%i"), GPageSize, (INT)Processors);

	LogProcessorVendor();

	if (Clock == STARTUP_MeasureClock)
		ReportClock();

	// Totals beyond 4 TB do not fit 32 bits; they are printed in full.
	uint64_t Phys = 0, PageFile = 0, Virtual = 0;
	PlatMemoryStatus(&Phys, &PageFile, &Virtual);
	GLog->Logf(HN_Init, TEXT("Memory total: Phys=%lluK Pagef=%lluK Virt=%lluK"),
		(QWORD)(Phys / 1024), (QWORD)(PageFile / 1024), (QWORD)(Virtual / 1024));
}

BOOL appIsWindowsXPOrLater()
{
	return PlatIsWindowsXPOrLater() ? 1 : 0;
}

BOOL appIsDebuggerPresent()
{
	return appIsWindowsXPOrLater() && PlatIsDebuggerPresent() ? 1 : 0;
}

void appKeepAlnum(TCHAR* Text)
{
	TCHAR* Out = Text;
	for (const TCHAR* In = Text; *In; In++)
		if (appIsAlnum(*In))
			*Out++ = *In;
	*Out = 0;
}

const TCHAR* appComputerName()
{
	return SystemName(GComputerName, PlatComputerName);
}

const TCHAR* appUserName()
{
	return SystemName(GUserName, PlatUserName);
}

void appCpuId(DWORD Leaf, DWORD& A, DWORD& B, DWORD& C, DWORD& D)
{
	uint32_t RA = 0, RB = 0, RC = 0, RD = 0;
	PlatCpuId(Leaf, &RA, &RB, &RC, &RD);
	A = RA;
	B = RB;
	C = RC;
	D = RD;
}

FLOAT appFastSqrt(FLOAT X)
{
	if (X == 0.f)
		return 0.f;
	const FLOAT R = PlatReciprocalSqrtEstimate(X);
	const FLOAT Refined = R * 0.5f * (3.f - X * R * R);
	return X * Refined;
}

void appPureCallHandler()
{
	if (GPureCallEntered)
	{
		if (GPrevPureCallHandler)
			GPrevPureCallHandler();
		return;
	}
	GPureCallEntered = 1;
	if (appIsDebuggerPresent())
	{
		PlatDebugBreak();
		return;
	}
	appErrorf(TEXT("Pure virtual function being called"));
}
