// The analysis of one cache file: classification, level title, lookup
// indexes and the cache.ini name.
#include "FCacheRecord.h"
#include "UnAnalyzeNames.h"
#include "UnArrayFill.h"
#include "UnObjectData.h"

const FAnalyzeNames& FAnalyzeNames::Get()
{
	static const FAnalyzeNames Names = {
		FName(TEXT("myLevel")), FName(TEXT("Level")), FName(TEXT("LevelInfo")), FName(TEXT("Author")), FName(TEXT("Palette")),
		FName(TEXT("GameName")), FName(TEXT("ItemName")), FName(TEXT("MenuName")),
	};
	return Names;
}

namespace
{
	// Points the record at the reader of its file for as long as the reader
	// lives, also when the reading throws.
	struct FReaderScope
	{
		FLinkerLoad*& Slot;
		FReaderScope(FLinkerLoad*& InSlot, FLinkerLoad& Reader) : Slot(InSlot) { Slot = &Reader; }
		~FReaderScope() { Slot = nullptr; }
	};

	// The cache key: the file name without folder, up to its first dot.
	FString CacheKey(const FString& Filename)
	{
		FString Key = Filename;
		INT Pos = Key.Find(TEXT("/"), FIND_FROM_END);
		if (Pos != -1)
			Key = Key.Mid(Pos + 1);
		Pos = Key.Find(TEXT("\\"), FIND_FROM_END);
		if (Pos != -1)
			Key = Key.Mid(Pos + 1);
		Pos = Key.Find(TEXT("."));
		if (Pos != -1)
			Key = Key.Left(Pos);
		return Key;
	}
}

FCacheRecord::FCacheRecord()
	: Linker(nullptr)
	, Folder(nullptr)
	, Kind(PK_Generic)
	, NameSource(NS_None)
	, bHasNameHint(0)
	, ExportNameMap(nullptr)
{
}

FCacheRecord::~FCacheRecord()
{
	delete ExportNameMap;
}

BOOL FCacheRecord::IsStockPackage(FName Name)
{
	static TMap<FName, BYTE>* Stock = nullptr;
	if (!Stock)
	{
		Stock = new TMap<FName, BYTE>;
		static const TCHAR* const Others[] = { TEXT("UnrealI"), TEXT("UnrealShare"), TEXT("Fire"), TEXT("IpDrv"), TEXT("UBrowser"), TEXT("UMenu"), TEXT("UWindow") };
		Stock->Insert(FName(HN_Core), 1);
		Stock->Insert(FName(HN_Engine), 1);
		for (const TCHAR* Other : Others)
			Stock->Insert(FName(Other), 1);
	}
	return Stock->Find(Name) != nullptr;
}

BOOL FCacheRecord::IsLevel() const
{
	const FPackageTables& Full = FullTables();
	const FAnalyzeNames& N = FAnalyzeNames::Get();
	for (INT i = 0; i < Full.Exports.Num(); i++)
	{
		const FImportRecord* Class = Full.GetImport(Full.Exports(i).ClassIndex);
		if (Full.Exports(i).ObjectName == N.MyLevel && Class && Class->ObjectName == N.Level)
			return 1;
	}
	return 0;
}

EPackageKind FCacheRecord::DetectKind() const
{
	const FPackageTables& Full = FullTables();
	EPackageKind Kind = PK_Generic;
	for (INT i = 0; i < Full.Exports.Num(); i++)
	{
		const FExportRecord& Export = Full.Exports(i);
		if (Export.ClassIndex == 0)
		{
			// A placeholder left for a deleted object has no data and is no class.
			if (Export.DataSize == 0)
				continue;
			return PK_Code;
		}
		const FImportRecord* Class = Full.GetImport(Export.ClassIndex);
		Kind = StrongerObjectKind(Kind, KindOfClass(Class ? Class->ObjectName : FName()));
	}
	return Kind;
}

FName FCacheRecord::GetOutermostImportName(const FPackageTables& Tables, INT PackageIndex)
{
	FName Result;
	for (INT Steps = 0; PackageIndex < 0 && Steps < Tables.Imports.Num(); Steps++)
	{
		const FImportRecord* Import = Tables.GetImport(PackageIndex);
		if (!Import)
			break;
		Result = Import->ObjectName;
		PackageIndex = Import->PackageIndex;
	}
	return Result;
}

// What the data of one LevelInfo set. Exports that share a block of data
// read it once, so a file cannot make the reading cost exports times data.
struct FCacheRecord::FLevelInfoRead
{
	BOOL HasTitle = 0, HasAuthor = 0;
	FString Title, Author;
};

// Whether the class import is Engine's LevelInfo; worked out once per class.
BOOL FCacheRecord::IsEngineLevelInfo(INT ClassIndex, TMap<INT, BYTE>& Known) const
{
	if (const BYTE* Found = Known.Find(ClassIndex))
		return *Found;
	const FImportRecord* Class = FullTables().GetImport(ClassIndex);
	const BYTE Result = Class && Class->ObjectName == FAnalyzeNames::Get().LevelInfo && GetOutermostImportName(FullTables(), Class->PackageIndex) == HN_Engine;
	Known.Insert(ClassIndex, Result);
	return Result;
}

// Reads the properties straight into Title and Author, so that a failure
// halfway keeps what was read before it.
void FCacheRecord::ReadLevelInfoData(const FExportRecord& Export, FString& Title, FString& Author, FLevelInfoRead& Record)
{
	const FAnalyzeNames& N = FAnalyzeNames::Get();
	Linker->SeekToObjectData(Export);
	for (;;)
	{
		FPropertyTagRecord Tag;
		*Linker << Tag;
		if (Tag.Name == HN_None)
			break;
		const INT ValueStart = Linker->Tell();
		if (Tag.Name == HN_Title)
		{
			*Linker << Title;
			Record.HasTitle = 1;
			Record.Title = Title;
		}
		else if (Tag.Name == N.Author)
		{
			*Linker << Author;
			Record.HasAuthor = 1;
			Record.Author = Author;
		}
		appSkipPropertyValue(*Linker, Tag, ValueStart);
	}
}

// Every LevelInfo export is read in table order; a later one overwrites
// what an earlier one set.
void FCacheRecord::ReadLevelInfo(FString& Title, FString& Author)
{
	const FPackageTables& Full = FullTables();
	TMap<INT, BYTE> EngineClasses;
	TMap<INT, FLevelInfoRead> Read[2]; // by data offset, without and with a state frame
	for (INT i = 0; i < Full.Exports.Num(); i++)
	{
		const FExportRecord& Export = Full.Exports(i);
		if (Export.ClassIndex >= 0 || !IsEngineLevelInfo(Export.ClassIndex, EngineClasses))
			continue;
		TMap<INT, FLevelInfoRead>& Known = Read[(Export.ObjectFlags & RF_HasStack) ? 1 : 0];
		if (const FLevelInfoRead* Record = Known.Find(Export.DataOffset))
		{
			if (Record->HasTitle)
				Title = Record->Title;
			if (Record->HasAuthor)
				Author = Record->Author;
			continue;
		}
		FLevelInfoRead Record;
		ReadLevelInfoData(Export, Title, Author, Record);
		Known.Insert(Export.DataOffset, Record);
	}
}

void FCacheRecord::DescribeLevel()
{
	FString Title(TEXT("Untitled")), Author(TEXT("Anonymous"));
	try
	{
		ReadLevelInfo(Title, Author);
	}
	catch (const TCHAR* Message)
	{
		GLog->Logf(TEXT("Error on getting level data from %s: %s"), *Linker->Filename, Message);
	}
	catch (...)
	{
		GLog->Logf(TEXT("Error on getting level data from %s: Unhandeled exception"), *Linker->Filename);
	}
	ExtraInfo = FString(TEXT(" title: ")) + Title + TEXT(" (by ") + Author + TEXT(")");
}

INT FCacheRecord::FindExport(FName Name) const
{
	if (ExportNameMap)
	{
		const INT* First = ExportNameMap->Find(Name);
		return First ? *First : -1;
	}
	for (INT i = 0; i < Tables.Exports.Num(); i++)
		if (Tables.Exports(i).ObjectName == Name)
			return i;
	return -1;
}

// The map takes the first export of each name, in table order.
void FCacheRecord::BuildExportNameMap()
{
	delete ExportNameMap;
	ExportNameMap = nullptr;
	if (Tables.Exports.Num() <= SMALL_EXPORT_TABLE)
		return;
	ExportNameMap = new TMap<FName, INT>;
	for (INT i = 0; i < Tables.Exports.Num(); i++)
		if (!ExportNameMap->Find(Tables.Exports(i).ObjectName))
			ExportNameMap->Insert(Tables.Exports(i).ObjectName, i);
	ExportNameMap->Trim();
}

// For each import, the import where its chain of outers ends: the first one
// on the chain whose PackageIndex is not negative, or -1 when the chain
// leaves the table or runs in a circle. Every import is walked once, so a
// damaged table of long or circular chains costs linear time, not a walk
// per pair of imports.
void FCacheRecord::FindChainEnds(TArray<INT>& Ends) const
{
	enum { END_UNKNOWN = -2, END_ON_PATH = -3 };
	const INT Num = Tables.Imports.Num();
	FillArray(Ends, Num, (INT)END_UNKNOWN);
	for (INT Start = 0; Start < Num; Start++)
	{
		INT Current = Start, End = -1;
		for (;;)
		{
			if (Ends(Current) == END_ON_PATH)
				break;
			if (Ends(Current) != END_UNKNOWN)
			{
				End = Ends(Current);
				break;
			}
			const INT PackageIndex = Tables.Imports(Current).PackageIndex;
			if (PackageIndex >= 0)
			{
				End = Ends(Current) = Current;
				break;
			}
			const INT Outer = -(PackageIndex + 1);
			if (Outer >= Num)
				break;
			Ends(Current) = END_ON_PATH;
			Current = Outer;
		}
		for (INT i = Start; Ends(i) == END_ON_PATH; i = -(Tables.Imports(i).PackageIndex + 1))
			Ends(i) = End;
	}
}

namespace
{
	// A top-level import that is none of the stock packages.
	BOOL IsForeignPackage(const FKeptImport& Import)
	{
		return Import.PackageIndex == 0 && !FCacheRecord::IsStockPackage(Import.ObjectName);
	}
}

void FCacheRecord::BuildForeignPackages()
{
	const FAnalyzeNames& N = FAnalyzeNames::Get();
	// Linked lists first, one link of each kind per import: packages and
	// members are prepended in table order, so each list runs in reverse
	// table order. A member lies inside the package where its chain of
	// outers ends.
	const INT Num = Tables.Imports.Num();
	TArray<INT> NextPackage, MemberLink;
	FillArray(NextPackage, Num, -1);
	FillArray(MemberLink, Num, -1);
	INT First = -1, Entries = 0;
	for (INT i = 0; i < Num; i++)
	{
		if (!IsForeignPackage(Tables.Imports(i)))
			continue;
		NextPackage(i) = First;
		First = i;
		Entries += 2;
	}
	TArray<INT> Ends;
	FindChainEnds(Ends);
	for (INT j = 0; j < Num; j++)
	{
		const FKeptImport& Member = Tables.Imports(j);
		if (Member.PackageIndex >= 0 || Ends(j) < 0)
			continue;
		if (!IsForeignPackage(Tables.Imports(Ends(j))))
			continue;
		if (Member.ClassName == N.Palette || Member.ClassName == HN_Package)
			continue;
		MemberLink(j) = MemberLink(Ends(j));
		MemberLink(Ends(j)) = j;
		Entries++;
	}

	TArray<INT>& Flat = ForeignPackages.Entries;
	Flat.Clear(Entries);
	for (INT P = First; P != -1; P = NextPackage(P))
	{
		Flat.Append(P);
		const INT Count = Flat.Append(0);
		for (INT M = MemberLink(P); M != -1; M = MemberLink(M))
		{
			Flat.Append(M);
			Flat(Count)++;
		}
	}
}

// Once the file is closed only the foreign packages, their members and the
// imports on the members' outer chains are read; the others (stock
// packages, classes) go, and those kept are renumbered in table order.
void FCacheRecord::DropUnreadImports()
{
	enum { DROP = -1, KEEP = -2 };
	const INT Num = Tables.Imports.Num();
	TArray<INT> NewIndex;
	FillArray(NewIndex, Num, (INT)DROP);
	TArray<INT>& Foreign = ForeignPackages.Entries;
	for (INT P = ForeignPackages.First(); P != -1; P = ForeignPackages.Next(P))
	{
		NewIndex(Foreign(P)) = KEEP;
		// A member's chain reaches its package through imports only; the
		// walk stops at the first import kept already, so that every import
		// is stepped on once.
		for (INT i = 0; i < ForeignPackages.NumMembers(P); i++)
			for (INT X = ForeignPackages.Member(P, i); X >= 0 && X < Num && NewIndex(X) == DROP; X = -(Tables.Imports(X).PackageIndex + 1))
				NewIndex(X) = KEEP;
	}
	INT Kept = 0;
	for (INT i = 0; i < Num; i++)
		if (NewIndex(i) == KEEP)
			NewIndex(i) = Kept++;
	if (Kept == Num)
		return;

	TArray<FKeptImport> Imports;
	Imports.Clear(Kept);
	for (INT i = 0; i < Num; i++)
	{
		if (NewIndex(i) < 0)
			continue;
		FKeptImport Import = Tables.Imports(i);
		const INT Outer = -(Import.PackageIndex + 1);
		if (Import.PackageIndex < 0)
			Import.PackageIndex = Outer < Num && NewIndex(Outer) >= 0 ? -(NewIndex(Outer) + 1) : -(Kept + 1);
		Imports.Append(Import);
	}
	Tables.Imports = Imports;
	for (INT P = ForeignPackages.First(); P != -1; P = ForeignPackages.Next(P))
	{
		Foreign(P) = NewIndex(Foreign(P));
		for (INT i = 0; i < ForeignPackages.NumMembers(P); i++)
			Foreign(P + 2 + i) = NewIndex(Foreign(P + 2 + i));
	}
}

void FCacheRecord::LookUpCacheIni(const TCHAR* CacheIniPath)
{
	if (!CacheIniPath || !GConfig)
		return;
	FString Value;
	if (!GConfig->GetString(TEXT("Cache"), *CacheKey(Path), Value, CacheIniPath))
		return;
	const INT Dot = Value.Find(TEXT("."), FIND_FROM_END);
	if (Dot != -1)
	{
		Extension = FName(*Value.Mid(Dot + 1));
		Value = Value.Left(Dot);
	}
	SetName(NS_CacheIni, Value);
	bHasNameHint = 1;
}

void FCacheRecord::SetName(ENameSource Source, const FString& Name)
{
	if (!NameSourceReplaces(Source, NameSource))
		return;
	RealName = Name;
	NameSource = Source;
}

void FCacheRecord::BuildIndexes()
{
	BuildExportNameMap();
	BuildForeignPackages();
}

void FCacheRecord::Analyze(const TCHAR* InFilename, const TCHAR* CacheIniPath)
{
	// The caller may pass our own Path text.
	Path = FString(InFilename);
	Folder = nullptr;
	AnalyzeFile(CacheIniPath);
}

void FCacheRecord::Analyze(const FString* InFolder, const FString& RelativePath, const TCHAR* CacheIniPath)
{
	Folder = InFolder;
	Path = RelativePath;
	AnalyzeFile(CacheIniPath);
}

void FCacheRecord::AnalyzeFile(const TCHAR* CacheIniPath)
{
	{
		FLinkerLoad Reader;
		FReaderScope Scope(Linker, Reader);
		Reader.LoadTables(*GetFilename());
		Reader.GetFileInfo(FileInfo);
		Tables.Keep(Reader);
		Kind = IsLevel() ? PK_Level : DetectKind();
		Extension = ExtensionOfKind(Kind);
		if (Kind == PK_Level)
			DescribeLevel();
		ReadExtraData();
	}
	BuildIndexes();
	DropUnreadImports();
	LookUpCacheIni(CacheIniPath);
	Compact();
}

// A scan holds every record at once, and in a cache of small files the
// spare slots outweigh what the cross references use.
void FCacheRecord::Compact()
{
	ExtraInfo.Trim();
	RealName.Trim();
}
