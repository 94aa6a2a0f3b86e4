// The cross references done the literal way, every pair of records in both
// directions, as the reference that the tool's index (FCrossRefIndex.h) is
// compared with: for each foreign package of the importer, each member
// walks the chain of the other record's exports of its name until one is
// the object it means.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "FCacheRecord.h"
#include "FNameCandidates.h"

// A record's exports by object name: a chain from the first export of a
// name to the later ones in reverse table order.
class FSameNameChains
{
public:
	explicit FSameNameChains(const FCacheRecord& Record);
	// The first export named Name, -1 when there is none.
	INT First(FName Name) const;
	// The next export on the chain of Export's name, -1 at its end.
	INT Next(INT Export) const { return NextSameName[Export]; }

private:
	std::unordered_map<INT, INT> FirstOfName;
	std::vector<INT> NextSameName;
};

// Whether Export, one of Other's, is the object that Import, one of
// Importer's, means: the same object name, and either Export is a class
// and Import's class is Class, or the same names of outers up to Import's
// package, in the same nesting.
BOOL ReferenceMatchesImport(const FCacheRecord& Importer, const FKeptImport& Import, const FCacheRecord& Other, const FKeptExport& Export);

// Importer's check of Other: rates how well Other's exports answer each
// foreign package Importer imports, and gives the best one, when rated
// above 0.8, to Other's candidates. OtherChains are Other's; without them
// they are made for this check.
void ReferenceCrossCheck(const FCacheRecord& Importer, const FCacheRecord& Other, FNameCandidates& OtherCandidates, const FSameNameChains& OtherChains);
void ReferenceCrossCheck(const FCacheRecord& Importer, const FCacheRecord& Other, FNameCandidates& OtherCandidates);

// For i from 1 to the number of records minus 1, for j from 0 to i - 1:
// record i checks record j, then record j checks record i. Returns the
// candidates of each record, at its index.
std::vector<FNameCandidates> ReferenceCrossReference(const TArray<const FCacheRecord*>& Records);

// Each record's hint flag (of its naming) and candidates in map order, one
// line per record: "<index> hint=<0|1> <name>:<hits>/<misses> ...".
std::string DescribeCandidates(const TArray<const FCacheRecord*>& Records, const std::vector<FNameCandidates>& Candidates);
