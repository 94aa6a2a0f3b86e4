// The "ANSI code page" of the POSIX back end, which is UTF-8, and the
// form in which paths reach the system.
#include "PosixInternal.h"

#include <cstdlib>
#include <cstring>

void PlatAnsiToWide(const char* Text, char16_t* Buffer, uint32_t Size)
{
	PlatUtf8ToWide(Text, Buffer, Size);
}

void PlatWideToAnsi(const char16_t* Text, char* Buffer, uint32_t Size)
{
	PlatWideToUtf8(Text ? Text : u"", PlatWideLength(Text), Buffer, Size, PLAT_LONE_SURROGATE_QUESTION_MARK);
}

uint32_t PlatWideToAnsiSize(const char16_t* Text)
{
	return static_cast<uint32_t>(PlatWideUtf8Length(Text ? Text : u"", PlatWideLength(Text), PLAT_LONE_SURROGATE_QUESTION_MARK) + 1);
}

uint32_t PlatAnsiToWideSize(const char* Text)
{
	return static_cast<uint32_t>(PlatUtf8WideLength(Text ? Text : "") + 1);
}

// ---------------------------------------------------------------------------

FPosixPath::FPosixPath(const char16_t* Path)
{
	Convert(Path, PlatWideLength(Path));
}

FPosixPath::FPosixPath(const char16_t* Path, size_t Length)
{
	Convert(Path, Length);
}

FPosixPath::~FPosixPath()
{
	if (Text && Text != Inline)
		free(Text);
}

void FPosixPath::Convert(const char16_t* Path, size_t Length)
{
	if (!Path)
	{
		PosixFail(PLAT_ERROR_INVALID_PARAMETER);
		return;
	}
	if (Length == 0)
	{
		// Windows refuses the empty path rather than taking the current folder.
		PosixFail(PLAT_ERROR_PATH_NOT_FOUND);
		return;
	}
	const size_t Size = PlatWideUtf8Length(Path, Length, PLAT_LONE_SURROGATE_QUESTION_MARK) + 1;
	char* Buffer = Size <= sizeof(Inline) ? Inline : static_cast<char*>(malloc(Size));
	if (!Buffer)
	{
		PosixFail(PLAT_ERROR_NOT_ENOUGH_MEMORY);
		return;
	}
	PlatWideToUtf8(Path, Length, Buffer, Size, PLAT_LONE_SURROGATE_QUESTION_MARK);
	for (char* p = Buffer; *p; p++)
		if (*p == '\\')
			*p = '/';
	Text = Buffer;
}
