// The analysis of one cache file: classification, level title and the
// cache.ini name (FCacheAnalysis.h).
#include <memory>

#include "FCacheAnalysis.h"
#include "FAnalyzeNames.h"
#include "FExtraData.h"
#include "UnObjectData.h"

namespace
{
	// Whether the package is a level: it exports myLevel of class Level.
	BOOL IsLevel(const FPackageTables& Full)
	{
		const FAnalyzeNames& N = FAnalyzeNames::Get();
		for (INT i = 0; i < Full.Exports.Num(); i++)
		{
			const FImportRecord* Class = Full.GetImport(Full.Exports(i).ClassIndex);
			if (Full.Exports(i).ObjectName == N.MyLevel && Class && Class->ObjectName == N.Level)
				return 1;
		}
		return 0;
	}

	// The kind of a package that is not a level: code when it defines a
	// class, else the strongest kind of its objects' classes.
	EPackageKind DetectKind(const FPackageTables& Full)
	{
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
}

FCacheRecord* FCacheAnalysis::Analyze(const FString* Folder, const FString& Path, const FCacheIni& Ini, FCacheScanListener& Listener)
{
	std::unique_ptr<FCacheRecord> Record;
	{
		FLinkerLoad Reader;
		Reader.LoadTables(*FCacheRecord::JoinPath(Folder, Path));
		Record.reset(new FCacheRecord(Folder, Path, Reader));
		Reader.GetFileInfo(Record->FileInfo);
		Record->Guid = Reader.Summary.Guid;
		FCacheAnalysis(Reader, *Record, Listener).ClassifyAndDescribe();
	}
	LookUpCacheIni(*Record, Ini);
	// A scan holds every record at once, and in a cache of small files the
	// spare slots outweigh what the cross references use.
	Record->ExtraInfo.Trim();
	Record->RealName.Trim();
	return Record.release();
}

void FCacheAnalysis::ClassifyAndDescribe()
{
	Record.Kind = IsLevel(Reader) ? PK_Level : DetectKind(Reader);
	Record.Extension = ExtensionOfKind(Record.Kind);
	if (Record.Kind == PK_Level)
		DescribeLevel();
	FExtraData::Read(Reader, Record, Listener);
}

FName FCacheAnalysis::GetOutermostImportName(const FPackageTables& Tables, INT PackageIndex)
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
struct FCacheAnalysis::FLevelInfoRead
{
	BOOL HasTitle = 0, HasAuthor = 0;
	FString Title, Author;
};

// Whether the class import is Engine's LevelInfo; worked out once per class.
BOOL FCacheAnalysis::IsEngineLevelInfo(INT ClassIndex, TMap<INT, BYTE>& Known) const
{
	if (const BYTE* Found = Known.Find(ClassIndex))
		return *Found;
	const FImportRecord* Class = Reader.GetImport(ClassIndex);
	const BYTE Result = Class && Class->ObjectName == FAnalyzeNames::Get().LevelInfo && GetOutermostImportName(Reader, Class->PackageIndex) == HN_Engine;
	Known.Insert(ClassIndex, Result);
	return Result;
}

// Reads the properties straight into Title and Author, so that a failure
// halfway keeps what was read before it.
void FCacheAnalysis::ReadLevelInfoData(const FExportRecord& Export, FString& Title, FString& Author, FLevelInfoRead& Read)
{
	const FAnalyzeNames& N = FAnalyzeNames::Get();
	Reader.SeekToObjectData(Export);
	for (;;)
	{
		FPropertyTagRecord Tag;
		Reader << Tag;
		if (Tag.Name == HN_None)
			break;
		const INT ValueStart = Reader.Tell();
		if (Tag.Name == HN_Title)
		{
			Reader << Title;
			Read.HasTitle = 1;
			Read.Title = Title;
		}
		else if (Tag.Name == N.Author)
		{
			Reader << Author;
			Read.HasAuthor = 1;
			Read.Author = Author;
		}
		appSkipPropertyValue(Reader, Tag, ValueStart);
	}
}

// Every LevelInfo export is read in table order; a later one overwrites
// what an earlier one set.
void FCacheAnalysis::ReadLevelInfo(FString& Title, FString& Author)
{
	TMap<INT, BYTE> EngineClasses;
	TMap<INT, FLevelInfoRead> Reads[2]; // by data offset, without and with a state frame
	for (INT i = 0; i < Reader.Exports.Num(); i++)
	{
		const FExportRecord& Export = Reader.Exports(i);
		if (Export.ClassIndex >= 0 || !IsEngineLevelInfo(Export.ClassIndex, EngineClasses))
			continue;
		TMap<INT, FLevelInfoRead>& Known = Reads[(Export.ObjectFlags & RF_HasStack) ? 1 : 0];
		if (const FLevelInfoRead* Read = Known.Find(Export.DataOffset))
		{
			if (Read->HasTitle)
				Title = Read->Title;
			if (Read->HasAuthor)
				Author = Read->Author;
			continue;
		}
		FLevelInfoRead Read;
		ReadLevelInfoData(Export, Title, Author, Read);
		Known.Insert(Export.DataOffset, Read);
	}
}

void FCacheAnalysis::DescribeLevel()
{
	FString Title(TEXT("Untitled")), Author(TEXT("Anonymous"));
	try
	{
		ReadLevelInfo(Title, Author);
	}
	catch (const TCHAR* Message)
	{
		Listener.AnalysisLine(FString::Format(TEXT("Error on getting level data from %s: %s"), *Reader.Filename, Message));
	}
	catch (...)
	{
		Listener.AnalysisLine(FString::Format(TEXT("Error on getting level data from %s: Unhandeled exception"), *Reader.Filename));
	}
	Record.ExtraInfo = FString(TEXT(" title: ")) + Title + TEXT(" (by ") + Author + TEXT(")");
}

void FCacheAnalysis::LookUpCacheIni(FCacheRecord& Record, const FCacheIni& Ini)
{
	const FString* Found = Ini.Find(Record.Path);
	if (!Found)
		return;
	FString Value = *Found;
	const INT Dot = Value.Find(TEXT("."), FIND_FROM_END);
	if (Dot != -1)
	{
		Record.bHasIniExtension = 1;
		Record.IniExtension = FName(*Value.Mid(Dot + 1));
		Value = Value.Left(Dot);
	}
	SetName(Record, NS_CacheIni, Value);
}

void FCacheAnalysis::SetName(FCacheRecord& Record, ENameSource Source, const FString& Name)
{
	if (!NameSourceReplaces(Source, Record.NameSource))
		return;
	Record.RealName = Name;
	Record.NameSource = Source;
}
