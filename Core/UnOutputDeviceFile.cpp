// The log file device: one "Event: Text" line per message, in the file
// Vellimor.log of the current folder (or the one SetFileName chose), in the system's form for text files:
// 8-bit characters and CR LF on Windows, UTF-8 and LF on POSIX.
#include "Core.h"
#include "FFileManagerWindows.h"

#include <cstring>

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
	, OpenRefusal(nullptr)
	, CloseError(0)
	, CopyToDebugger(PlatIsWindowsXPOrLater() && PlatIsDebuggerPresent() ? 1 : 0)
	, FileName(LOG_FILE_NAME)
{
}

void FOutputDeviceFile::Serialize(const TCHAR* Text, EHardcodedName Event)
{
	if (Event == HN_Title)
	{
		// The program gives the console its title back at its end.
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

namespace
{
	enum { LOG_HEAD_BYTES = 64, LOG_EVENT_MAX = 16 };

	// Whether Head (the first bytes of a file) begins as every log of this
	// program does: an event's name, ": " and the opening line's text. An
	// empty file is a log whose first lines never reached the disk (a run
	// that ended before its first flush).
	BOOL IsLogHead(const char* Head, INT Count)
	{
		if (Count == 0)
			return 1;
		const char Opening[] = ": Log file open, ";
		const INT OpeningLength = (INT)sizeof(Opening) - 1;
		INT Name = 0;
		while (Name < Count && Name < LOG_EVENT_MAX && ((Head[Name] >= 'A' && Head[Name] <= 'Z') || (Head[Name] >= 'a' && Head[Name] <= 'z')))
			Name++;
		return Name > 0 && Count - Name >= OpeningLength && std::memcmp(Head + Name, Opening, OpeningLength) == 0;
	}

	// Looks at the earlier log file Existing describes through File, its one
	// open handle: the same plain file, still with one name, whose first
	// bytes read as a log. Returns the reason for refusing it, or null (with
	// Error set when it could not be looked at).
	const TCHAR* CheckOpened(FPlatFile File, const FFileInfo& Existing, DWORD& Error)
	{
		FPlatFileInfo Info;
		if (!PlatGetFileInfo(File, &Info))
		{
			Error = appLastErrorCode();
			return nullptr;
		}
		const FFileInfo Opened = appFileInfoOf(Info);
		if (!Opened.bRegular || !Opened.IsSameFile(Existing) || Opened.Links != 1)
			return TEXT("changed while it was looked at, and is left as it is");
		char Head[LOG_HEAD_BYTES];
		int32_t Count = 0;
		if (!PlatRead(File, Head, LOG_HEAD_BYTES, &Count))
		{
			Error = appLastErrorCode();
			return nullptr;
		}
		if (!IsLogHead(Head, Count))
			return TEXT("is not a log of this program, which is left as it is");
		return nullptr;
	}

	// The reason for refusing the earlier log file Existing describes, from
	// what its path shows, before it is opened at all (a device or a pipe
	// is never opened).
	const TCHAR* RefusalOf(const FFileInfo& Existing)
	{
		if (Existing.bLink)
			return TEXT("is a link, which is not followed");
		if (Existing.bFolder)
			return TEXT("is a folder");
		if (!Existing.bRegular)
			return TEXT("is not a plain file, which is left as it is");
		if (Existing.Links != 1)
			return TEXT("has other names (hard links) that share its content, which is left as it is");
		return nullptr;
	}

	// Whether the folder the log goes in is Folder itself or one of its
	// immediate folders, compared by identity (a second path, a link, a
	// case-folded name all reach the same folder). The reason when it is, or
	// when that cannot be looked at.
	const TCHAR* RefusalInFolder(const TCHAR* LogFile, const TCHAR* Folder)
	{
		const TCHAR* const Inside = TEXT("lies in the folder being sorted or in one of its folders, which is not done");
		const TCHAR* const Unknown = TEXT("cannot be told apart from the folder being sorted, which is not done");
		FString LogFolder = appPathFolder(LogFile);
		if (LogFolder.Length() == 0)
			LogFolder = TEXT(".");
		const FString Sorted = *Folder ? FString(Folder) : FString(TEXT("."));
		FFileInfo Target, Cache;
		// A folder that is not there holds nothing: the log cannot be made
		// there, the sort finds no folder, and each says so.
		if (!GFileManager->GetFileInfo(*Sorted, Cache, 1))
			return appLastErrorCode() == PLAT_ERROR_FILE_NOT_FOUND || appLastErrorCode() == PLAT_ERROR_PATH_NOT_FOUND ? nullptr : Unknown;
		if (!GFileManager->GetFileInfo(*LogFolder, Target, 1))
			return appLastErrorCode() == PLAT_ERROR_FILE_NOT_FOUND || appLastErrorCode() == PLAT_ERROR_PATH_NOT_FOUND ? nullptr : Unknown;
		if (!Cache.bFolder || !Target.bFolder)
			return nullptr;
		if (Target.IsSameFile(Cache))
			return Inside;
		TArray<FFolderEntry> Entries;
		if (GFileManager->ListFolder(Entries, *(Sorted * TEXT("*"))))
			return Unknown;
		for (INT i = 0; i < Entries.Num(); i++)
		{
			if (!Entries(i).bFolder && !Entries(i).bLink)
				continue;
			FFileInfo Each;
			if (!GFileManager->GetFileInfo(*(Sorted * Entries(i).Name), Each, 1))
				return Unknown;
			if (Each.bFolder && Each.IsSameFile(Target))
				return Inside;
		}
		return nullptr;
	}

	// Empties the checked earlier log through its handle and puts the file
	// pointer at its start.
	BOOL Empty(FPlatFile File, DWORD& Error)
	{
		if (PlatSeek(File, 0) && PlatSetEndOfFile(File))
			return 1;
		Error = appLastErrorCode();
		return 0;
	}
}

// Opens the log file for the run's first line, in Handle. An existing log
// file is replaced only when it is a plain file with one name that reads as
// an earlier log: anything else (a link, a second name of another file, a
// device, another file) would be emptied with it. It is opened once, without
// following a link, checked through that handle and emptied through it, so
// that whatever takes its name meanwhile is never emptied instead. Returns
// the reason for refusing it, or null (with Error set when it could not be
// opened or looked at).
const TCHAR* FOutputDeviceFile::OpenFirst(void*& Handle, DWORD& Error)
{
	Handle = nullptr;
	Error = 0;
	if (KeptOutOf)
		if (const TCHAR* Refusal = RefusalInFolder(FileName, KeptOutOf))
			return Refusal;
	FFileInfo Existing;
	if (!GFileManager->GetFileInfo(FileName, Existing))
	{
		const DWORD Code = appLastErrorCode();
		if (Code != PLAT_ERROR_FILE_NOT_FOUND)
			Error = Code;
		// A log file that appears meanwhile is not replaced unseen.
		else if (!(Handle = PlatOpenWrite(FileName, PLAT_CREATE_NEW, 1)))
			Error = appLastErrorCode();
		return nullptr;
	}
	if (const TCHAR* Refusal = RefusalOf(Existing))
		return Refusal;
	FPlatFile File = PlatOpenExisting(FileName);
	if (!File)
	{
		Error = appLastErrorCode();
		return nullptr;
	}
	const TCHAR* Refusal = CheckOpened(File, Existing, Error);
	if (Refusal || Error || !Empty(File, Error))
	{
		PlatClose(File);
		return Refusal;
	}
	Handle = File;
	return nullptr;
}

void FOutputDeviceFile::Open()
{
	if (WasOpened)
		Writer = GFileManager->CreateFileWriter(FileName, FW_AllowRead | FW_Append, &GNull);
	else
	{
		void* Handle = nullptr;
		DWORD Error = 0;
		OpenRefusal = OpenFirst(Handle, Error);
		if (Handle)
			Writer = new FArchiveFileWriter(Handle, &GNull, 0);
		else
		{
			OpenFailed = 1;
			OpenError = Error ? Error : PLAT_ERROR_ACCESS_DENIED;
			return;
		}
	}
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
