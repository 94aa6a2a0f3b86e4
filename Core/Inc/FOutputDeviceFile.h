// The log file device: writes "Event: Text" lines in 8-bit characters.
#pragma once

#include "FOutputDevice.h"

class FArchive;

class FOutputDeviceFile : public FOutputDevice
{
public:
	FArchive* Writer;
	BOOL WasOpened;
	BOOL OpenFailed;
	// The system's error number when the file could not be made, else 0.
	DWORD OpenError;
	// Why an existing file of the log's name was left alone (null when it
	// was not): the log replaces its file, and through a link, a second
	// name or another program's file that would empty what someone keeps.
	// Said after the log file's name ("The log file Vellimor.log in the
	// current folder ").
	const TCHAR* OpenRefusal;
	// The system's error number when the last lines could not be written or
	// the file not closed at the tear-down, else 0: nothing logs any more
	// then, so the program has to say it.
	DWORD CloseError;
	BOOL CopyToDebugger;
	// The path the log is written to: LOG_FILE_NAME unless SetFileName
	// chose another.
	const TCHAR* FileName;

	FOutputDeviceFile();
	void Serialize(const TCHAR* Text, EHardcodedName Event) override;
	void Flush() override;
	void TearDown() override;
	// Keeps the file from being made: the lines go nowhere. For a program
	// that must not write where it runs; call before the first line.
	void KeepClosed() { OpenFailed = 1; }
	// Writes the log to Path (kept, not copied: it must live as long as the
	// device) with the same care for an earlier file there; call before the
	// first line.
	void SetFileName(const TCHAR* Path) { FileName = Path; }
	// Refuses a log file in Folder or in one of its immediate folders (the
	// folder a run sorts: it would read its own log, or the log would take
	// a folder's name). Folder is kept, not copied; call before the first
	// line.
	void KeepOutOf(const TCHAR* Folder) { KeptOutOf = Folder; }

private:
	void Open();
	const TCHAR* OpenFirst(void*& Handle, DWORD& Error);
	void WriteLine(const TCHAR* Text, EHardcodedName Event);
	const TCHAR* KeptOutOf = nullptr;
};

// The log file's name, relative to the current folder.
#define LOG_FILE_NAME TEXT("Vellimor.log")

extern FOutputDeviceFile GLogFile;
// Set while the log file writes a line on behalf of a fatal error.
extern BOOL LogFileReentry;
