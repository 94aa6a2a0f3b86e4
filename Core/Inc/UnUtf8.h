// The UTF-8 form of 16-bit text that must be valid UTF-8, such as a file's
// (the JSON report). A lone surrogate (one half of a pair without the
// other) becomes U+FFFD; the console and the system's paths show it as '?'
// instead (EPlatLoneSurrogate in Platform.h).
#pragma once

#include <string>
#include "FString.h"

/// Every unit of Text up to Length(), NUL characters within included.
std::string appToUtf8(const FString& Text);
