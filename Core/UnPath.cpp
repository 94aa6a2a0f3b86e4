// Taking path text apart (UnPath.h).
#include "UnPath.h"

namespace
{
	// The index of the dot at Dot in Path's name; -1 when the name has none.
	INT NameDot(const FString& Path, EPathDot Dot)
	{
		const INT Start = appPathLastSeparator(Path) + 1;
		INT Found = -1;
		for (INT i = Start; i < Path.Length(); i++)
		{
			if (Path(i) != '.')
				continue;
			Found = i;
			if (Dot == PATH_FIRST_DOT)
				break;
		}
		return Found;
	}
}

INT appPathLastSeparator(const FString& Path)
{
	for (INT i = Path.Length() - 1; i >= 0; i--)
		if (appIsPathSeparator(Path(i)))
			return i;
	return -1;
}

FString appPathFolder(const FString& Path)
{
	const INT Sep = appPathLastSeparator(Path);
	return Sep == -1 ? FString() : Path.Left(Sep);
}

FString appPathName(const FString& Path)
{
	return Path.Mid(appPathLastSeparator(Path) + 1);
}

FString appPathStem(const FString& Path, EPathDot Dot)
{
	const INT Start = appPathLastSeparator(Path) + 1;
	const INT Cut = NameDot(Path, Dot);
	return Path.Mid(Start, (Cut == -1 ? Path.Length() : Cut) - Start);
}

FString appPathExtension(const FString& Path)
{
	const INT Cut = NameDot(Path, PATH_LAST_DOT);
	return Cut == -1 ? FString() : Path.Mid(Cut + 1);
}

void appPathParts(const FString& Path, TArray<FString>& Parts, EPathEmptyParts Empty)
{
	for (INT Start = 0; Start < Path.Length();)
	{
		INT End = Start;
		while (End < Path.Length() && !appIsPathSeparator(Path(End)))
			End++;
		if (End > Start || Empty == PATH_KEEP_EMPTY)
			Parts.Append(Path.Mid(Start, End - Start));
		Start = End + 1;
	}
}
