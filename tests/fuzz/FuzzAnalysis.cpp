// One cache file through the whole analysis of the scan: the summary and
// the tables, the kind, the level data or the extra data, the kept tables
// and indexes that the cross references use, and the cache.ini lookup (the
// input's last byte chooses whether the cache.ini names the file). A file the analysis
// refuses must be refused with a message text; a file it accepts must leave
// a record that the later phases can walk without end.
#include <memory>
#include <unordered_map>

#include "FCacheAnalysis.h"
#include "FFileManager.h"
#include "FuzzSupport.h"
#include "SortResultLine.h"

namespace
{
	const char* const CacheKey = "00112233445566778899AABBCCDDEEFF";

	std::u16string GFile;
	// The cache.ini that names the file, and one without names; made once,
	// never freed.
	const FCacheIni* GNamingIni;
	const FCacheIni* GEmptyIni;

	// Whether the chain of outers from the kept import Member ends at Package.
	bool ReachesPackage(const FKeptTables& Tables, INT Member, INT Package)
	{
		INT Index = -(Member + 1);
		for (INT Steps = 0; Steps <= Tables.Imports.Num(); Steps++)
		{
			const FKeptImport* Import = Tables.GetImport(Index);
			if (!Import)
				return false;
			if (Import->PackageIndex >= 0)
				return Index == -(Package + 1);
			Index = Import->PackageIndex;
		}
		return false;
	}

	// Every export's name leads to the first export of that name; every
	// member lies inside its package.
	void CheckIndexes(const FCacheRecord& Record)
	{
		const INT Exports = Record.Tables.Exports.Num(), Imports = Record.Tables.Imports.Num();
		if ((Exports > FKeptTables::SMALL_EXPORT_TABLE) != (Record.Tables.GetExportNameMap() != nullptr))
			Fuzz::Fail("the export name map does not follow the size of the table");
		std::unordered_map<INT, INT> FirstOfName;
		for (INT i = 0; i < Exports; i++)
		{
			const FName Name = Record.Tables.Exports(i).ObjectName;
			FirstOfName.emplace(Name.GetIndex(), i);
			if (Record.Tables.FindExport(Name) != FirstOfName[Name.GetIndex()])
				Fuzz::Fail("an export's name does not lead to the first export of that name");
		}
		// Each import is at most one package or one member.
		const FForeignPackages& Foreign = Record.Tables.ForeignPackages;
		INT Listed = 0;
		for (INT P = Foreign.First(); P != -1; P = Foreign.Next(P))
		{
			const INT Members = Foreign.NumMembers(P);
			if (Foreign.Import(P) < 0 || Foreign.Import(P) >= Imports || Members < 0 || P + 2 + Members > Foreign.Entries.Num())
				Fuzz::Fail("the foreign package list leaves its tables");
			Listed += 1 + Members;
			for (INT i = 0; i < Members; i++)
			{
				if (Foreign.Member(P, i) < 0 || Foreign.Member(P, i) >= Imports)
					Fuzz::Fail("a member leaves the import table");
				if (!ReachesPackage(Record.Tables, Foreign.Member(P, i), Foreign.Import(P)))
					Fuzz::Fail("a member's outers do not lead to its package among the kept imports");
			}
		}
		if (Listed > Imports)
			Fuzz::Fail("the foreign package list holds an import twice");
	}

	void CheckRecord(const FCacheRecord& Record, bool Named)
	{
		if (Record.Kind < PK_Generic || Record.Kind > PK_Level)
			Fuzz::Fail("a kind outside the table: " + std::to_string((INT)Record.Kind));
		const FNaming Naming = NamingOf(Record, FNameCandidates());
		if ((Record.NameSource == NS_CacheIni) != Named || Naming.bNameHint != (Named ? 1 : 0))
			Fuzz::Fail("the cache.ini entry and the record's name disagree");
		if (Record.NameSource == NS_CacheIni && appStrcmp(*Record.RealName, TEXT("Named")) != 0)
			Fuzz::Fail("the cache.ini name was not taken");
		CheckIndexes(Record);
		// The file's result line, as the sort program logs it.
		ReportName(Record, Naming);
	}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	Fuzz::Start();
	const std::string Folder = Fuzz::ScratchFolder();
	GFile = Widen(Folder + "/" + CacheKey + ".uxx");
	const std::string Ini = std::string("[Cache]\r\n") + CacheKey + "=Named.utx\r\n";
	Fuzz::WriteFile(Folder + "/cache.ini", (const uint8_t*)Ini.data(), Ini.size());
	FCacheIni* Naming = new FCacheIni;
	std::unique_ptr<FOpenFolder> Opened(GFileManager->OpenFolder(Widen(Folder).c_str()));
	FString Error;
	if (!Opened || !Naming->Load(*Opened, Error))
		Fuzz::Fail("the cache.ini of the fuzz target cannot be read");
	GNamingIni = Naming;
	GEmptyIni = new FCacheIni;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	Fuzz::FInput Input;
	Fuzz::WriteFile(Narrow(GFile.c_str()), Data, Size);
	const bool Named = Size && (Data[Size - 1] & 1);
	std::unique_ptr<FCacheRecord> Record;
	if (!Fuzz::Guarded([&] { FCacheScanListener Silent; Record.reset(FCacheAnalysis::Analyze(nullptr, GFile.c_str(), *(Named ? GNamingIni : GEmptyIni), Silent)); }))
		CheckRecord(*Record, Named);
	return 0;
}
