#include "RestoreGameIni.h"
#include "FConfigCacheIni.h"
#include "RestoreFolders.h"
#include "UnPackageKind.h"

const TCHAR* const GGameIniSection = TEXT("Core.System");

namespace
{
	const TCHAR* const HN_DefaultIni = TEXT("Default.ini");

	BOOL IsBlank(TCHAR C)
	{
		return C == ' ' || C == '\t';
	}

	FString Trimmed(const FString& Text)
	{
		INT Start = 0, End = Text.Length();
		while (Start < End && IsBlank(Text(Start)))
			Start++;
		while (End > Start && IsBlank(Text(End - 1)))
			End--;
		return Text.Mid(Start, End - Start);
	}

	BOOL IsKey(const FString& Key, const TCHAR* Name)
	{
		return appStricmp(*Trimmed(Key), Name) == 0;
	}

	// Why the file cannot be read, with the system's text; null when it
	// may be (reading it tells the rest).
	const TCHAR* ReadProblem(const FString& File)
	{
		FFileInfo Info;
		if (!GFileManager->GetFileInfo(*File, Info, 1))
			return appSystemErrorText();
		if (!Info.bRegular)
			return TEXT("it is no plain file");
		return nullptr;
	}

	FString CannotRead(const FString& File, const TCHAR* Problem)
	{
		return FString::Format(TEXT("the ini %s cannot be read: %s"), *File, Problem);
	}
}

// The framework's reader takes the file as 8-bit text or UTF-16 with a
// byte-order mark, a section by its name in any letter case.
BOOL FRestoreGameIni::Read(const FString& File, FString& Error)
{
	Paths.Clear();
	CachePath = CacheExt = FString();
	bHasPurge = 0;
	PurgeDays = 0;
	FConfigFile Config;
	if (!Config.Read(*File, Error))
		return 0;
	const FIniSection* Section = Config.Find(FString(GGameIniSection));
	if (!Section)
		return 0;
	// Repeated keys are all kept, in the order written; of the single
	// values the last one counts, as a lookup of the framework gives it.
	for (INT i = 0; i < Section->Num(); i++)
	{
		const FString& Key = Section->PairAt(i).Key;
		const FString Value = Trimmed(Section->PairAt(i).Value);
		if (IsKey(Key, TEXT("Paths")))
		{
			if (Value.Length())
				Paths.Append(Value);
		}
		else if (IsKey(Key, TEXT("CachePath")))
			CachePath = Value;
		else if (IsKey(Key, TEXT("CacheExt")))
			CacheExt = Value;
		else if (IsKey(Key, TEXT("PurgeCacheDays")))
		{
			bHasPurge = 1;
			PurgeDays = appAtoi(*Value);
		}
	}
	return 1;
}

BOOL FRestoreGameIni::Load(const FString& Game, const FString& IniPath, FString& Error)
{
	if (IniPath.Length() == 0)
		return FindInSystemFolder(Game, Error);
	if (const TCHAR* Problem = ReadProblem(IniPath))
	{
		Error = CannotRead(IniPath, Problem);
		return 0;
	}
	Path = IniPath;
	FString Problem;
	const BOOL HasSection = Read(IniPath, Problem);
	if (Problem.Length())
	{
		Error = CannotRead(IniPath, *Problem);
		return 0;
	}
	if (!HasSection)
		Note = FString::Format(TEXT("%s has no [%s] section"), *IniPath, GGameIniSection);
	else if (Paths.Num() == 0)
		Note = FString::Format(TEXT("%s has no Paths= in [%s]"), *IniPath, GGameIniSection);
	return 1;
}

BOOL FRestoreGameIni::FindInSystemFolder(const FString& Game, FString& Error)
{
	const FString System = Game * ExistingFolderCase(Game, FString(GSystemFolder));
	TArray<FFolderEntry> Listing;
	GFileManager->ListFolder(Listing, *(System * TEXT("*.ini")));
	FString Best;
	SQWORD BestTime = 0;
	for (INT i = 0; i < Listing.Num(); i++)
	{
		const FString File = System * Listing(i).Name;
		FFileInfo Info;
		if (Listing(i).bFolder || appStricmp(*Listing(i).Name, HN_DefaultIni) == 0 || !GFileManager->GetFileInfo(*File, Info, 1) || !Info.bRegular)
			continue;
		FString Problem;
		const BOOL HasSection = Read(File, Problem);
		// One that cannot be read whole might be the one the game uses.
		if (Problem.Length())
		{
			Error = CannotRead(File, *Problem);
			return 0;
		}
		if (!HasSection || Paths.Num() == 0)
			continue;
		Candidates++;
		if (Best.Length() == 0 || Info.WriteTime > BestTime)
		{
			Best = File;
			BestTime = Info.WriteTime;
		}
	}
	if (Best.Length() == 0)
	{
		Paths.Clear();
		CachePath = CacheExt = FString();
		bHasPurge = 0;
		Note = FString::Format(TEXT("no ini in %s has Paths= in [%s]"), *System, GGameIniSection);
		return 1;
	}
	Path = Best;
	FString Problem;
	Read(Best, Problem);
	if (Problem.Length())
	{
		Error = CannotRead(Best, *Problem);
		return 0;
	}
	return 1;
}
