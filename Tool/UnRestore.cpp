// The restore run: scan, naming, copying, lines and summary.
#include "FRestore.h"
#include "FArchive.h"
#include "FCacheScan.h"
#include "FFileManager.h"
#include "Platform.h"
#include "RestoreNames.h"
#include "RestoreReport.h"

namespace
{
	enum { COMPARE_CHUNK = 65536, TEMP_NAME_TRIES = 100 };

	BOOL IsFolder(const FString& Path)
	{
		const DWORD Attributes = PlatGetAttributes(*Path);
		return Attributes != PLAT_ATTR_INVALID && (Attributes & PLAT_ATTR_DIRECTORY);
	}

	// A folder that may not be listed would look empty, and the run would
	// end as if there were nothing to restore.
	BOOL CanList(const FString& Path)
	{
		FPlatFindData Data;
		PlatSetLastError(0);
		if (FPlatFind Find = PlatFindFirst(*(Path * TEXT("*")), &Data))
		{
			PlatFindClose(Find);
			return 1;
		}
		return PlatGetLastError() != PLAT_ERROR_ACCESS_DENIED;
	}

	BOOL IsSeparator(TCHAR C)
	{
		return C == '\\' || C == '/';
	}

	// The parts of Path between its separators, empty ones left out.
	void SplitPath(const FString& Path, TArray<FString>& Parts)
	{
		const TCHAR* Text = *Path;
		for (const TCHAR* C = Text; *C;)
		{
			const TCHAR* End = C;
			while (*End && !IsSeparator(*End))
				End++;
			if (End > C)
				Parts.Append(Path.Mid((INT)(C - Text), (INT)(End - C)));
			C = *End ? End + 1 : End;
		}
	}

	// Path made absolute against the current folder, "." and ".." resolved,
	// separators made backslashes and letters folded, so that two forms of
	// one folder compare equal (links are not followed).
	FString ComparablePath(const FString& Path)
	{
		const TCHAR* Text = *Path;
		const BOOL Absolute = IsSeparator(Text[0]) || (Text[0] && Text[1] == ':');
		const FString Full = Absolute ? Path : GFileManager->GetDefaultDirectory() * Path;
		TArray<FString> Given, Parts;
		SplitPath(Full, Given);
		for (INT i = 0; i < Given.Num(); i++)
		{
			if (!appStrcmp(*Given(i), TEXT("..")))
			{
				// Not above a drive: "C:" stays.
				if (Parts.Num() > 0 && !(Parts.Num() == 1 && Parts(0).Length() == 2 && Parts(0)(1) == ':'))
					Parts.RemoveAt(Parts.Num() - 1);
			}
			else if (appStrcmp(*Given(i), TEXT(".")))
				Parts.Append(Given(i));
		}
		FString Result;
		for (INT i = 0; i < Parts.Num(); i++)
			Result += FString(TEXT("\\")) + Parts(i);
		for (INT i = 0; i < Result.Length(); i++)
			Result(i) = appToLower(Result(i));
		return Result;
	}

	// Whether Inner is Outer or lies below it.
	BOOL IsInside(const FString& Inner, const FString& Outer)
	{
		const FString A = ComparablePath(Inner), B = ComparablePath(Outer);
		if (A.Length() < B.Length() || appStrcmp(*A.Left(B.Length()), *B) != 0)
			return 0;
		return A.Length() == B.Length() || A(B.Length()) == '\\';
	}

	// Whether both files can be read and hold the same bytes.
	BOOL SameBytes(const FString& A, const FString& B)
	{
		FArchive* ReaderA = GFileManager->CreateFileReader(*A, 0, &GNull);
		FArchive* ReaderB = GFileManager->CreateFileReader(*B, 0, &GNull);
		BOOL Same = ReaderA && ReaderB && ReaderA->TotalSize() == ReaderB->TotalSize();
		if (Same)
		{
			TArray<BYTE> BufferA, BufferB;
			BufferA.Grow(COMPARE_CHUNK);
			BufferB.Grow(COMPARE_CHUNK);
			try
			{
				for (INT Done = 0, Size = ReaderA->TotalSize(); Same && Done < Size;)
				{
					const INT Chunk = Size - Done < COMPARE_CHUNK ? Size - Done : COMPARE_CHUNK;
					ReaderA->Serialize(&BufferA(0), Chunk);
					ReaderB->Serialize(&BufferB(0), Chunk);
					for (INT i = 0; i < Chunk && Same; i++)
						Same = BufferA(i) == BufferB(i);
					Done += Chunk;
				}
			}
			catch (...)
			{
				Same = 0;
			}
		}
		delete ReaderA;
		delete ReaderB;
		return Same;
	}

	// The folder Relative below Game with each part as it already exists
	// there in any letter case, so that "textures" is used for "Textures"
	// where the file system tells case apart.
	FString ExistingFolderCase(const FString& Game, const FString& Relative)
	{
		TArray<FString> Parts;
		SplitPath(Relative, Parts);
		FString Result;
		for (INT i = 0; i < Parts.Num(); i++)
		{
			TArray<FString> Found;
			GFileManager->FindFiles(Found, *(Game * Result * Parts(i)), 0, 1);
			Result = Result * (Found.Num() ? Found(0) : Parts(i));
		}
		return Result;
	}

	// Has the system write the file to the disk, so that not even a crash
	// leaves it empty once it has its real name.
	BOOL FlushToDisk(const FString& Path)
	{
		FPlatFile File = PlatOpenWrite(*Path, PLAT_OPEN_ALWAYS, 1);
		if (!File)
			return 0;
		const int Flushed = PlatFlushFile(File);
		return PlatClose(File) && Flushed;
	}

	void ClearProgress()
	{
		GFeedback->Logf(HN_Progress, TEXT("%s"), TEXT("                                                  "));
	}

	INT Percent(INT Done, INT Count)
	{
		return Count ? (INT)((SQWORD)Done * 100 / Count) : 100;
	}

	// Follows the scan: progress lines and the files it could not read.
	class FRestoreListener : public FCacheScanListener
	{
	public:
		explicit FRestoreListener(TArray<FRestoreEntry>& InEntries) : Entries(InEntries) {}

		void ReadingFile(INT Index, INT Count, const FString& /*RelativePath*/) override
		{
			Current = Index;
			GFeedback->Logf(HN_Progress, TEXT("Reading cache files %i/%i (%i%%)"), Index + 1, Count, Percent(Index + 1, Count));
		}
		void ReadFailed(const FString& /*RelativePath*/, const TCHAR* Message) override
		{
			FRestoreEntry& Entry = Entries(Current);
			Entry.Outcome = RO_Unreadable;
			Entry.Detail = Message ? Message : TEXT("Exception error!");
		}
		void CrossCheckingRow(INT Row, INT Count) override
		{
			GFeedback->Logf(HN_Progress, TEXT("Cross-checking cache files %i/%i (%i%%)"), Row, Count - 1, Percent(Row, Count - 1));
		}

	private:
		TArray<FRestoreEntry>& Entries;
		INT Current = 0;
	};
}

const TCHAR* OutcomeName(ERestoreOutcome Outcome)
{
	switch (Outcome)
	{
	case RO_Copied: return TEXT("copied");
	case RO_AlreadyThere: return TEXT("already there");
	case RO_Conflict: return TEXT("conflict");
	case RO_BelowRate: return TEXT("below rate");
	case RO_Unnamed: return TEXT("unnamed");
	case RO_Unreadable: return TEXT("unreadable");
	case RO_RefusedName: return TEXT("refused name");
	case RO_CopyFailed: return TEXT("copy failed");
	default: return TEXT("?");
	}
}

FRestore::FRestore(const FRestoreOptions& InOptions)
	: Options(InOptions)
{
}

INT FRestore::CountOf(ERestoreOutcome Outcome) const
{
	INT Count = 0;
	for (INT i = 0; i < Entries.Num(); i++)
		Count += Entries(i).Outcome == Outcome;
	return Count;
}

BOOL FRestore::CheckFolders()
{
	if (!IsFolder(Options.Cache))
	{
		GFeedback->Logf(TEXT("ERROR: the cache folder %s does not exist"), *Options.Cache);
		return 0;
	}
	if (!CanList(Options.Cache))
	{
		GFeedback->Logf(TEXT("ERROR: the cache folder %s cannot be read"), *Options.Cache);
		return 0;
	}
	if (!IsFolder(Options.Game))
	{
		GFeedback->Logf(TEXT("ERROR: the game folder %s does not exist"), *Options.Game);
		return 0;
	}
	return 1;
}

// Nothing may be written in CACHE: no game folder and no report may lie
// there.
BOOL FRestore::CheckOutsideCache()
{
	static const TCHAR* const Extensions[] = { TEXT("u"), TEXT("unr"), TEXT("utx"), TEXT("uax"), TEXT("umx"), TEXT("usm"), TEXT("") };
	TArray<FString> Folders;
	for (const TCHAR* Extension : Extensions)
		Folders.Append(Options.FolderFor(FString(Extension)));
	for (INT i = 0; i < Options.FolderNames.Num(); i++)
		Folders.Append(Options.FolderNames(i));
	for (INT i = 0; i < Folders.Num(); i++)
		if (IsInside(Options.Game * Folders(i), Options.Cache))
		{
			GFeedback->Logf(TEXT("ERROR: the game folder %s lies in the cache folder %s, which is only read"), *(Options.Game * Folders(i)), *Options.Cache);
			return 0;
		}
	if (Options.bJson && IsInside(Options.JsonPath, Options.Cache))
	{
		GFeedback->Logf(TEXT("ERROR: the report %s would lie in the cache folder %s, which is only read"), *Options.JsonPath, *Options.Cache);
		return 0;
	}
	return 1;
}

INT FRestore::Run()
{
	if (!CheckFolders())
		return 1;
	if (!CheckOutsideCache())
		return 2;

	FArchive* Json = nullptr;
	if (Options.bJson)
	{
		// Made now, so that a report that cannot be written stops the run
		// before anything is copied.
		Json = GFileManager->CreateFileWriter(*Options.JsonPath, 0, &GNull);
		if (!Json)
		{
			GFeedback->Logf(TEXT("ERROR: the report %s cannot be written"), *Options.JsonPath);
			return 1;
		}
	}

	GFeedback->Logf(TEXT("%s: %s into %s"), Options.bDryRun ? TEXT("Dry run, nothing is written") : TEXT("Restoring"), *Options.Cache, *Options.Game);
	Scan();
	ClearProgress();
	for (INT i = 0; i < Entries.Num(); i++)
	{
		GFeedback->Logf(HN_Progress, TEXT("%s %i/%i (%i%%)"), Options.bDryRun ? TEXT("Checking") : TEXT("Copying"), i + 1, Entries.Num(), Percent(i + 1, Entries.Num()));
		Place(Entries(i));
		ReportEntry(Entries(i));
	}
	ClearProgress();
	PrintRestoreSummary(*this, Options);

	INT ExitCode = CountOf(RO_CopyFailed) ? 1 : 0;
	if (Json)
	{
		if (!WriteRestoreJson(*Json, *this, Options))
		{
			GFeedback->Logf(TEXT("ERROR: the report %s could not be written"), *Options.JsonPath);
			ExitCode = 1;
		}
		delete Json;
	}
	return ExitCode;
}

void FRestore::Scan()
{
	FCacheScan CacheScan(*Options.Cache, *(Options.Cache * TEXT("cache.ini")));
	const INT Found = CacheScan.Discover();
	GFeedback->Logf(TEXT("Found %i cache files"), Found);
	for (INT i = 0; i < Found; i++)
	{
		FRestoreEntry Entry;
		Entry.RelativePath = CacheScan.GetFiles()(i);
		Entries.Append(Entry);
	}
	if (Found == 0)
		return;
	FRestoreListener Listener(Entries);
	CacheScan.Read(&Listener);
	CacheScan.CrossReference(&Listener);

	// The records keep the order of the files, without those not read.
	INT Next = 0;
	for (INT i = 0; i < CacheScan.Num(); i++)
	{
		const FCacheRecord& Record = *CacheScan.GetRecord(i);
		while (Next < Entries.Num() && appStrcmp(*Entries(Next).RelativePath, Record.GetRelativePath()) != 0)
			Next++;
		if (Next < Entries.Num())
			Name(Entries(Next), Record);
		CacheScan.ReleaseRecord(i);
	}
}

void FRestore::Name(FRestoreEntry& Entry, const FCacheRecord& Record) const
{
	Entry.bRead = 1;
	Entry.Kind = Record.Kind;
	// The game looks for "X.u", not "X.U" on a system that tells case apart.
	Entry.Extension = OutputFolderOf(Record.Extension.GetText());
	Entry.ExtraInfo = Record.ExtraInfo;
	Entry.NameSource = Record.GetNameSource();
	FName Candidate;
	FLOAT Score = 0.f;
	if (!IsExactNameSource(Entry.NameSource) && Record.GetBestCandidate(Candidate, Score))
	{
		Entry.bHasRate = 1;
		Entry.Rate = Score * 100.f;
		Entry.Name = Candidate.GetText();
		Entry.NameSource = NS_CrossReference;
	}
	else
		Entry.Name = Record.GetFinalName();

	if (Entry.Name.Length() == 0)
		Entry.Outcome = RO_Unnamed;
	else if (Entry.bHasRate && Entry.Rate < Options.MinRate)
		Entry.Outcome = RO_BelowRate;
	else
		Entry.Outcome = RO_Copied; // for now: Place decides
}

void FRestore::Place(FRestoreEntry& Entry)
{
	if (Entry.Outcome != RO_Copied)
		return;
	const FString FileName = Entry.Name + TEXT(".") + Entry.Extension;
	if (const TCHAR* Reason = RefusedPackageNameReason(Entry.Name, Entry.Extension))
	{
		Entry.Outcome = RO_RefusedName;
		Entry.Detail = FString::Format(TEXT("\"%s\": %s"), *FileName, Reason);
		return;
	}
	const FString Folder = ExistingFolderCase(Options.Game, Options.FolderFor(Entry.Extension));
	Entry.Destination = Folder * FileName;
	const FString Dest = Options.Game * Entry.Destination;
	const FString Source = Options.Cache * Entry.RelativePath;

	// What has the name already, in any letter case: on disk, or planned
	// by this dry run.
	TArray<FString> Files, Directories;
	GFileManager->FindFiles(Files, *Dest, 1, 0);
	GFileManager->FindFiles(Directories, *Dest, 0, 1);
	const FString Comparable = ComparablePath(Dest);
	for (INT i = 0; i < PlannedDestinations.Num(); i++)
		if (!appStrcmp(*PlannedDestinations(i), *Comparable))
		{
			Entry.Outcome = SameBytes(PlannedSources(i), Source) ? RO_AlreadyThere : RO_Conflict;
			Entry.Detail = TEXT("planned in this run");
			return;
		}
	if (Directories.Num())
	{
		Entry.Outcome = RO_Conflict;
		Entry.Detail = FString::Format(TEXT("a folder %s is there"), *(Folder * Directories(0)));
		return;
	}
	for (INT i = 0; i < Files.Num(); i++)
		if (SameBytes(Options.Game * Folder * Files(i), Source))
		{
			Entry.Outcome = RO_AlreadyThere;
			if (appStrcmp(*Files(i), *FileName) != 0)
				Entry.Detail = FString::Format(TEXT("as %s"), *(Folder * Files(i)));
			return;
		}
	if (Files.Num())
	{
		Entry.Outcome = RO_Conflict;
		Entry.Detail = FString::Format(TEXT("%s holds other content"), *(Folder * Files(0)));
		return;
	}
	if (Options.bDryRun)
	{
		PlannedDestinations.Append(Comparable);
		PlannedSources.Append(Source);
		return;
	}
	Copy(Entry, Folder, Dest, Source);
}

// A copy under a temporary name in the destination folder, renamed into
// place without replacing: an interrupted run leaves no half file under a
// real name, and a file that appeared meanwhile is kept.
void FRestore::Copy(FRestoreEntry& Entry, const FString& Folder, const FString& Dest, const FString& Source)
{
	GFileManager->MakeDirectory(*(Options.Game * Folder), 1);
	FString Temp;
	DWORD Result = CR_DestFailed;
	for (INT Try = 0; Try < TEMP_NAME_TRIES && Result != CR_Ok; Try++)
	{
		Temp = FString::Format(TEXT("%s.restoring-%i.tmp"), *Dest, Try);
		if (PlatGetAttributes(*Temp) != PLAT_ATTR_INVALID)
			continue;
		Result = GFileManager->Copy(*Temp, *Source, 0, 0, 0);
		if (Result != CR_Ok)
			break;
	}
	if (Result == CR_Ok && !FlushToDisk(Temp))
	{
		GFileManager->Delete(*Temp);
		Result = CR_DestFailed;
	}
	if (Result != CR_Ok)
	{
		Entry.Outcome = RO_CopyFailed;
		Entry.Detail = Result == CR_SourceFailed ? FString(TEXT("the cache file could not be read")) : FString::Format(TEXT("%s could not be written"), *(Options.Game * Folder));
		return;
	}
	if (GFileManager->Move(*Dest, *Temp, 0, 0, 0))
		return;
	GFileManager->Delete(*Temp);
	if (PlatGetAttributes(*Dest) != PLAT_ATTR_INVALID)
	{
		Entry.Outcome = SameBytes(Dest, Source) ? RO_AlreadyThere : RO_Conflict;
		Entry.Detail = TEXT("appeared while copying");
		return;
	}
	Entry.Outcome = RO_CopyFailed;
	Entry.Detail = FString::Format(TEXT("%s could not be made"), *Dest);
}

void FRestore::ReportEntry(const FRestoreEntry& Entry) const
{
	const TCHAR* What = Entry.Outcome == RO_Copied && Options.bDryRun ? TEXT("would copy") : OutcomeName(Entry.Outcome);
	const FString Rate = Entry.bHasRate ? FString::Format(TEXT(", rate %f"), Entry.Rate) : FString();
	const FString Detail = Entry.Detail.Length() ? FString::Format(TEXT(" (%s)"), *Entry.Detail) : FString();
	switch (Entry.Outcome)
	{
	case RO_Copied:
	case RO_AlreadyThere:
	case RO_Conflict:
	case RO_CopyFailed:
		GFeedback->Logf(TEXT("%s: %s -> %s [%s%s]%s"), What, *Entry.RelativePath, *Entry.Destination, NameSourceText(Entry.NameSource), *Rate, *Detail);
		break;
	case RO_BelowRate:
		GFeedback->Logf(TEXT("%s: %s might be %s.%s [%s%s, below %f]"), What, *Entry.RelativePath, *Entry.Name, *Entry.Extension, NameSourceText(Entry.NameSource), *Rate, Options.MinRate);
		break;
	case RO_Unnamed:
		GFeedback->Logf(TEXT("%s: %s (ext: %s extrainfo:%s)"), What, *Entry.RelativePath, *Entry.Extension, *Entry.ExtraInfo);
		break;
	default:
		GFeedback->Logf(TEXT("%s: %s%s"), What, *Entry.RelativePath, *Detail);
		break;
	}
}
