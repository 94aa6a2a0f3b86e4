/*
 * Turns bytes built in memory into numbered package files, opens them with a linker and reads the
 * objects inside. ReadClassObject and ReadObjectHead seek to an export first; the other readers go
 * on from the linker's current position, so they must be called in the order of the fields in the
 * file.
 */
#include "PackageTestSupport.h"

#include <gtest/gtest.h>
#include "UnObjectData.h"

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
	// A failed EXPECT does not return, so the caller still gets a linker, perhaps with its tables
	// only partly read.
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

INT ReadPropertyList(FLinkerLoad& Linker)
{
	INT Tags = 0;
	for (;;)
	{
		FPropertyTagRecord Tag;
		Linker << Tag;
		// The closing tag has no value to skip and is not counted, so it is caught first.
		if (Tag.Name == HN_None)
			return Tags;
		appSkipPropertyValue(Linker, Tag, Linker.Tell());
		Tags++;
	}
}

void ReadObjectHead(FLinkerLoad& Linker, const FExportRecord& Export)
{
	Linker.SeekToObjectData(Export);
	ReadPropertyList(Linker);
}

INT ReadCodeHeader(FLinkerLoad& Linker)
{
	FStructHeaderRecord Header;
	Linker << Header;
	return Header.ScriptSize;
}

FClassObjectInfo ReadClassObject(FLinkerLoad& Linker, const FExportRecord& Export)
{
	FClassObjectInfo Info;
	Linker.SeekToObjectData(Export);
	Info.ScriptSize = ReadCodeHeader(Linker);
	// ScriptSize counts bytes in memory, so the walk, not a seek, finds the class fields.
	Info.ScriptWalked = appWalkScript(Linker, Info.ScriptSize);
	FClassHeaderRecord Class;
	Linker << Class;
	Info.Dependencies = Class.Dependencies.Num();
	Info.PackageImports = Class.PackageImports;
	Info.DefaultProperties = ReadPropertyList(Linker);
	Info.End = Linker.Tell();
	return Info;
}
