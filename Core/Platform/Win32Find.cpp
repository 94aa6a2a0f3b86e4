// Find first / next on Windows. The whole search is read when it starts
// and sorted the way the POSIX back end sorts (ASCII case folded, the
// plain order breaking ties), so a run gives the same order on both; the
// system's own order depends on the file system. A name counts only when
// its long form matches the pattern: the system also matches the short
// 8.3 alias, which would let "*.uxx" take "a.uxxold" on volumes that keep
// such aliases and not on others.
#include "Win32Internal.h"
#include "SharedPlatform.h"

#include <cstdlib>
#include <cstring>

namespace
{
	// Upper-cases Length units of Text in place, as the file system
	// compares names.
	void FoldSystem(char16_t* Text, size_t Length)
	{
		if (Length > 0)
			LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, Win32Wide(Text), static_cast<int>(Length), Win32Wide(Text),
				static_cast<int>(Length));
	}

	// '*' matches any run of units, '?' exactly one; both texts are folded.
	bool MatchWildcard(const char16_t* Name, const char16_t* Pattern, const char16_t* PatternEnd)
	{
		const char16_t* StarPattern = nullptr;
		const char16_t* StarName = nullptr;
		while (*Name)
		{
			if (Pattern < PatternEnd && *Pattern == '*')
			{
				StarPattern = ++Pattern;
				StarName = Name;
			}
			else if (Pattern < PatternEnd && (*Pattern == '?' || *Pattern == *Name))
			{
				Pattern++;
				Name++;
			}
			else if (StarPattern)
			{
				Pattern = StarPattern;
				Name = ++StarName;
			}
			else
				return false;
		}
		while (Pattern < PatternEnd && *Pattern == '*')
			Pattern++;
		return Pattern == PatternEnd;
	}

	// The last component of the pattern, folded, for the long-name test.
	struct FWildcard
	{
		char16_t* Text = nullptr;
		size_t Length = 0;

		explicit FWildcard(const char16_t* Pattern)
		{
			const char16_t* Start = Pattern;
			for (const char16_t* p = Pattern; *p; p++)
				if (*p == '\\' || *p == '/' || *p == ':')
					Start = p + 1;
			Length = PlatWideLength(Start);
			Text = static_cast<char16_t*>(malloc((Length + 1) * sizeof(char16_t)));
			if (!Text)
				return;
			memcpy(Text, Start, (Length + 1) * sizeof(char16_t));
			FoldSystem(Text, Length);
		}
		~FWildcard() { free(Text); }
		FWildcard(const FWildcard&) = delete;
		FWildcard& operator=(const FWildcard&) = delete;

		// As the system has it, a pattern ending in ".*" also takes names
		// without an extension.
		bool Matches(const char16_t* Name) const
		{
			if (!Text)
				return true; // no memory for the test: keep the system's answer
			char16_t Folded[260];
			Win32CopyWide(Folded, 260, Name);
			FoldSystem(Folded, PlatWideLength(Folded));
			if (MatchWildcard(Folded, Text, Text + Length))
				return true;
			return Length >= 2 && Text[Length - 2] == '.' && Text[Length - 1] == '*'
				&& MatchWildcard(Folded, Text, Text + Length - 2);
		}
	};

	bool IsDots(const char16_t* Name)
	{
		return Name[0] == '.' && (Name[1] == 0 || (Name[1] == '.' && Name[2] == 0));
	}

	// Keeps Entry when it is neither "." nor ".." and its long name
	// matches. False only when memory ran out.
	bool Keep(FPlatFindList& Find, const FWildcard& Wildcard, const FPlatFindData& Entry)
	{
		if (IsDots(Entry.Name) || !Wildcard.Matches(Entry.Name))
			return true;
		return PlatFindListAppend(Find, Entry);
	}

	// Runs the system's search over Pattern into Find. 0 and the last
	// error set when the search cannot start or memory runs out.
	int CollectWide(const char16_t* Pattern, const FWildcard& Wildcard, FPlatFindList& Find)
	{
		WIN32_FIND_DATAW Data;
		const HANDLE Search = FindFirstFileW(Win32Wide(Pattern), &Data);
		if (Search == INVALID_HANDLE_VALUE)
			return 0;
		FPlatFindData Entry;
		bool Ok = true;
		do
		{
			Win32CopyWide(Entry.Name, 260, Data.cFileName);
			Entry.Attributes = Win32Attributes(Data.dwFileAttributes);
			Entry.Inexact = 0;
			Ok = Keep(Find, Wildcard, Entry);
		} while (Ok && FindNextFileW(Search, &Data));
		FindClose(Search);
		return Ok ? 1 : Win32Fail(ERROR_NOT_ENOUGH_MEMORY);
	}

	int CollectAnsi(const char16_t* Pattern, const FWildcard& Wildcard, FPlatFindList& Find)
	{
		const FWin32AnsiText Narrow(Pattern);
		if (!Narrow.Ok())
			return 0;
		WIN32_FIND_DATAA Data;
		const HANDLE Search = FindFirstFileA(Narrow.Get(), &Data);
		if (Search == INVALID_HANDLE_VALUE)
			return 0;
		FPlatFindData Entry;
		bool Ok = true;
		do
		{
			PlatAnsiToWide(Data.cFileName, Entry.Name, 260);
			Entry.Attributes = Win32Attributes(Data.dwFileAttributes);
			// The system puts '?', which no name may hold, for each
			// character the code page lacks.
			Entry.Inexact = strchr(Data.cFileName, '?') ? 1 : 0;
			Ok = Keep(Find, Wildcard, Entry);
		} while (Ok && FindNextFileA(Search, &Data));
		FindClose(Search);
		return Ok ? 1 : Win32Fail(ERROR_NOT_ENOUGH_MEMORY);
	}
}

FPlatFind PlatRealFindFirst(const char16_t* Pattern, FPlatFindData* Data)
{
	if (!Pattern || !Data)
	{
		Win32Fail(ERROR_INVALID_PARAMETER);
		return nullptr;
	}
	FPlatFindList* Find = PlatFindListNew();
	if (!Find)
		return nullptr;
	const FWildcard Wildcard(Pattern);
	const int Read = Win32UseWide() ? CollectWide(Pattern, Wildcard, *Find) : CollectAnsi(Pattern, Wildcard, *Find);
	if (!Read)
	{
		PlatFindListFree(Find);
		return nullptr;
	}
	return PlatFindListFinish(Find, Data);
}
