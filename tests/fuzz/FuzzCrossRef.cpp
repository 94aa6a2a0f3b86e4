// A small cache through the scan's cross-reference phase and the naming.
// The input is cut into two to four cache files, each starting at a package
// tag (the first at the input's start); a cache.ini may name one of them
// (the input's last byte chooses which, or none). The scan reads the files
// and cross-references the records it keeps (through its index); then the
// records are cleared of what that gave them and cross-checked again by the
// reference, the literal pair loop (tests/Support/ReferenceCrossRef.h).
// Both must give every record the same candidates and name hint, and the
// same result lines. Past the reading, nothing may throw at all: the scan
// would end there.
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "FCacheScan.h"
#include "FuzzSupport.h"
#include "ReferenceCrossRef.h"
#include "SortResultLine.h"

namespace
{
	enum { MIN_FILES = 2, MAX_FILES = 4 };
	const uint8_t Tag[4] = { 0xC1, 0x83, 0x2A, 0x9E };

	std::string GFolder;
	// The cache.ini that names file i, and one (the last) that names none.
	// The cache.ini that names file i, and (last) one that names none.
	std::string GIniTexts[MAX_FILES + 1];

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
			const void* First = std::memchr(Data + i, Tag[0], Size - sizeof(Tag) + 1 - i);
			if (!First)
				break;
			i = (const uint8_t*)First - Data;
			if (Data[i + 1] != Tag[1] || Data[i + 2] != Tag[2] || Data[i + 3] != Tag[3])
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
		void Serialize(const TCHAR* Line, EHardcodedName) override { Text += Narrow(Line) + "\n"; }
	};

	void CheckCandidates(const FCacheRecord& Record, const FNameCandidates& Candidates)
	{
		for (INT i = 0; i < Candidates.Num(); i++)
		{
			const FNameCandidate& Candidate = Candidates.GetCounts(i);
			if (Candidate.Hits <= 0 || Candidate.Misses < 0)
				Fuzz::Fail("a candidate without hits");
		}
		if (Candidates.Num() && !NamingOf(Record, Candidates).bNameHint)
			Fuzz::Fail("a record with candidates but no name hint");
		if (Candidates.Num() && IsExactNameSource(Record.NameSource))
			Fuzz::Fail("a record named exactly got candidates");
	}

	TArray<const FCacheRecord*> RecordsOf(const FCacheScan& Scan)
	{
		TArray<const FCacheRecord*> Records;
		for (INT i = 0; i < Scan.Num(); i++)
			if (Scan.GetRecord(i))
				Records.Append(Scan.GetRecord(i));
		return Records;
	}

	std::vector<FNameCandidates> CandidatesOf(const FCacheScan& Scan)
	{
		std::vector<FNameCandidates> Candidates;
		for (INT i = 0; i < Scan.Num(); i++)
			if (Scan.GetRecord(i))
				Candidates.push_back(Scan.GetCandidates(i));
		return Candidates;
	}

	// What the cross references gave the records: each one's candidates
	// and name hint, and the result lines in the sort program's order
	// (first the records with a name hint, then the others).
	std::string Outcome(const TArray<const FCacheRecord*>& Records, const std::vector<FNameCandidates>& Candidates)
	{
		for (INT i = 0; i < Records.Num(); i++)
			CheckCandidates(*Records(i), Candidates[i]);
		FLines Lines;
		GLog->AddDevice(&Lines);
		for (INT Pass = 0; Pass < 2; Pass++)
			for (INT i = 0; i < Records.Num(); i++)
			{
				const FNaming Naming = NamingOf(*Records(i), Candidates[i]);
				if (Naming.bNameHint == (Pass == 0))
					ReportName(*Records(i), Naming);
			}
		GLog->RemoveDevice(&Lines);
		return DescribeCandidates(Records, Candidates) + Lines.Text;
	}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	Fuzz::Start();
	GFolder = Fuzz::ScratchFolder() + "/crossref";
	std::filesystem::create_directories(GFolder);
	for (size_t i = 0; i <= MAX_FILES; i++)
	{
		GIniTexts[i] = i < MAX_FILES ? "[Cache]\r\n" + CacheKey(i) + "=Named.u\r\n" : "";
	}
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::vector<FPart> Parts = CutIntoFiles(Data, Size);
	if (Parts.size() < MIN_FILES)
		return 0;
	Fuzz::FInput Input;
	for (size_t i = 0; i < MAX_FILES; i++)
	{
		const std::string Path = GFolder + "/" + CacheKey(i) + ".uxx";
		if (i < Parts.size())
			Fuzz::WriteFile(Path, Parts[i].Data, Parts[i].Size);
		else
			std::filesystem::remove(Path);
	}
	const size_t Named = Data[Size - 1] % 8;
	const std::string& Ini = GIniTexts[Named < Parts.size() ? Named : (size_t)MAX_FILES];
	Fuzz::WriteFile(GFolder + "/cache.ini", (const uint8_t*)Ini.data(), Ini.size());
	FCacheScan Scan(Widen(GFolder).c_str());
	std::string FromScan, FromPairs;
	if (const TCHAR* Message = Fuzz::Guarded([&] {
			if (Scan.Discover() != (INT)Parts.size())
				Fuzz::Fail("the scan did not find the cache files");
			FCacheIni CacheIni;
			FString Error;
			if (!CacheIni.Load(*Scan.GetOpenFolder(), Error))
				Fuzz::Fail("the cache.ini cannot be read: " + Narrow(*Error));
			Scan.Read(CacheIni);
			Scan.CrossReference();
			const TArray<const FCacheRecord*> Records = RecordsOf(Scan);
			FromScan = Outcome(Records, CandidatesOf(Scan));
			FromPairs = Outcome(Records, ReferenceCrossReference(Records));
		}))
		Fuzz::Fail("a message escaped the scan: " + Narrow(Message));
	if (FromScan != FromPairs)
		Fuzz::Fail("the scan's cross reference and the reference disagree:\n" + FromScan + "---\n" + FromPairs);
	return 0;
}
