#include "PackageTestSupport.h"

#include <gtest/gtest.h>
#include "ScriptSerializer.h"

using namespace PackageWriter;

std::string FPackageFiles::Save(const FBytes& Bytes)
{
	const std::string Path = Temp / ("Package" + std::to_string(Count++) + ".u");
	WriteFile(Path, Bytes);
	return Path;
}

std::unique_ptr<FLinkerLoad> FPackageFiles::Open(const FBytes& Bytes)
{
	const std::string Path = Save(Bytes);
	auto Linker = std::make_unique<FLinkerLoad>();
	const std::string Message = ThrownMessage([&] { Linker->LoadTables(Widen(Path).c_str()); });
	EXPECT_EQ(Message, "") << "opening " << Path;
	return Linker;
}

std::string FPackageFiles::OpenMessage(const FBytes& Bytes)
{
	const std::string Path = Save(Bytes);
	FLinkerLoad Linker;
	return ThrownMessage([&] { Linker.LoadTables(Widen(Path).c_str()); });
}

std::unique_ptr<FLinkerLoad> OpenPackage(const std::string& Path)
{
	auto Linker = std::make_unique<FLinkerLoad>();
	Linker->LoadTables(Widen(Path).c_str());
	return Linker;
}

void ReadStateFrame(FLinkerLoad& Linker)
{
	FObjectRef Node, StateNode;
	QWORD ProbeMask = 0;
	INT LatentAction = 0;
	Linker << Node << StateNode << ProbeMask << LatentAction;
	if (!Node.IsNull())
		appReadCompactIndex(Linker);
}

INT ReadPropertyList(FLinkerLoad& Linker)
{
	INT Tags = 0;
	for (;;)
	{
		FPropertyTagRecord Tag;
		Linker << Tag;
		if (Tag.Name == HN_None)
			return Tags;
		Linker.Seek(Linker.Tell() + Tag.Size);
		Tags++;
	}
}

void ReadObjectHead(FLinkerLoad& Linker, const FExportRecord& Export)
{
	Linker.Seek(Export.DataOffset);
	if (Export.ObjectFlags & RF_HasStack)
		ReadStateFrame(Linker);
	ReadPropertyList(Linker);
}

INT ReadCodeHeader(FLinkerLoad& Linker)
{
	FObjectRef Refs[4];
	for (FObjectRef& Ref : Refs)
		Linker << Ref;
	FName FriendlyName;
	INT Line = 0, TextPos = 0, ScriptSize = 0;
	Linker << FriendlyName << Line << TextPos << ScriptSize;
	return ScriptSize;
}

INT WalkScript(FLinkerLoad& Linker, INT Size)
{
	INT iCode = 0;
	while (iCode < Size)
		ScriptSerializer(iCode, Linker);
	return iCode;
}

namespace
{

void ReadStateAndClassFields(FLinkerLoad& Linker)
{
	QWORD Masks[2] = {0, 0};
	WORD LabelTableOffset = 0;
	DWORD StateFlags = 0, OldFlags = 0, ClassFlags = 0;
	FPackageGuid Guid;
	Linker << Masks[0] << Masks[1] << LabelTableOffset << StateFlags;
	if (Linker.Version <= 61)
		Linker << OldFlags;
	Linker << ClassFlags << Guid;
}

} // namespace

FClassObjectInfo ReadClassObject(FLinkerLoad& Linker, const FExportRecord& Export)
{
	FClassObjectInfo Info;
	Linker.Seek(Export.DataOffset);
	if (Export.ObjectFlags & RF_HasStack)
		ReadStateFrame(Linker);
	Info.ScriptSize = ReadCodeHeader(Linker);
	Info.ScriptWalked = WalkScript(Linker, Info.ScriptSize);
	ReadStateAndClassFields(Linker);
	TArray<FDependencyRecord> Dependencies;
	Linker << Dependencies;
	Info.Dependencies = Dependencies.Num();
	Linker << Info.PackageImports;
	if (Linker.Version >= 62)
	{
		FObjectRef Within;
		FName ConfigName;
		Linker << Within << ConfigName;
	}
	Info.DefaultProperties = ReadPropertyList(Linker);
	Info.End = Linker.Tell();
	return Info;
}
