// The log file device: one "Event: Text" line per message, in the file
// Vellimor.log of the current folder, in the system's form for text files:
// 8-bit characters and CR LF on Windows, UTF-8 and LF on POSIX.
#include "Core.h"

FOutputDeviceFile GLogFile;
BOOL LogFileReentry = 0;

namespace
{
	enum { LINE_SIZE = 65536, DEBUGGER_LINE_SIZE = 1024 };

	// Appends Text to Line at *Length, leaving room for Reserve more
	// characters and the NUL; the line controls of outside text are shown
	// escaped (UnLineText.h), those of the device's own line end are not.
	void AppendCut(TCHAR* Line, INT& Length, const TCHAR* Text, INT Reserve, BOOL bOutside)
	{
		const INT Limit = LINE_SIZE - 1 - Reserve;
		if (bOutside)
		{
			INT Written = 0;
			appEscapeLineText(Line + Length, Limit + 1 - Length, Text, appLogLineControls(), &Written);
			Length += Written;
			return;
		}
		for (; *Text && Length < Limit; Text++)
			Line[Length++] = *Text;
		Line[Length] = 0;
	}

	BOOL IsHighSurrogate(TCHAR C)
	{
		return C >= 0xD800 && C <= 0xDBFF;
	}

	// Writes Length characters of Line to Writer in the platform's form
	// for text files.
	void WriteText(FArchive& Writer, const TCHAR* Line, INT Length)
	{
		BYTE Bytes[LINE_SIZE];
		if (PlatTextFileEncoding() != PLAT_TEXT_UTF8)
		{
			for (INT i = 0; i < Length; i++)
				Bytes[i] = Line[i] < 256 ? (BYTE)Line[i] : 0x7F;
			Writer.Serialize(Bytes, Length);
			return;
		}
		// In pieces whose UTF-8 fits the buffer (at most three bytes a
		// unit); a surrogate pair is never split.
		for (INT Start = 0; Start < Length;)
		{
			INT Count = Length - Start < LINE_SIZE / 4 ? Length - Start : LINE_SIZE / 4;
			if (Start + Count < Length && IsHighSurrogate(Line[Start + Count - 1]))
				Count--;
			const size_t Written = PlatWideToUtf8(Line + Start, Count, (char*)Bytes, sizeof(Bytes), PLAT_LONE_SURROGATE_REPLACEMENT);
			Writer.Serialize(Bytes, (INT)Written);
			Start += Count;
		}
	}
}

// Static construction: nothing here may allocate, so the debugger query
// goes to the platform layer directly.
FOutputDeviceFile::FOutputDeviceFile()
	: Writer(nullptr)
	, WasOpened(0)
	, OpenFailed(0)
	, OpenError(0)
	, OpenRefusedLink(0)
	, CloseError(0)
	, CopyToDebugger(PlatIsWindowsXPOrLater() && PlatIsDebuggerPresent() ? 1 : 0)
{
}

void FOutputDeviceFile::Serialize(const TCHAR* Text, EHardcodedName Event)
{
	if (Event == HN_Title)
	{
		PlatSetConsoleTitle(Text);
		return;
	}
	if (GCriticalError && !LogFileReentry)
	{
		// While a fatal error is handled, a failing log file must not
		// raise a second one.
		LogFileReentry = 1;
		try
		{
			Serialize(Text, Event);
		}
		catch (...)
		{
		}
		LogFileReentry = 0;
		return;
	}
	if (!Writer)
	{
		if (OpenFailed)
			return;
		Open();
		if (!Writer)
			return;
	}
	WriteLine(Text, Event);
}

void FOutputDeviceFile::Open()
{
	FFileInfo Existing;
	if (!WasOpened && GFileManager->GetFileInfo(LOG_FILE_NAME, Existing) && Existing.bLink)
	{
		OpenFailed = OpenRefusedLink = 1;
		OpenError = PLAT_ERROR_ACCESS_DENIED;
		return;
	}
	Writer = GFileManager->CreateFileWriter(LOG_FILE_NAME, FW_AllowRead | (WasOpened ? FW_Append : 0), &GNull);
	if (!Writer)
	{
		OpenFailed = 1;
		const DWORD Code = PlatGetLastError();
		OpenError = Code ? Code : PLAT_ERROR_ACCESS_DENIED;
		return;
	}
	WasOpened = 1;
	Logf(TEXT("Log file open, %s"), appDateTime());
}

void FOutputDeviceFile::WriteLine(const TCHAR* Text, EHardcodedName Event)
{
	const TCHAR* EventName = appEventName(Event);

	// A line too long for the buffer is cut; it still ends in a line end.
	const TCHAR* LineEnd = PlatTextFileLineEnd();
	const INT EndLength = appStrlen(LineEnd);
	TCHAR Line[LINE_SIZE];
	INT Length = 0;
	AppendCut(Line, Length, EventName, EndLength, 0);
	AppendCut(Line, Length, TEXT(": "), EndLength, 0);
	AppendCut(Line, Length, Text, EndLength, 1);
	const INT TextEnd = Length;
	AppendCut(Line, Length, LineEnd, 0, 0);
	WriteText(*Writer, Line, Length);

	if (CopyToDebugger)
	{
		Line[TextEnd] = 0;
		TCHAR Copy[DEBUGGER_LINE_SIZE];
		if (appFormatFixed(Copy, TEXT("%s%s"), Line, LineEnd) < 0)
			appStrcpy(Copy + DEBUGGER_LINE_SIZE - 1 - EndLength, LineEnd);
		PlatDebugOutput(Copy);
	}
}

void FOutputDeviceFile::Flush()
{
	if (Writer)
		Writer->Flush();
}

void FOutputDeviceFile::TearDown()
{
	if (!Writer)
		return;
	// Closed here rather than by the destructor, which would swallow a
	// failure of the last lines or of the close.
	try
	{
		Logf(TEXT("Log file closed, %s"), appDateTime());
		Writer->Close();
	}
	catch (...)
	{
		const DWORD Code = PlatGetLastError();
		CloseError = Code ? Code : PLAT_ERROR_WRITE_PROTECT;
	}
	delete Writer;
	Writer = nullptr;
}
