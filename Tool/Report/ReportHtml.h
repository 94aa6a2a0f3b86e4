// The pieces of the page's HTML: outside text made safe to show, pictures
// as data: URIs, and the hash that lets the page's own script and style run
// under its Content-Security-Policy.
#pragma once

#include <string>
#include <vector>
#include "Core.h"

// Text for an element's content or a quoted attribute value, in ASCII:
// the markup characters and every character beyond ASCII as character
// references; control characters (C0 but tab, DEL, C1) and the characters
// that turn the direction of text as visible "\xNN" or "\uNNNN", so that
// one name stays one name as it is shown; a lone surrogate as U+FFFD.
std::string HtmlText(const FString& Text);

// Bytes in base 64 (RFC 4648, with padding), returned or appended to Out.
std::string Base64(const unsigned char* Bytes, size_t Count);
void AppendBase64(std::string& Out, const unsigned char* Bytes, size_t Count);
// Appends "data:image/png;base64,..." of PNG bytes to Out.
void AppendPngDataUri(std::string& Out, const std::vector<unsigned char>& Png);

// The SHA-256 of Text in base 64, as a Content-Security-Policy source names
// an inline script or style ('sha256-...').
std::string Sha256Base64(const std::string& Text);

// "1,234,567": a count with its thousands marked, as people read it.
std::string GroupedNumber(SQWORD Value);
