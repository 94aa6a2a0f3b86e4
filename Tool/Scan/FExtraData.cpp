// Extra data from a package (FExtraData.h).
#include "FExtraData.h"
#include "FCacheAnalysis.h"
#include "UnObjectData.h"
#include "FAnalyzeNames.h"

// Builds the short description text of a package in Record.ExtraInfo, in one of two ways chosen by
// the record's kind. For code, each class export is read from the file through the shared Reader,
// which moves forward through header, script, class record and default properties, so those reads
// must keep their order. For leaf objects the loaded tables are enough. The length limit is tested
// before an entry is added, not after: at 79 characters one more entry still goes in whole.
enum { EXTRA_INFO_LIMIT = 80, PROPERTY_TYPE_STRING = 13 };

namespace
{
	// A placeholder export left for a deleted object: no class, no data.
	bool IsNullExport(const FExportRecord& Export)
	{
		// A class has ClassIndex 0 as well, so only the missing data tells a placeholder from a
		// real class.
		return Export.ClassIndex == 0 && Export.DataSize == 0;
	}

	bool IsCollectedProperty(const FPropertyTagRecord& Tag)
	{
		const FAnalyzeNames& N = FAnalyzeNames::Get();
		return Tag.Type == PROPERTY_TYPE_STRING && (Tag.Name == N.GameName || Tag.Name == N.ItemName || Tag.Name == N.MenuName);
	}
}

void FExtraData::ReadDefaultProperties(FString& Props)
{
	// The list carries no count; the tag named None ends it.
	for (;;)
	{
		FPropertyTagRecord Tag;
		Reader << Tag;
		if (Tag.Name == HN_None)
			break;
		if (!IsCollectedProperty(Tag))
		{
			// The value has to be passed over even when unwanted, since the next tag starts right
			// behind it.
			appSkipPropertyValue(Reader, Tag, Reader.Tell());
			continue;
		}
		FString Value;
		Reader << Value;
		if (Props.Length())
			Props += TEXT(" ");
		Props += Tag.Name.GetText();
		Props += TEXT("=");
		Props += Value;
	}
}

void FExtraData::ReadClassObject(const FExportRecord& Export, FString& Props, TMap<FName, INT>& SelfRefs)
{
	Reader.SeekToObjectData(Export);
	FStructHeaderRecord Code;
	Reader << Code;
	const INT iCode = appWalkScript(Reader, Code.ScriptSize);
	// The class record follows the script directly, so a walk that ends elsewhere would leave
	// Reader at the wrong place for it.
	if (iCode != Code.ScriptSize)
		appThrowFormatted(TEXT("Script serialization mismatch: Got %i, expected %i"), iCode, Code.ScriptSize);
	FClassHeaderRecord Class;
	Reader << Class;

	const TArray<FName>& PackageImports = Class.PackageImports;
	Listener.AnalysisLine(FString::Format(TEXT("Depends %i = %s"), PackageImports.Num(), PackageImports.Num() ? PackageImports(0).GetText() : TEXT("NONE")));
	if (PackageImports.Num() && !SelfRefs.Find(PackageImports(0)))
		SelfRefs.Insert(PackageImports(0), 1);

	ReadDefaultProperties(Props);
}

void FExtraData::DescribeCode()
{
	const FPackageTables& Full = Reader;
	TMap<FName, INT> SelfRefs;
	try
	{
		for (INT i = 0; i < Full.Exports.Num() && Record.ExtraInfo.Length() < EXTRA_INFO_LIMIT; i++)
		{
			const FExportRecord& Export = Full.Exports(i);
			if (Export.ClassIndex != 0 || IsNullExport(Export))
				continue;
			// The name goes in before the class is read, so a class that fails to read is still
			// listed. The failure ends the whole loop and also skips the naming below.
			Record.ExtraInfo += TEXT(" ");
			Record.ExtraInfo += Export.ObjectName.GetText();
			FString Props;
			ReadClassObject(Export, Props, SelfRefs);
			// Two collected values give, for example, " Name<P=a Q=b>"; without any, the brackets
			// are left out.
			if (Props.Length())
				Record.ExtraInfo += FString(TEXT("<")) + Props + TEXT(">");
		}
		for (INT i = 0; i < SelfRefs.Num(); i++)
		{
			// Only the first usable name counts.
			if (SelfRefs.PairAt(i).Key != HN_None)
			{
				FCacheAnalysis::SetName(Record, NS_ScriptSelfRef, FString(SelfRefs.PairAt(i).Key.GetText()));
				break;
			}
		}
	}
	catch (const TCHAR* Message)
	{
		Listener.AnalysisLine(FString::Format(TEXT("Error on getting extra data from %s: %s"), *Reader.Filename, Message));
	}
	catch (...)
	{
		Listener.AnalysisLine(FString::Format(TEXT("Error on getting extra data from %s: Unhandeled exception"), *Reader.Filename));
	}
}

// Lists the leaf objects: no palettes, no groups, outers or parents.
void FExtraData::DescribeLeafObjects()
{
	const FPackageTables& Full = Reader;
	const FAnalyzeNames& N = FAnalyzeNames::Get();
	TArray<BYTE> IsParent;
	IsParent.Init(Full.Exports.Num(), (BYTE)0);
	for (INT i = 0; i < Full.Exports.Num(); i++)
	{
		const FExportRecord* Super = Full.GetExport(Full.Exports(i).SuperIndex);
		const FExportRecord* Outer = Full.GetExport(Full.Exports(i).PackageIndex);
		// The pointer difference is the export's index. An export that refers to itself does not
		// count as its own parent, or it would drop out of the list.
		if (Super && Super != &Full.Exports(i))
			IsParent(Super - &Full.Exports(0)) = 1;
		if (Outer && Outer != &Full.Exports(i))
			IsParent(Outer - &Full.Exports(0)) = 1;
	}
	for (INT i = 0; i < Full.Exports.Num() && Record.ExtraInfo.Length() < EXTRA_INFO_LIMIT; i++)
	{
		const FExportRecord& Export = Full.Exports(i);
		if (IsNullExport(Export) || IsParent(i))
			continue;
		if (Export.ClassIndex != 0)
		{
			const FImportRecord* ClassImport = Full.GetImport(Export.ClassIndex);
			const FExportRecord* ClassExport = Full.GetExport(Export.ClassIndex);
			// The class may be imported or defined in this package; if neither look-up finds it,
			// the empty name stands in.
			const FName ClassName = ClassImport ? ClassImport->ObjectName : ClassExport ? ClassExport->ObjectName : FName();
			if (ClassName == N.Palette)
				continue;
		}
		Record.ExtraInfo += TEXT(" ");
		Record.ExtraInfo += Export.ObjectName.GetText();
	}
}

void FExtraData::Read(FLinkerLoad& Reader, FCacheRecord& Record, FCacheScanListener& Listener)
{
	FExtraData Extra(Reader, Record, Listener);
	if (DescribesLeafObjects(Record.Kind))
		Extra.DescribeLeafObjects();
	else
		Extra.DescribeCode();
}
