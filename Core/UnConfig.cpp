// The configuration cache over INI files: files are loaded on first use,
// held as sections of key/value pairs, and written back only when changed.
#include "FConfigCacheIni.h"
#include "FFileManager.h"
#include "FOutputDevice.h"
#include "UnString.h"

FConfigCache* GConfig = nullptr;

namespace
{
	BOOL IsLineBreak(TCHAR C)
	{
		return C == '\r' || C == '\n';
	}

	// Adds one "Key=Value" line to Section; the value loses one pair of
	// enclosing double quotes (a lone quote counts as such a pair).
	void ParsePair(FIniSection& Section, const FString& Line, INT Equals)
	{
		const FString Key = Line.Left(Equals);
		FString Value = Line.Mid(Equals + 1);
		const INT Length = Value.Length();
		if (Length && Value[0] == '"' && Value[Length - 1] == '"')
			Value = Length > 2 ? Value.Mid(1, Length - 2) : FString();
		Section.Insert(Key, Value);
	}

	// The characters of Text from Start to End, less its NULs.
	FString WithoutNuls(const FString& Text, INT Start, INT End)
	{
		TArray<TCHAR> Kept;
		for (INT i = Start; i < End; i++)
			if (Text(i))
				Kept.Append(Text(i));
		Kept.Append(0);
		return FString(&Kept(0));
	}
}

// ---------------------------------------------------------------------------
// One file.

BOOL FConfigFile::Read(const TCHAR* Filename, FString& Error)
{
	TMap<FString, FIniSection>::operator=(TMap<FString, FIniSection>());
	FString Text;
	if (!appReadTextFile(Text, Filename, Error))
		return 0;
	Parse(Text);
	return 1;
}

void FConfigFile::Parse(const FString& Text)
{
	FIniSection* Current = nullptr;
	const INT End = Text.Length();
	for (INT At = 0; At < End; )
	{
		// Any run of line ends is one break, so empty lines vanish.
		while (At < End && IsLineBreak(Text(At)))
			At++;
		const INT Start = At;
		BOOL HasNul = 0;
		while (At < End && !IsLineBreak(Text(At)))
			HasNul |= Text(At++) == 0;
		// A NUL is passed over: as the end of the text it would hide the
		// rest of its line and every line after it.
		const FString Line = HasNul ? WithoutNuls(Text, Start, At) : Text.Mid(Start, At - Start);
		const INT Length = Line.Length();
		if (Length == 0)
			continue;
		if (Line[0] == '[' && Line[Length - 1] == ']')
		{
			const FString Name = Line.Mid(1, Length - 2);
			Current = Find(Name);
			if (!Current)
				Current = Insert(Name, FIniSection());
		}
		else if (Current)
		{
			const TCHAR* Equals = appStrchr(*Line, '=');
			if (Equals)
				ParsePair(*Current, Line, (INT)(Equals - *Line));
		}
	}
}

void FConfigFile::Write(const TCHAR* Filename)
{
	if (!Modified || NeverSave)
		return;
	// Cleared first: a failed write is not tried again.
	Modified = 0;
	FString Text;
	for (const auto& Section : *this)
	{
		Text += TEXT("[");
		Text += Section.Key;
		Text += TEXT("]\r\n");
		for (const auto& Line : Section.Value)
		{
			Text += Line.Key;
			Text += TEXT("=");
			Text += Line.Value;
			Text += TEXT("\r\n");
		}
		Text += TEXT("\r\n");
	}
	try
	{
		appSaveTextFile(Text, Filename);
	}
	catch (const TCHAR*)
	{
		// Not reported; the values stay in memory.
	}
}

// ---------------------------------------------------------------------------
// The cache.

FConfigCache* FConfigCacheIni::Create()
{
	return new FConfigCacheIni();
}

FConfigCacheIni::~FConfigCacheIni()
{
	Flush(1, nullptr);
}

FString FConfigCacheIni::NormalName(const TCHAR* Filename) const
{
	FString Normal(Filename ? Filename : *SystemFile);
	const INT Length = Normal.Length();
	if (Length < 5 || (Normal[Length - 4] != '.' && Normal[Length - 5] != '.'))
		Normal += TEXT(".ini");
	if (appStricmp(*Normal, TEXT("User.ini")) == 0)
		return UserFile;
	if (appStricmp(*Normal, TEXT("System.ini")) == 0)
		return SystemFile;
	return Normal;
}

FConfigFile* FConfigCacheIni::FindFile(const TCHAR* Filename, BOOL CreateIfNotFound)
{
	const FString Normal = NormalName(Filename);
	if (FConfigFile* File = Find(Normal))
		return File;
	const BOOL Exists = GFileManager->FileSize(*Normal) >= 0;
	if (!Exists && !CreateIfNotFound)
		return nullptr;
	// A file that is there but cannot be read whole is not taken for an
	// empty one: it stays unloaded, and so without values.
	FConfigFile* File = Insert(Normal, FConfigFile());
	FString Error;
	if (!File->Read(*Normal, Error) && Exists)
	{
		RemoveKey(Normal);
		return nullptr;
	}
	return File;
}

BOOL FConfigCacheIni::Load(const TCHAR* Filename, FString& Error)
{
	Error = FString();
	const FString Normal = NormalName(Filename);
	if (Find(Normal))
		return 1;
	if (Insert(Normal, FConfigFile())->Read(*Normal, Error))
		return 1;
	RemoveKey(Normal);
	return 0;
}

BOOL FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const TCHAR* Filename)
{
	Value.Clear();
	FConfigFile* File = FindFile(Filename, 0);
	if (!File)
		return 0;
	FIniSection* Sec = File->Find(FString(Section));
	if (!Sec)
		return 0;
	const FString* Found = Sec->Find(FString(Key));
	if (!Found)
		return 0;
	Value = *Found;
	return 1;
}

FString FConfigCacheIni::GetStr(const TCHAR* Section, const TCHAR* Key, const TCHAR* Filename)
{
	FString Result;
	GetString(Section, Key, Result, Filename);
	return Result;
}

BOOL FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, INT& Value, const TCHAR* Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
		return 0;
	Value = appAtoi(*Text);
	return 1;
}

BOOL FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, FLOAT& Value, const TCHAR* Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
		return 0;
	Value = appToFloat(*Text);
	return 1;
}

BOOL FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, BOOL& Value, const TCHAR* Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
		return 0;
	Value = appStricmp(*Text, TEXT("True")) == 0 || appAtoi(*Text) == 1;
	return 1;
}

BOOL FConfigCacheIni::GetSection(const TCHAR* Section, TArray<FString>& Lines, const TCHAR* Filename)
{
	Lines.Clear();
	FConfigFile* File = FindFile(Filename, 0);
	if (!File)
		return 0;
	FIniSection* Sec = File->Find(FString(Section));
	if (!Sec)
		return 0;
	for (const auto& Line : *Sec)
		Lines.Append(Line.Key + TEXT("=") + Line.Value);
	return 1;
}

FIniSection* FConfigCacheIni::FindSection(const TCHAR* Section, BOOL Force, BOOL Const, const TCHAR* Filename)
{
	FConfigFile* File = FindFile(Filename, Force);
	if (!File)
		return nullptr;
	const FString Name(Section);
	FIniSection* Sec = File->Find(Name);
	if (!Sec)
	{
		if (!Force)
			return nullptr;
		Sec = File->Insert(Name, FIniSection());
	}
	// The caller may change the section in place.
	if (Force || !Const)
		File->Modified = 1;
	return Sec;
}

void FConfigCacheIni::EmptySection(const TCHAR* Section, const TCHAR* Filename)
{
	FConfigFile* File = FindFile(Filename, 0);
	if (File && File->RemoveKey(FString(Section)))
		File->Modified = 1;
}

void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const TCHAR* Filename)
{
	FConfigFile* File = FindFile(Filename, 1);
	if (!File)
		return;
	const FString SectionName(Section);
	FIniSection* Sec = File->Find(SectionName);
	if (!Sec)
		Sec = File->Insert(SectionName, FIniSection());
	const FString KeyName(Key);
	FString* Found = Sec->Find(KeyName);
	if (!Found)
	{
		Sec->Insert(KeyName, FString(Value));
		File->Modified = 1;
	}
	else if (appStricmp(**Found, Value) != 0)
	{
		*Found = Value;
		File->Modified = 1;
	}
}

void FConfigCacheIni::SetBool(const TCHAR* Section, const TCHAR* Key, BOOL Value, const TCHAR* Filename)
{
	SetString(Section, Key, Value ? TEXT("True") : TEXT("False"), Filename);
}

void FConfigCacheIni::SetInt(const TCHAR* Section, const TCHAR* Key, INT Value, const TCHAR* Filename)
{
	TCHAR Text[1024];
	appFormatFixed(Text, TEXT("%i"), Value);
	SetString(Section, Key, Text, Filename);
}

void FConfigCacheIni::SetFloat(const TCHAR* Section, const TCHAR* Key, FLOAT Value, const TCHAR* Filename)
{
	TCHAR Text[1024];
	appFormatFixed(Text, TEXT("%f"), (DOUBLE)Value);
	SetString(Section, Key, Text, Filename);
}

void FConfigCacheIni::Flush(BOOL Read, const TCHAR* Filename)
{
	for (auto& File : *this)
		if (!Filename || appStricmp(*File.Key, Filename) == 0)
			File.Value.Write(*File.Key);
	if (!Read)
		return;
	// A forgotten file is loaded again from disk on its next use.
	if (Filename)
		RemoveKey(FString(Filename));
	else
		TMap<FString, FConfigFile>::operator=(TMap<FString, FConfigFile>());
}

void FConfigCacheIni::Detach(const TCHAR* Filename)
{
	if (FConfigFile* File = FindFile(Filename, 1))
		File->NeverSave = 1;
}

void FConfigCacheIni::Exit()
{
	Flush(1, nullptr);
}

void FConfigCacheIni::Dump(FOutputDevice& Ar)
{
	Ar.Log(TEXT("Files map:"));
	TMap<FString, FConfigFile>::Dump(Ar);
}
