#include "RestoreNames.h"

namespace
{
	// C0, DEL and C1.
	BOOL IsControl(TCHAR C)
	{
		return C < 0x20 || (C >= 0x7F && C <= 0x9F);
	}

	// The embeddings, overrides and isolates that make a name show in
	// another order than it is spelt ("gpj.exe" shown as "exe.jpg").
	BOOL IsBidiControl(TCHAR C)
	{
		return (C >= 0x202A && C <= 0x202E) || (C >= 0x2066 && C <= 0x2069);
	}

	BOOL IsHighSurrogate(TCHAR C)
	{
		return C >= 0xD800 && C <= 0xDBFF;
	}

	BOOL IsLowSurrogate(TCHAR C)
	{
		return C >= 0xDC00 && C <= 0xDFFF;
	}

	// A half of a pair without its other half is no character: the file
	// system would store it differently on each system, or refuse it.
	BOOL HasLoneSurrogate(const TCHAR* Name, INT Length)
	{
		for (INT i = 0; i < Length; i++)
		{
			if (IsHighSurrogate(Name[i]) && i + 1 < Length && IsLowSurrogate(Name[i + 1]))
				i++;
			else if (IsHighSurrogate(Name[i]) || IsLowSurrogate(Name[i]))
				return 1;
		}
		return 0;
	}

	BOOL IsForbiddenOnWindows(TCHAR C)
	{
		return appStrchr(TEXT("<>:\"|?*"), C) != nullptr;
	}

	// CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9 (and the superscript
	// digits that newer Windows versions count too), with any extension:
	// Windows opens the device for "con.utx" as well.
	BOOL IsReservedDeviceName(const TCHAR* Name, INT Length)
	{
		INT Stem = 0;
		while (Stem < Length && Name[Stem] != '.')
			Stem++;
		while (Stem > 0 && Name[Stem - 1] == ' ')
			Stem--;
		if (Stem == 3)
		{
			static const TCHAR* const Plain[] = { TEXT("CON"), TEXT("PRN"), TEXT("AUX"), TEXT("NUL") };
			for (const TCHAR* Device : Plain)
				if (appStrnicmp(Name, Device, 3) == 0)
					return 1;
			return 0;
		}
		if (Stem != 4 || (appStrnicmp(Name, TEXT("COM"), 3) != 0 && appStrnicmp(Name, TEXT("LPT"), 3) != 0))
			return 0;
		const TCHAR Digit = Name[3];
		return (Digit >= '1' && Digit <= '9') || Digit == 0xB9 || Digit == 0xB2 || Digit == 0xB3;
	}
}

namespace
{
	const TCHAR* RefusedNameReason(const TCHAR* Name, INT Length)
	{
		if (Length == 0)
			return TEXT("the name is empty");
		for (INT i = 0; i < Length; i++)
			if (appIsPathSeparator(Name[i]))
				return TEXT("the name holds a path separator");
		for (INT i = 0; i + 1 < Length; i++)
			if (Name[i] == '.' && Name[i + 1] == '.')
				return TEXT("the name holds \"..\"");
		for (INT i = 0; i < Length; i++)
			if (IsControl(Name[i]))
				return TEXT("the name holds a control character");
		for (INT i = 0; i < Length; i++)
			if (IsBidiControl(Name[i]))
				return TEXT("the name holds a bidirectional control character");
		if (HasLoneSurrogate(Name, Length))
			return TEXT("the name holds a lone surrogate, which is no character");
		for (INT i = 0; i < Length; i++)
			if (IsForbiddenOnWindows(Name[i]))
				return TEXT("the name holds a character that Windows forbids in file names");
		if (Name[Length - 1] == '.' || Name[Length - 1] == ' ')
			return TEXT("the name ends with a dot or a blank");
		if (IsReservedDeviceName(Name, Length))
			return TEXT("the name is a reserved device name");
		return nullptr;
	}
}

const TCHAR* RefusedFileNameReason(const FString& FileName)
{
	return RefusedNameReason(*FileName, FileName.Length());
}

const TCHAR* RefusedPackageNameReason(const FString& Name, const FString& Extension)
{
	if (const TCHAR* Reason = RefusedFileNameReason(Name))
		return Reason;
	if (Extension.Length() == 0)
		return TEXT("the extension is empty");
	if (const TCHAR* Reason = RefusedFileNameReason(Extension))
		return Reason;
	return RefusedFileNameReason(Name + TEXT(".") + Extension);
}

const TCHAR* RefusedFolderReason(const FString& Folder)
{
	if (Folder.Length() == 0)
		return TEXT("the folder is empty");
	if (appIsPathSeparator(Folder(0)))
		return TEXT("the folder must lie inside the game folder");
	// Each part between separators on its own; a trailing separator is
	// allowed.
	TArray<FString> Parts;
	appPathParts(Folder, Parts, PATH_KEEP_EMPTY);
	for (INT i = 0; i < Parts.Num(); i++)
		if (const TCHAR* Reason = RefusedFileNameReason(Parts(i)))
			return Reason;
	return nullptr;
}
