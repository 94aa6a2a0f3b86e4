// Extra data from a package: class names, default-property names and the
// script self reference of code and level packages; the leaf object names
// of all others.
#include "FLinkerLoad.h"
#include "ScriptSerializer.h"
#include "UnAnalyzeNames.h"

// Builds ExtraInfo, the short text that tells what a package holds, from its export table.
// ReadExtraData picks the path by Kind: DescribeCode reads each class's data from the file through
// ReadClassObject, which ends in ReadDefaultProperties, while DescribeLeafObjects works from the
// tables alone. Both append to ExtraInfo, and the code path may also set RealName and Kind. The
// tables must be loaded and Kind settled before the call.
enum { EXTRA_INFO_LIMIT = 80, PROPERTY_TYPE_STRING = 13 };

namespace
{
	// A placeholder export left for a deleted object: no class, no data.
	bool IsNullExport(const FExportRecord& Export)
	{
		return Export.ClassIndex == 0 && Export.DataSize == 0;
	}

	bool IsCollectedProperty(const FPropertyTagRecord& Tag)
	{
		const FAnalyzeNames& N = FAnalyzeNames::Get();
		return Tag.Type == PROPERTY_TYPE_STRING && (Tag.Name == N.GameName || Tag.Name == N.ItemName || Tag.Name == N.MenuName);
	}
}

void FLinkerLoad::ReadDefaultProperties(FString& Props)
{
	for (;;)
	{
		FPropertyTagRecord Tag;
		*this << Tag;
		if (Tag.Name == HN_None)
			break;
		if (!IsCollectedProperty(Tag))
		{
			// The reader stands right behind the tag here, so Tell() is where the value starts.
			SkipPropertyValue(Tag, Tell());
			continue;
		}
		FString Value;
		*this << Value;
		// Pairs are parted by one blank: GameName "A" and MenuName "B" give "GameName=A
		// MenuName=B".
		if (Props.Length())
			Props += TEXT(" ");
		Props += Tag.Name.GetText();
		Props += TEXT("=");
		Props += Value;
	}
}

void FLinkerLoad::ReadClassObject(const FExportRecord& Export, FString& Props, TMap<FName, INT>& SelfRefs)
{
	Seek(Export.DataOffset);
	if (Export.ObjectFlags & RF_HasStack)
		SkipStateFrame();

	// Most values below are read only to move the reader on, so the same variables are reused; the
	// order and the types must match the file.
	FObjectRef Ref;
	FName Name;
	INT Int;
	*this << Ref << Ref << Ref << Ref << Name << Int << Int;

	INT ScriptSize;
	*this << ScriptSize;
	INT iCode = 0;
	while (iCode < ScriptSize)
		ScriptSerializer(iCode, *this);
	// The last step can carry iCode past the end: with ScriptSize 10, going from 9 to 12 ends the
	// loop and throws here, before misplaced data is read as the fields that follow.
	if (iCode != ScriptSize)
		appThrowFormatted(TEXT("Script serialization mismatch: Got %i, expected %i"), iCode, ScriptSize);

	QWORD Qword;
	WORD Word;
	DWORD Dword;
	FPackageGuid Guid;
	*this << Qword << Qword << Word << Dword;
	if (Version <= 61)
		*this << Dword;
	*this << Dword << Guid;

	TArray<FDependencyRecord> Dependencies;
	TArray<FName> PackageImports;
	*this << Dependencies << PackageImports;
	if (Version >= 62)
		*this << Ref << Name;

	GLog->Logf(TEXT("Depends %i = %s"), PackageImports.Num(), PackageImports.Num() ? PackageImports(0).GetText() : TEXT("NONE"));
	if (PackageImports.Num() && !SelfRefs.Find(PackageImports(0)))
		SelfRefs.Insert(PackageImports(0), 1);

	ReadDefaultProperties(Props);
}

void FLinkerLoad::DescribeCode()
{
	TMap<FName, INT> SelfRefs;
	try
	{
		// The limit is tested before an export is added, so at 79 characters one more whole entry
		// still goes in.
		for (INT i = 0; i < Exports.Num() && ExtraInfo.Length() < EXTRA_INFO_LIMIT; i++)
		{
			const FExportRecord& Export = Exports(i);
			if (Export.ClassIndex != 0 || IsNullExport(Export))
				continue;
			ExtraInfo += TEXT(" ");
			ExtraInfo += Export.ObjectName.GetText();
			FString Props;
			// If this throws, the class name stays in ExtraInfo, but its properties are lost,
			// later exports are not read and no self reference is taken.
			ReadClassObject(Export, Props, SelfRefs);
			if (Props.Length())
				ExtraInfo += FString(TEXT("<")) + Props + TEXT(">");
		}
		for (INT i = 0; i < SelfRefs.Pairs.Num(); i++)
		{
			if (SelfRefs.Pairs(i).Key != HN_None)
			{
				RealName = SelfRefs.Pairs(i).Key.GetText();
				Kind = PK_ScriptSelfRef;
				break;
			}
		}
	}
	catch (const TCHAR* Message)
	{
		GLog->Logf(TEXT("Error on getting extra data from %s: %s"), *Filename, Message);
	}
	catch (...)
	{
		GLog->Logf(TEXT("Error on getting extra data from %s: Unhandeled exception"), *Filename);
	}
}

// Lists the leaf objects: no palettes, no groups, outers or parents.
void FLinkerLoad::DescribeLeafObjects()
{
	const FAnalyzeNames& N = FAnalyzeNames::Get();
	TArray<BYTE> IsParent;
	IsParent.Grow(Exports.Num());
	for (INT i = 0; i < Exports.Num(); i++)
		IsParent(i) = 0;
	// Parents are marked in a pass of their own because a parent may stand after its child in the
	// table. An export that refers to itself does not count as its own parent.
	for (INT i = 0; i < Exports.Num(); i++)
	{
		const FExportRecord* Super = GetExport(Exports(i).SuperIndex);
		const FExportRecord* Outer = GetExport(Exports(i).PackageIndex);
		if (Super && Super != &Exports(i))
			IsParent(Super - &Exports(0)) = 1;
		if (Outer && Outer != &Exports(i))
			IsParent(Outer - &Exports(0)) = 1;
	}
	for (INT i = 0; i < Exports.Num() && ExtraInfo.Length() < EXTRA_INFO_LIMIT; i++)
	{
		const FExportRecord& Export = Exports(i);
		if (IsNullExport(Export) || IsParent(i))
			continue;
		if (Export.ClassIndex != 0)
		{
			const FImportRecord* ClassImport = GetImport(Export.ClassIndex);
			const FExportRecord* ClassExport = GetExport(Export.ClassIndex);
			const FName ClassName = ClassImport ? ClassImport->ObjectName : ClassExport ? ClassExport->ObjectName : FName();
			if (ClassName == N.Palette)
				continue;
		}
		ExtraInfo += TEXT(" ");
		ExtraInfo += Export.ObjectName.GetText();
	}
}

void FLinkerLoad::ReadExtraData()
{
	if (Kind == PK_Code || Kind == PK_Level)
		DescribeCode();
	else if (Kind <= PK_Music)
		DescribeLeafObjects();
}
