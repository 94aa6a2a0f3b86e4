// Text conversions for tests, the fuzz targets and their reference code.
#pragma once

#include <string>
#include <vector>
#include "Core.h"

// Narrows 16-bit text for test messages and comparisons (ASCII and
// Latin-1 pass through; other characters become '?').
std::string Narrow(const TCHAR* Text);
inline std::string Narrow(const FString& Text) { return Narrow(*Text); }
std::u16string Widen(const std::string& Text);
// The lines of Text (each ended by '\n') that hold Part, without their
// line ends.
std::vector<std::string> LinesWith(const std::string& Text, const std::string& Part);
