// Shared by the package reader tests: package files in a temporary folder
// opened with the linker, and readers of class objects, compiled code and
// property lists made of the package layer's named readers.
#pragma once

#include <memory>
#include <string>
#include "FLinkerLoad.h"
#include "PackageWriter.h"
#include "TestEnvironment.h"

class FPackageFiles
{
public:
	// Writes Bytes to a new file in the folder; returns its path.
	std::string Save(const PackageWriter::FBytes& Bytes);
	// Opens Bytes with LoadTables; a thrown message fails the test.
	std::unique_ptr<FLinkerLoad> Open(const PackageWriter::FBytes& Bytes);
	// The message LoadTables throws for Bytes, "" when it throws none.
	std::string OpenMessage(const PackageWriter::FBytes& Bytes);

private:
	FTempFolder Temp;
	int Count = 0;
};

// Opens Path with LoadTables, throwing the reader's messages.
std::unique_ptr<FLinkerLoad> OpenPackage(const std::string& Path);

// Reads property tags up to the None tag, seeking past each value; returns
// the number of tags before None.
INT ReadPropertyList(FLinkerLoad& Linker);

// Seeks to Export's data and reads its state frame (when flagged) and its
// property list.
void ReadObjectHead(FLinkerLoad& Linker, const FExportRecord& Export);

// Reads the fields that open compiled code (in classes, functions and
// states) up to the script size, and returns that size.
INT ReadCodeHeader(FLinkerLoad& Linker);

struct FClassObjectInfo
{
	INT ScriptSize = 0;
	// iCode reached by walking the script up to ScriptSize.
	INT ScriptWalked = 0;
	INT Dependencies = 0;
	TArray<FName> PackageImports;
	INT DefaultProperties = 0;
	// File position after the default properties.
	INT End = 0;
};

// Reads the class object of Export field by field, walking its script;
// throws the readers' messages.
FClassObjectInfo ReadClassObject(FLinkerLoad& Linker, const FExportRecord& Export);
