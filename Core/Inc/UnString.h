// Text utilities over 16-bit text.
#pragma once

#include "CoreTypes.h"

class FString;

INT appStrlen(const TCHAR* Text);
TCHAR* appStrcpy(TCHAR* Dest, const TCHAR* Src);
// Copies at most MaxCount - 1 characters and always terminates.
TCHAR* appStrncpy(TCHAR* Dest, const TCHAR* Src, INT MaxCount);
// Appends within a buffer of MaxCount characters; always terminates.
TCHAR* appStrncat(TCHAR* Dest, const TCHAR* Src, INT MaxCount);
INT appStrcmp(const TCHAR* A, const TCHAR* B);
// Comparisons that fold only the ASCII letters A to Z.
INT appStricmp(const TCHAR* A, const TCHAR* B);
INT appStrnicmp(const TCHAR* A, const TCHAR* B, INT Count);
const TCHAR* appStrstr(const TCHAR* Text, const TCHAR* Find);
const TCHAR* appStrchr(const TCHAR* Text, TCHAR Ch);
inline TCHAR appToUpper(TCHAR C) { return (C >= 'a' && C <= 'z') ? (TCHAR)(C - ('a' - 'A')) : C; }
inline TCHAR appToLower(TCHAR C) { return (C >= 'A' && C <= 'Z') ? (TCHAR)(C + ('a' - 'A')) : C; }
inline BOOL appIsAlnum(TCHAR C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9'); }
// Decimal integer: leading blanks and a sign allowed, 0 when no digit.
INT appAtoi(const TCHAR* Text);
FLOAT appToFloat(const TCHAR* Text);

const TCHAR* appStrFindWord(const TCHAR* Str, const TCHAR* Find);
BOOL appHasSwitch(const TCHAR* Stream, const TCHAR* Name);
BOOL appParseFloat(const TCHAR* Stream, const TCHAR* Match, FLOAT& Value);

// Widens ASCII text into a process-wide buffer of 2048 characters.
const TCHAR* appWidenAnsi(const ANSICHAR* Text);

void appCopyMemory(void* Dest, const void* Src, INT Count);

// Reads a whole text file (up to 512 MiB) into Result. On failure returns 0,
// leaves Result alone and puts why in Error: the system's reason, or the
// file's size and the limit when it is too large.
BOOL appReadTextFile(FString& Result, const TCHAR* Filename, FString& Error);
// appReadTextFile of the plain file Name in Folder, opened without
// following a link at its name.
BOOL appReadTextFileIn(FString& Result, const class FOpenFolder& Folder, const TCHAR* Name, FString& Error);
// The reason given for a text file of Size bytes, too large to be read.
FString appTextFileTooLarge(SQWORD Size);
BOOL appSaveTextFile(const FString& Text, const TCHAR* Filename);
