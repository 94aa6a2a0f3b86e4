// The restore program's text as UTF-8, for its report and for standard
// error.
#pragma once

#include <string>
#include "Core.h"

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8Of(const FString& Text);
