// A small cache through the cross-reference phase and the naming. The
// input is cut into two to four cache files, each starting at a package
// tag (the first at the input's start); a cache.ini may name one of them
// (the input's last byte chooses which, or none). The files that the
// analysis accepts are cross-checked pair by pair, in both directions, as
// the scan does, and each one's result line is made.
#include <filesystem>
#include <memory>
#include <vector>

#include "FConfigCacheIni.h"
#include "FLinkerLoad.h"
#include "FuzzSupport.h"
#include "RipCache.h"

namespace
{
	enum { MIN_FILES = 2, MAX_FILES = 4 };
	const uint8_t Tag[4] = { 0xC1, 0x83, 0x2A, 0x9E };

	std::string GFolder;
	// The cache.ini that names file i, and one (the last) that names none.
	std::vector<FString*> GIniPaths;

	struct FPart
	{
		const uint8_t* Data;
		size_t Size;
	};

	// Cuts before every tag after the first byte, up to MAX_FILES parts.
	std::vector<FPart> CutIntoFiles(const uint8_t* Data, size_t Size)
	{
		std::vector<FPart> Parts;
		size_t Start = 0;
		for (size_t i = 1; i + sizeof(Tag) <= Size && Parts.size() + 1 < MAX_FILES; i++)
		{
			if (Data[i] != Tag[0] || Data[i + 1] != Tag[1] || Data[i + 2] != Tag[2] || Data[i + 3] != Tag[3])
				continue;
			Parts.push_back({ Data + Start, i - Start });
			Start = i;
		}
		Parts.push_back({ Data + Start, Size - Start });
		return Parts;
	}

	std::string CacheKey(size_t Index)
	{
		return std::to_string(Index) + "0112233445566778899AABBCCDDEEF";
	}

	// Collects the result lines.
	class FLines : public FOutputDevice
	{
	public:
		std::string Text;
		void Serialize(const TCHAR* Line, EHardcodedName) override { Text += Fuzz::Narrow(Line) + "\n"; }
	};

	typedef std::vector<std::unique_ptr<FLinkerLoad>> FRecords;

	FRecords Analyze(size_t Files)
	{
		FRecords Records;
		for (size_t i = 0; i < Files; i++)
		{
			std::unique_ptr<FLinkerLoad> Record(new FLinkerLoad);
			const std::u16string Path = Fuzz::Widen(GFolder + "/" + CacheKey(i) + ".uxx");
			if (!Fuzz::Guarded([&] { Record->Analyze(Path.c_str()); }))
				Records.push_back(std::move(Record));
		}
		return Records;
	}

	// The scan's order: for i from 1, for j below i, i against j, then j against i.
	void CrossCheckPairs(FRecords& Records)
	{
		FName Scratch;
		for (size_t i = 1; i < Records.size(); i++)
			for (size_t j = 0; j < i; j++)
			{
				Records[i]->CrossCheck(Records[j].get(), Scratch);
				Records[j]->CrossCheck(Records[i].get(), Scratch);
			}
	}

	void CheckCandidates(FLinkerLoad& Record)
	{
		for (INT i = 0; i < Record.Candidates.Pairs.Num(); i++)
		{
			const FNameCandidate* Candidate = Record.Candidates.Pairs(i).Value;
			if (!Candidate || Candidate->Hits <= 0 || Candidate->Misses < 0)
				Fuzz::Fail("a candidate without hits");
		}
		if (Record.Candidates.Num() && !Record.bHasNameHint)
			Fuzz::Fail("a record with candidates but no name hint");
		if (Record.Candidates.Num() && (Record.Kind == PK_CacheIni || Record.Kind == PK_ScriptSelfRef))
			Fuzz::Fail("a record named exactly got candidates");
	}

	// The dumping phase's reports: first the records with a name hint,
	// then the others.
	std::string ReportNames(FRecords& Records)
	{
		FLines Lines;
		GLog->AddDevice(&Lines);
		for (auto& Record : Records)
			if (Record->bHasNameHint)
				Record->ReportName();
		for (auto& Record : Records)
			if (!Record->bHasNameHint)
				Record->ReportName();
		GLog->RemoveDevice(&Lines);
		return Lines.Text;
	}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	Fuzz::Start();
	GConfig = FConfigCacheIni::Create();
	GFolder = Fuzz::ScratchFolder() + "/crossref";
	std::filesystem::create_directories(GFolder);
	for (size_t i = 0; i <= MAX_FILES; i++)
	{
		const std::string Path = GFolder + "/cache" + std::to_string(i) + ".ini";
		const std::string Ini = i < MAX_FILES ? "[Cache]\r\n" + CacheKey(i) + "=Named.u\r\n" : "";
		Fuzz::WriteFile(Path, (const uint8_t*)Ini.data(), Ini.size());
		GIniPaths.push_back(new FString(Fuzz::Widen(Path).c_str()));
	}
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::vector<FPart> Parts = CutIntoFiles(Data, Size);
	if (Parts.size() < MIN_FILES)
		return 0;
	Fuzz::FInput Input;
	for (size_t i = 0; i < Parts.size(); i++)
		Fuzz::WriteFile(GFolder + "/" + CacheKey(i) + ".uxx", Parts[i].Data, Parts[i].Size);
	const size_t Named = Data[Size - 1] % 8;
	GCacheIniPath = GIniPaths[Named < Parts.size() ? Named : MAX_FILES];

	FRecords Records = Analyze(Parts.size());
	CrossCheckPairs(Records);
	for (auto& Record : Records)
		CheckCandidates(*Record);
	ReportNames(Records);
	GCacheIniPath = nullptr;
	return 0;
}
