// The walker over compiled script: reads one expression and counts its
// size in memory units (object and name operands count 4).
#pragma once

#include "Core.h"

// Deepest nesting of expressions accepted from a file.
enum { SCRIPT_MAX_DEPTH = 256 };
// Longest text operand accepted, in units with its terminator.
enum { SCRIPT_MAX_TEXT = 65536 };

INT ScriptSerializer(INT& iCode, FArchive& Ar);
