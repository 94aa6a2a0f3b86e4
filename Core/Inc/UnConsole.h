// The console's two streams as the programs write them. Every write goes
// through here, so that one that fails (a full disk, a closed pipe,
// /dev/full) is remembered: the program goes on with its work, which never
// stops half way for its console, and ends as a failure that says why.
#pragma once

#include "CoreTypes.h"
#include "Platform.h"

// Writes Text to Stream as it stands.
void appConsoleWrite(EPlatStream Stream, const TCHAR* Text);
// Pushes out what standard output buffers.
void appConsoleFlush();
// For the end of a program: pushes out standard output and, when a write
// failed, says "Program: write error: " and the system's reason on standard
// error (as far as that still takes it). Returns ExitCode, or 1 in place of
// 0 when a write failed. The failure is said once: a later call starts
// afresh.
INT appConsoleExitCode(const TCHAR* Program, INT ExitCode);
