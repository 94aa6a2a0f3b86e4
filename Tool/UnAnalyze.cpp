// The analysis of one cache file: classification, level title, lookup
// indexes and the cache.ini name.
#include "FLinkerLoad.h"
#include "RipCache.h"
#include "UnAnalyzeNames.h"

const FAnalyzeNames& FAnalyzeNames::Get()
{
	static const FAnalyzeNames Names = {
		FName(TEXT("myLevel")), FName(TEXT("Level")), FName(TEXT("LevelInfo")), FName(TEXT("Author")),
		FName(TEXT("Music")), FName(TEXT("Mesh")), FName(TEXT("LodMesh")), FName(TEXT("StaticMesh")),
		FName(TEXT("Palette")), FName(TEXT("FractalTexture")), FName(TEXT("ScriptedTexture")),
		FName(TEXT("GameName")), FName(TEXT("ItemName")), FName(TEXT("MenuName")),
		FName(TEXT("u")), FName(TEXT("unr")), FName(TEXT("umx")), FName(TEXT("uax")), FName(TEXT("utx")), FName(TEXT("usm")),
	};
	return Names;
}

namespace
{
	// The kind that objects of a class stand for.
	BYTE KindOfClass(FName ClassName)
	{
		const FAnalyzeNames& N = FAnalyzeNames::Get();
		if (ClassName == N.Music)
			return PK_Music;
		if (ClassName == HN_Sound)
			return PK_Sounds;
		if (ClassName == N.Mesh || ClassName == N.LodMesh || ClassName == N.StaticMesh)
			return PK_Meshes;
		if (ClassName == HN_Texture || ClassName == HN_FireTexture || ClassName == N.Palette
			|| ClassName == HN_IceTexture || ClassName == HN_WaterTexture || ClassName == HN_WaveTexture
			|| ClassName == HN_WetTexture || ClassName == N.FractalTexture || ClassName == N.ScriptedTexture)
			return PK_Textures;
		return PK_Generic;
	}

	FName ExtensionOfKind(BYTE Kind)
	{
		const FAnalyzeNames& N = FAnalyzeNames::Get();
		switch (Kind)
		{
		case PK_Textures: return N.Ext_utx;
		case PK_Meshes: return N.Ext_usm;
		case PK_Sounds: return N.Ext_uax;
		case PK_Music: return N.Ext_umx;
		default: return N.Ext_u;
		}
	}

	// The cache key: the file name without folder, up to its first dot.
	FString CacheKey(const FString& Filename)
	{
		FString Key = Filename;
		INT Pos = Key.Find(TEXT("/"), 1);
		if (Pos != -1)
			Key = Key.Mid(Pos + 1);
		Pos = Key.Find(TEXT("\\"), 1);
		if (Pos != -1)
			Key = Key.Mid(Pos + 1);
		Pos = Key.Find(TEXT("."));
		if (Pos != -1)
			Key = Key.Left(Pos);
		return Key;
	}
}

BOOL FLinkerLoad::IsStockPackage(FName Name)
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

BOOL FLinkerLoad::IsLevel()
{
	const FAnalyzeNames& N = FAnalyzeNames::Get();
	for (INT i = 0; i < Exports.Num(); i++)
	{
		const FImportRecord* Class = GetImport(Exports(i).ClassIndex);
		if (Exports(i).ObjectName == N.MyLevel && Class && Class->ObjectName == N.Level)
			return 1;
	}
	return 0;
}

BYTE FLinkerLoad::DetectKind()
{
	BYTE Kind = PK_Generic;
	for (INT i = 0; i < Exports.Num(); i++)
	{
		const FExportRecord& Export = Exports(i);
		if (Export.ClassIndex == 0)
		{
			// A placeholder left for a deleted object has no data and is no class.
			if (Export.DataSize == 0)
				continue;
			return PK_Code;
		}
		const FImportRecord* Class = GetImport(Export.ClassIndex);
		const BYTE ClassKind = KindOfClass(Class ? Class->ObjectName : FName());
		if (ClassKind > Kind)
			Kind = ClassKind;
	}
	return Kind;
}

FName FLinkerLoad::GetOutermostImportName(INT PackageIndex)
{
	FName Result;
	for (INT Steps = 0; PackageIndex < 0 && Steps < Imports.Num(); Steps++)
	{
		const FImportRecord* Import = GetImport(PackageIndex);
		if (!Import)
			break;
		Result = Import->ObjectName;
		PackageIndex = Import->PackageIndex;
	}
	return Result;
}

void FLinkerLoad::SkipStateFrame()
{
	FObjectRef Node, StateNode;
	QWORD ProbeMask;
	INT LatentAction;
	*this << Node << StateNode << ProbeMask << LatentAction;
	if (!Node.IsNull())
		appReadCompactIndex(*this);
}

void FLinkerLoad::SkipPropertyValue(const FPropertyTagRecord& Tag, INT ValueStart)
{
	// A negative size would send the reading back over the same tags forever.
	if (Tag.Size < 0)
		appThrowFormatted(TEXT("Bad property size %i"), Tag.Size);
	const SQWORD End = (SQWORD)ValueStart + Tag.Size;
	Seek(End > MAXINT ? MAXINT : (INT)End);
}

// What the data of one LevelInfo set. Exports that share a block of data
// read it once, so a file cannot make the reading cost exports times data.
struct FLinkerLoad::FLevelInfoRead
{
	BOOL HasTitle = 0, HasAuthor = 0;
	FString Title, Author;
};

// Whether the class import is Engine's LevelInfo; worked out once per class.
BOOL FLinkerLoad::IsEngineLevelInfo(INT ClassIndex, TMap<INT, BYTE>& Known)
{
	if (const BYTE* Found = Known.Find(ClassIndex))
		return *Found;
	const FImportRecord* Class = GetImport(ClassIndex);
	const BYTE Result = Class && Class->ObjectName == FAnalyzeNames::Get().LevelInfo && GetOutermostImportName(Class->PackageIndex) == HN_Engine;
	Known.Insert(ClassIndex, Result);
	return Result;
}

// Reads the properties straight into Title and Author, so that a failure
// halfway keeps what was read before it.
void FLinkerLoad::ReadLevelInfoData(const FExportRecord& Export, FString& Title, FString& Author, FLevelInfoRead& Record)
{
	const FAnalyzeNames& N = FAnalyzeNames::Get();
	Seek(Export.DataOffset);
	if (Export.ObjectFlags & RF_HasStack)
		SkipStateFrame();
	for (;;)
	{
		FPropertyTagRecord Tag;
		*this << Tag;
		if (Tag.Name == HN_None)
			break;
		const INT ValueStart = Tell();
		if (Tag.Name == HN_Title)
		{
			*this << Title;
			Record.HasTitle = 1;
			Record.Title = Title;
		}
		else if (Tag.Name == N.Author)
		{
			*this << Author;
			Record.HasAuthor = 1;
			Record.Author = Author;
		}
		SkipPropertyValue(Tag, ValueStart);
	}
}

// Every LevelInfo export is read in table order; a later one overwrites
// what an earlier one set.
void FLinkerLoad::ReadLevelInfo(FString& Title, FString& Author)
{
	TMap<INT, BYTE> EngineClasses;
	TMap<INT, FLevelInfoRead> Read[2]; // by data offset, without and with a state frame
	for (INT i = 0; i < Exports.Num(); i++)
	{
		const FExportRecord& Export = Exports(i);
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

void FLinkerLoad::DescribeLevel()
{
	FString Title(TEXT("Untitled")), Author(TEXT("Anonymous"));
	try
	{
		ReadLevelInfo(Title, Author);
	}
	catch (const TCHAR* Message)
	{
		GLog->Logf(TEXT("Error on getting level data from %s: %s"), *Filename, Message);
	}
	catch (...)
	{
		GLog->Logf(TEXT("Error on getting level data from %s: Unhandeled exception"), *Filename);
	}
	ExtraInfo = FString(TEXT(" title: ")) + Title + TEXT(" (by ") + Author + TEXT(")");
}

// A chain runs from the first export of a name to the later ones in
// reverse table order.
void FLinkerLoad::BuildExportNameMap()
{
	for (INT i = 0; i < Exports.Num(); i++)
	{
		if (INT* First = ExportNameMap.Find(Exports(i).ObjectName))
		{
			Exports(i).NextSameName = Exports(*First).NextSameName;
			Exports(*First).NextSameName = i;
		}
		else
		{
			Exports(i).NextSameName = -1;
			ExportNameMap.Insert(Exports(i).ObjectName, i);
		}
	}
}

// For each import, the import where its chain of outers ends: the first one
// on the chain whose PackageIndex is not negative, or -1 when the chain
// leaves the table or runs in a circle. Every import is walked once, so a
// damaged table of long or circular chains costs linear time, not a walk
// per pair of imports.
void FLinkerLoad::FindChainEnds(TArray<INT>& Ends)
{
	enum { END_UNKNOWN = -2, END_ON_PATH = -3 };
	const INT Num = Imports.Num();
	Ends.Clear(Num);
	Ends.Grow(Num);
	for (INT i = 0; i < Num; i++)
		Ends(i) = END_UNKNOWN;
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
			const INT PackageIndex = Imports(Current).PackageIndex;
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
		for (INT i = Start; Ends(i) == END_ON_PATH; i = -(Imports(i).PackageIndex + 1))
			Ends(i) = End;
	}
}

namespace
{
	// A top-level import that is none of the stock packages.
	BOOL IsForeignPackage(const FImportRecord& Import)
	{
		return Import.PackageIndex == 0 && !FLinkerLoad::IsStockPackage(Import.ObjectName);
	}
}

void FLinkerLoad::BuildForeignPackages()
{
	const FAnalyzeNames& N = FAnalyzeNames::Get();
	FirstForeignPackage = -1;
	for (INT i = 0; i < Imports.Num(); i++)
	{
		FImportRecord& Package = Imports(i);
		if (!IsForeignPackage(Package))
			continue;
		Package.NextForeignPackage = FirstForeignPackage;
		FirstForeignPackage = i;
		Package.MemberLink = -1;
	}
	// A member lies inside the package where its chain of outers ends;
	// prepending in table order leaves each list in reverse table order.
	TArray<INT> Ends;
	FindChainEnds(Ends);
	for (INT j = 0; j < Imports.Num(); j++)
	{
		FImportRecord& Member = Imports(j);
		if (Member.PackageIndex >= 0 || Ends(j) < 0)
			continue;
		FImportRecord& Package = Imports(Ends(j));
		if (!IsForeignPackage(Package))
			continue;
		if (Member.ClassName == N.Palette || Member.ClassName == HN_Package)
			continue;
		Member.MemberLink = Package.MemberLink;
		Package.MemberLink = j;
	}
}

void FLinkerLoad::LookUpCacheIni()
{
	if (!GCacheIniPath || !GConfig)
		return;
	FString Value;
	if (!GConfig->GetString(TEXT("Cache"), *CacheKey(Filename), Value, **GCacheIniPath))
		return;
	const INT Dot = Value.Find(TEXT("."), 1);
	if (Dot != -1)
	{
		Extension = FName(*Value.Mid(Dot + 1));
		Value = Value.Left(Dot);
	}
	RealName = Value;
	bHasNameHint = 1;
	Kind = PK_CacheIni;
}

void FLinkerLoad::Analyze(const TCHAR* InFilename)
{
	LoadTables(InFilename);
	if (IsLevel())
	{
		Kind = PK_Level;
		Extension = FAnalyzeNames::Get().Ext_unr;
		DescribeLevel();
	}
	else
	{
		Kind = DetectKind();
		Extension = ExtensionOfKind(Kind);
	}
	ReadExtraData();
	delete Reader;
	Reader = nullptr;
	BuildExportNameMap();
	BuildForeignPackages();
	LookUpCacheIni();
}
