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
	// Set when the name is a link (or anything but a plain file): the log
	// replaces its file, and through a link that would empty another file.
	BOOL OpenRefusedLink;
	// The system's error number when the last lines could not be written or
	// the file not closed at the tear-down, else 0: nothing logs any more
	// then, so the program has to say it.
	DWORD CloseError;
	BOOL CopyToDebugger;

	FOutputDeviceFile();
	void Serialize(const TCHAR* Text, EHardcodedName Event) override;
	void Flush() override;
	void TearDown() override;
	// Keeps the file from being made: the lines go nowhere. For a program
	// that must not write where it runs; call before the first line.
	void KeepClosed() { OpenFailed = 1; }

private:
	void Open();
	void WriteLine(const TCHAR* Text, EHardcodedName Event);
};

// The log file's name, relative to the current folder.
#define LOG_FILE_NAME TEXT("Vellimor.log")

extern FOutputDeviceFile GLogFile;
// Set while the log file writes a line on behalf of a fatal error.
extern BOOL LogFileReentry;
