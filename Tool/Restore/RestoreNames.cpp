#include "RestoreNames.h"

namespace
{
	// C0, DEL and C1.
	BOOL IsControl(TCHAR C)
	{
		return C < 0x20 || (C >= 0x7F && C <= 0x9F);
	}

	const TCHAR* const BidiReason = TEXT("the name holds a bidirectional control character");
	const TCHAR* const FormatReason = TEXT("the name holds an invisible formatting character");
	const TCHAR* const SeparatorReason = TEXT("the name holds a line or paragraph separator");

	// Every format character and every line and paragraph separator
	// (Unicode's categories Cf, Zl and Zp): shown as nothing, they make a
	// name look like another; the marks, embeddings, overrides and
	// isolates show it in another order than it is spelt ("gpj.exe" as
	// "exe.jpg"); a separator breaks the line it is shown on.
	const struct
	{
		DWORD First, Last;
		const TCHAR* Reason;
	} HiddenCharacters[] = {
		{ 0x00AD, 0x00AD, FormatReason },
		{ 0x0600, 0x0605, FormatReason },
		{ 0x061C, 0x061C, BidiReason },
		{ 0x06DD, 0x06DD, FormatReason },
		{ 0x070F, 0x070F, FormatReason },
		{ 0x0890, 0x0891, FormatReason },
		{ 0x08E2, 0x08E2, FormatReason },
		{ 0x180E, 0x180E, FormatReason },
		{ 0x200B, 0x200D, FormatReason },
		{ 0x200E, 0x200F, BidiReason },
		{ 0x2028, 0x2029, SeparatorReason },
		{ 0x202A, 0x202E, BidiReason },
		{ 0x2060, 0x2064, FormatReason },
		{ 0x2066, 0x2069, BidiReason },
		{ 0x206A, 0x206F, FormatReason },
		{ 0xFEFF, 0xFEFF, FormatReason },
		{ 0xFFF9, 0xFFFB, FormatReason },
		{ 0x110BD, 0x110BD, FormatReason },
		{ 0x110CD, 0x110CD, FormatReason },
		{ 0x13430, 0x1343F, FormatReason },
		{ 0x1BCA0, 0x1BCA3, FormatReason },
		{ 0x1D173, 0x1D17A, FormatReason },
		{ 0xE0001, 0xE0001, FormatReason },
		{ 0xE0020, 0xE007F, FormatReason },
	};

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

	// The reason for the first hidden character of Name, or null.
	const TCHAR* HiddenCharacterReason(const TCHAR* Name, INT Length)
	{
		for (INT i = 0; i < Length; i++)
		{
			DWORD Code = Name[i];
			if (IsHighSurrogate(Name[i]) && i + 1 < Length && IsLowSurrogate(Name[i + 1]))
			{
				Code = 0x10000 + (((DWORD)Name[i] - 0xD800) << 10) + ((DWORD)Name[i + 1] - 0xDC00);
				i++;
			}
			for (const auto& Range : HiddenCharacters)
				if (Code >= Range.First && Code <= Range.Last)
					return Range.Reason;
		}
		return nullptr;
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
		if (const TCHAR* Reason = HiddenCharacterReason(Name, Length))
			return Reason;
		if (HasLoneSurrogate(Name, Length))
			return TEXT("the name holds a lone surrogate, which is no character");
		for (INT i = 0; i < Length; i++)
			if (IsForbiddenOnWindows(Name[i]))
				return TEXT("the name holds a character that Windows forbids in file names");
		if (Name[Length - 1] == '.' || Name[Length - 1] == ' ')
			return TEXT("the name ends with a dot or a blank");
		if (IsReservedDeviceName(Name, Length))
			return TEXT("the name is a reserved device name");
		// The next run would take the package for a copy of its own that
		// was left behind.
		if (IsTempFileName(Name))
			return TEXT("the name has the form of this program's temporary files");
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
	return RefusedFileNameReason(appPathWithExtension(Name, Extension));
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
