// A package written by the package writer into a temporary folder and
// opened with the package reader, for the tests of the report's readers.
#pragma once

#include <memory>
#include <string>

#include "FLinkerLoad.h"
#include "PackageBuilders.h"
#include "TestEnvironment.h"

class FPackageFile
{
public:
	// Writes Desc and opens it; the linker stays open for the readers.
	explicit FPackageFile(const PackageWriter::FPackageDesc& Desc)
	{
		const std::string Path = Temp / "package.uxx";
		PackageWriter::WriteFile(Path, PackageWriter::Build(Desc));
		Linker.LoadTables(Widen(Path).c_str());
	}
	FLinkerLoad& operator*() { return Linker; }
	FLinkerLoad* operator->() { return &Linker; }

private:
	FTempFolder Temp;
	FLinkerLoad Linker;
};
