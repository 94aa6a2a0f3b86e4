// The "ANSI code page" of the POSIX back end, which is UTF-8, and the
// form in which paths reach the system.
#include "PosixInternal.h"

#include <cstdlib>
#include <cstring>

// A byte that is not UTF-8 becomes a lone surrogate rather than the
// default character: the text is mostly a path, which the system then
// refuses instead of taking the one with '?' for it.
void PlatAnsiToWide(const char* Text, char16_t* Buffer, uint32_t Size)
{
	if (Buffer)
		PlatUtf8ToWideMarked(Text, Buffer, Size);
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
	return static_cast<uint32_t>(PlatUtf8ToWideMarked(Text, nullptr, static_cast<size_t>(-1)) + 1);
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
	// A lone surrogate has no UTF-8 form: as '?' it would name another
	// file, so the path is refused.
	for (size_t i = 0; i < Length; i++)
	{
		if (PlatIsHighSurrogate(Path[i]) && i + 1 < Length && PlatIsLowSurrogate(Path[i + 1]))
			i++;
		else if (PlatIsHighSurrogate(Path[i]) || PlatIsLowSurrogate(Path[i]))
		{
			PosixFail(PLAT_ERROR_INVALID_NAME);
			return;
		}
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
