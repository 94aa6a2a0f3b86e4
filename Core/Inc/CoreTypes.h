// Base words of the framework.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef int32_t INT;
typedef uint32_t DWORD;
typedef int32_t BOOL;
typedef float FLOAT;
typedef double DOUBLE;
typedef int64_t SQWORD;
typedef uint64_t QWORD;
typedef uint16_t _WORD;
typedef intptr_t PTRINT;

// A UTF-16 code unit on every platform.
typedef char16_t TCHAR;
typedef char ANSICHAR;

#define TEXT(s) u##s

#ifndef NULL
#define NULL 0
#endif

#define ARRAY_COUNT(a) (sizeof(a) / sizeof((a)[0]))

// Largest values of the 32-bit words.
enum { MAXINT = 0x7FFFFFFF };
