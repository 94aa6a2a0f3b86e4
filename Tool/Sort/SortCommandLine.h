// The sort program's command line:
//   vellimor [--dry-run] [--log FILE] [--] [CACHE]
// The options come first. The first word that is none, or the word after
// "--", starts the folder, which runs to the end of the line, blanks
// included. Read before the framework has started: nothing is allocated.
#pragma once

#include "CoreTypes.h"

enum class ESortCommand
{
	Run,
	Help,
	Version,
	Usage, // wrong usage: Error (and ErrorWord) say what is wrong
};

// The longest folder path of any system, a pair of quotes and the NUL.
enum { SORT_PATH_SIZE = 4096 + 2 };

struct FSortCommandLine
{
	ESortCommand Command = ESortCommand::Run;
	BYTE bDryRun = 0;
	// The file of --log; empty for the log's usual place.
	TCHAR LogPath[SORT_PATH_SIZE] = {};
	// The folder to sort; empty for the current folder.
	TCHAR Folder[SORT_PATH_SIZE] = {};
	// The folder's whole length in characters: more than the buffer holds
	// when it was cut, which no folder path may be.
	uint32_t FolderLength = 0;
	const TCHAR* Error = nullptr;
	const TCHAR* ErrorWord = nullptr;
};

// Reads the command line: Tail, the whole text after the program name
// (TailLength characters, more than the buffer held when it was cut), and
// Words, the same split into arguments (program name excluded). Without
// any option the folder is the tail as it stands, less one pair of quotes
// around it, and only the whole tail asks for the help or the version. A
// word that starts with '-' and is no option is the start of the folder
// only when a file or folder of that path is there; otherwise it is wrong
// usage.
void ParseSortCommandLine(const TCHAR* Tail, uint32_t TailLength, const TCHAR* const* Words, INT Count, FSortCommandLine& Result);
