/*
 * Hands the text to appToUtf8 and returns what it gives.
 */
#include "RestoreUtf8.h"
#include "UnUtf8.h"

std::string Utf8Of(const FString& Text)
{
	return appToUtf8(Text);
}
