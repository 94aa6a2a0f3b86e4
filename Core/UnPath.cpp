// Taking path text apart (UnPath.h).
#include "UnPath.h"

namespace
{
	// The index of the dot at Dot in Path's name; -1 when the name has none.
	INT NameDot(const FString& Path, EPathDot Dot)
	{
		// Without a separator the search starts at 0; otherwise dots in folder names are passed
		// over, so "a.b/c" has no dot.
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

FString appPathFolderPrefix(const FString& Path)
{
	// The separator stays on, so this text followed by appPathName gives Path again.
	return Path.Left(appPathLastSeparator(Path) + 1);
}

FString appPathName(const FString& Path)
{
	return Path.Mid(appPathLastSeparator(Path) + 1);
}

FString appPathStem(const FString& Path, EPathDot Dot)
{
	const INT Start = appPathLastSeparator(Path) + 1;
	const INT Cut = NameDot(Path, Dot);
	// "a.tar.gz" gives "a" up to the first dot and "a.tar" up to the last; ".x" gives an empty
	// stem.
	return Path.Mid(Start, (Cut == -1 ? Path.Length() : Cut) - Start);
}

FString appPathExtension(const FString& Path)
{
	const INT Cut = NameDot(Path, PATH_LAST_DOT);
	return Cut == -1 ? FString() : Path.Mid(Cut + 1);
}

void appPathParts(const FString& Path, TArray<FString>& Parts, EPathEmptyParts Empty)
{
	// A separator at the very end adds no empty part even with PATH_KEEP_EMPTY: "a//b/" gives "a",
	// "" and "b".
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

FString appExtensionWithoutDot(const FString& Extension)
{
	// A lone "." is returned unchanged.
	return Extension.Length() > 1 && Extension(0) == '.' ? Extension.Mid(1) : Extension;
}

FString appPathWithExtension(const FString& Name, const FString& Extension)
{
	return Name + TEXT(".") + Extension;
}

INT appPathRootLength(const FString& Path)
{
	// Each further character is read only after the one before proved not to be the NUL. "C:/x"
	// gives 3, "C:x" 2, "//host" 2 and "/x" 1.
	const TCHAR* Text = *Path;
	if (appIsPathSeparator(Text[0]))
		return appIsPathSeparator(Text[1]) ? 2 : 1;
	if (Text[0] && Text[1] == ':')
		return appIsPathSeparator(Text[2]) ? 3 : 2;
	return 0;
}

FString appPathJoin(const FString& Folder, const FString& Name)
{
	if (Folder.Length() && appIsPathSeparator(Folder(Folder.Length() - 1)))
		return Folder + Name;
	return Folder * Name;
}

FString appPathJoinParts(const TArray<FString>& Parts, INT From)
{
	FString Result;
	for (INT i = From; i < Parts.Num(); i++)
		Result = Result * Parts(i);
	return Result;
}

FSplitPath::FSplitPath(const FString& Path)
{
	// The root is kept apart from the parts, so Normalize can never remove it with a "..".
	const INT RootLength = appPathRootLength(Path);
	Root = Path.Left(RootLength);
	TArray<FString> All;
	appPathParts(Path.Mid(RootLength), All, PATH_SKIP_EMPTY);
	for (const FString& Part : All)
		if (Part != TEXT("."))
			Parts.Append(Part);
}

FString FSplitPath::Join(INT Count) const
{
	FString Result = Root;
	// Count must not exceed the number of parts; 0 gives the root alone, or "." without one.
	for (INT i = 0; i < Count; i++)
		Result = appPathJoin(Result, Parts(i));
	return Result.Length() ? Result : FString(TEXT("."));
}

void FSplitPath::Normalize()
{
	const FString Up(TEXT(".."));
	TArray<FString> Done;
	for (const FString& Part : Parts)
	{
		// "a/../../b" becomes "../b": the first ".." removes "a", the second finds nothing to
		// remove and stays. Under a root it is dropped instead, so "/a/../../b" becomes "/b".
		if (Part != Up)
			Done.Append(Part);
		else if (Done.Num() && Done(Done.Num() - 1) != Up)
			Done.RemoveAt(Done.Num() - 1);
		else if (Root.Length() == 0)
			Done.Append(Part);
	}
	Parts = Done;
}

FString appPathNormalize(const FString& Path)
{
	FSplitPath Split(Path);
	Split.Normalize();
	return Split.Join();
}
