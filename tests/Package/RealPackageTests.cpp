// Reads every package of the real game data: all tables, every class
// object through its script, the code of every function and state, and the
// property lists of the other objects.
// Skips itself when the data is not there.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <gtest/gtest.h>
#include "PackageTestSupport.h"
#include "UnObjectData.h"

namespace fs = std::filesystem;

namespace
{

std::vector<fs::path> RealPackages()
{
	std::vector<fs::path> Result;
	std::error_code Error;
	const fs::path Root = ::RealDataFolder();
	if (!fs::is_directory(Root, Error))
		return Result;
	for (const auto& Entry : fs::recursive_directory_iterator(Root, Error))
	{
		const std::string Extension = Entry.path().extension().string();
		if (Entry.is_regular_file() && (Extension == ".u" || Extension == ".unr" || Extension == ".utx" || Extension == ".uax" || Extension == ".umx"))
			Result.push_back(Entry.path());
	}
	std::sort(Result.begin(), Result.end());
	return Result;
}

bool IsClass(const FExportRecord& Export)
{
	return Export.ClassIndex == 0 && Export.DataSize > 0;
}

void CheckClass(FLinkerLoad& Linker, const FExportRecord& Export, const std::string& Where)
{
	FClassObjectInfo Info;
	const std::string Message = ThrownMessage([&] { Info = ReadClassObject(Linker, Export); });
	EXPECT_EQ(Message, "") << Where;
	if (!Message.empty())
		return;
	EXPECT_EQ(Info.ScriptWalked, Info.ScriptSize) << Where;
	EXPECT_EQ(Info.End, Export.DataOffset + Export.DataSize) << Where;
}

// Functions and states carry their code after their property list, in the
// same field layout that opens a class object.
bool HasOwnCode(FLinkerLoad& Linker, const FExportRecord& Export)
{
	const FImportRecord* Class = Linker.GetImport(Export.ClassIndex);
	return Class && (Class->ObjectName == FName(TEXT("Function")) || Class->ObjectName == FName(TEXT("State")));
}

void CheckCode(FLinkerLoad& Linker, const FExportRecord& Export, const std::string& Where)
{
	INT Size = -1, Walked = 0;
	const std::string Message = ThrownMessage([&]
	{
		ReadObjectHead(Linker, Export);
		Size = ReadCodeHeader(Linker);
		Walked = appWalkScript(Linker, Size);
	});
	EXPECT_EQ(Message, "") << Where;
	EXPECT_EQ(Walked, Size) << Where;
}

// Objects other than classes open with their property list.
void CheckProperties(FLinkerLoad& Linker, const FExportRecord& Export, const std::string& Where)
{
	const std::string Message = ThrownMessage([&] { ReadObjectHead(Linker, Export); });
	EXPECT_EQ(Message, "") << Where;
	if (Message.empty())
	{
		EXPECT_LE(Linker.Tell(), Export.DataOffset + Export.DataSize) << Where;
	}
}

} // namespace

TEST(RealPackageTest, ReadsEveryTableClassScriptAndPropertyList)
{
	const std::vector<fs::path> Packages = RealPackages();
	if (Packages.empty())
		GTEST_SKIP() << RealDataSkipReason();
	INT Classes = 0, Code = 0, Objects = 0;
	for (const fs::path& Path : Packages)
	{
		std::unique_ptr<FLinkerLoad> Linker;
		const std::string Message = ThrownMessage([&] { Linker = OpenPackage(Path.string()); });
		ASSERT_EQ(Message, "") << Path;
		EXPECT_EQ(Linker->Names.Num(), Linker->Summary.NameCount) << Path;
		EXPECT_EQ(Linker->Imports.Num(), Linker->Summary.ImportCount) << Path;
		EXPECT_EQ(Linker->Exports.Num(), Linker->Summary.ExportCount) << Path;
		const INT FileSize = Linker->TotalSize();
		for (INT i = 0; i < Linker->Exports.Num(); i++)
		{
			const FExportRecord& Export = Linker->Exports(i);
			const std::string Where = Path.filename().string() + " export " + std::to_string(i) + " " + Narrow(Export.ObjectName.GetText());
			if (IsClass(Export))
			{
				CheckClass(*Linker, Export, Where);
				Classes++;
			}
			// Stripped packages keep the records of data they no longer hold.
			else if (Export.DataSize > 0 && Export.DataOffset + Export.DataSize <= FileSize)
			{
				if (HasOwnCode(*Linker, Export))
				{
					CheckCode(*Linker, Export, Where);
					Code++;
				}
				else
				{
					CheckProperties(*Linker, Export, Where);
					Objects++;
				}
			}
		}
	}
	EXPECT_GT(Classes, 0);
	EXPECT_GT(Code, 0);
	std::cout << Packages.size() << " packages, " << Classes << " classes, " << Code << " functions and states, " << Objects << " other objects\n";
}
