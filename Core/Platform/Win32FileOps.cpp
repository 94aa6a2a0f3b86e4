// Attributes, delete, move and copy: the Windows calls themselves.
#include "Win32Internal.h"

// Path operations go through Win32PathCall, or Win32PathCall2 for two paths, each given a wide and
// an ANSI form of the same call. The calls that change something answer 1 or 0. Attribute queries
// instead pass the system's bits through a mapping that keeps just read-only, directory and
// reparse point.
uint32_t Win32Attributes(DWORD Attributes)
{
	uint32_t Result = 0;
	if (Attributes & FILE_ATTRIBUTE_READONLY)
		Result |= PLAT_ATTR_READONLY;
	if (Attributes & FILE_ATTRIBUTE_DIRECTORY)
		Result |= PLAT_ATTR_DIRECTORY;
	if (Attributes & FILE_ATTRIBUTE_REPARSE_POINT)
		Result |= PLAT_ATTR_REPARSE_POINT;
	// A file whose only flag is FILE_ATTRIBUTE_ARCHIVE sets no bit above and counts as normal, so
	// the result is never empty.
	return Result ? Result : PLAT_ATTR_NORMAL;
}

uint32_t PlatRealGetAttributes(const char16_t* Path)
{
	const DWORD Attributes = Win32PathCall(
		Path, INVALID_FILE_ATTRIBUTES,
		[](const wchar_t* Wide) { return GetFileAttributesW(Wide); },
		[](const char* Ansi) { return GetFileAttributesA(Ansi); });
	// Tested before the mapping because INVALID_FILE_ATTRIBUTES has every bit set and would
	// otherwise pass for a read-only directory that is also a reparse point.
	return Attributes == INVALID_FILE_ATTRIBUTES ? PLAT_ATTR_INVALID : Win32Attributes(Attributes);
}

int PlatRealSetAttributesNormal(const char16_t* Path)
{
	// Replaces the settable attributes as a whole, so hidden and system go along with read-only.
	// DeleteFile refuses a read-only file until this is done.
	return Win32PathCall(
		Path, 0,
		[](const wchar_t* Wide) { return SetFileAttributesW(Wide, FILE_ATTRIBUTE_NORMAL) ? 1 : 0; },
		[](const char* Ansi) { return SetFileAttributesA(Ansi, FILE_ATTRIBUTE_NORMAL) ? 1 : 0; });
}

int PlatRealDeleteFile(const char16_t* Path)
{
	return Win32PathCall(
		Path, 0,
		[](const wchar_t* Wide) { return DeleteFileW(Wide) ? 1 : 0; },
		[](const char* Ansi) { return DeleteFileA(Ansi) ? 1 : 0; });
}

// Without MOVEFILE_COPY_ALLOWED the system neither replaces Dest nor
// copies to another volume (17): the file manager does that itself, so
// that no half-written file ever stands under Dest's name.
int PlatRealMoveFile(const char16_t* Src, const char16_t* Dest)
{
	return Win32PathCall2(
		Src, Dest, 0,
		[](const wchar_t* From, const wchar_t* To) { return MoveFileExW(From, To, 0) ? 1 : 0; },
		[](const char* From, const char* To) { return MoveFileExA(From, To, 0) ? 1 : 0; });
}

int PlatRealReplaceFile(const char16_t* Src, const char16_t* Dest)
{
	// An existing file at Dest gives way here, unlike in PlatRealMoveFile, but a Dest on another
	// volume still fails because copying is not allowed.
	return Win32PathCall2(
		Src, Dest, 0,
		[](const wchar_t* From, const wchar_t* To) { return MoveFileExW(From, To, MOVEFILE_REPLACE_EXISTING) ? 1 : 0; },
		[](const char* From, const char* To) { return MoveFileExA(From, To, MOVEFILE_REPLACE_EXISTING) ? 1 : 0; });
}

int PlatRealCopyFile(const char16_t* Src, const char16_t* Dest, int FailIfExists)
{
	// Any nonzero FailIfExists refuses a Dest that exists; zero lets the copy overwrite it.
	const BOOL Fail = FailIfExists ? TRUE : FALSE;
	return Win32PathCall2(
		Src, Dest, 0,
		[Fail](const wchar_t* From, const wchar_t* To) { return CopyFileW(From, To, Fail) ? 1 : 0; },
		[Fail](const char* From, const char* To) { return CopyFileA(From, To, Fail) ? 1 : 0; });
}
