// UTF-8 text of files: the UTF-8 form of 16-bit text that must be valid
// UTF-8, such as a file's (the JSON report), and the 16-bit text of a
// file's UTF-8. A lone surrogate (one half of a pair without the
// other) becomes U+FFFD; the console and the system's paths show it as '?'
// instead (EPlatLoneSurrogate in Platform.h).
#pragma once

#include <string>
#include "FString.h"

/// Every unit of Text up to Length(), NUL characters within included.
std::string appToUtf8(const FString& Text);

/// Whether Bytes (Size of them) are well-formed UTF-8: no overlong form, no
/// surrogate, nothing beyond U+10FFFF, no stray or missing continuation.
BOOL appIsValidUtf8(const BYTE* Bytes, INT Size);
/// Replaces Result with the 16-bit text of Size bytes of UTF-8 (NUL bytes
/// included); each malformed sequence becomes U+FFFD.
void appFromUtf8(FString& Result, const BYTE* Bytes, INT Size);
