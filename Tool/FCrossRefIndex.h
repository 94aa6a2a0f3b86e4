// The cross references of a whole scan at the cost of the matches found
// rather than of every pair of records.
//
// A member import M of a foreign package and an export E of another record
// match exactly when they have one object name and either E is a class and
// M's class is "Class", or E is no class and the names of E's outers equal
// those of M's outers up to M's package, in the same nesting. So each
// record's exports are indexed once by (name, outer path) and (name, class);
// an importing record then meets only the records in which at least one of
// its members matches. Any other pair leaves every record as it was.
//
// Checking one record against another changes only the other record, and the
// records that check any one record come in increasing order in the pair
// loop; the importers are taken in that order here, so every record gets the
// same candidates, in the same order, with the same counts and hint.
//
// The cost: one pass over every record's exports and imports; then for each
// importing record one look-up per distinct member (members of a package
// with one name and outer path count together) and one step per record in
// which that member matches; and for each package with hits in a record,
// one look-up of each of its distinct member names there for the misses.
// No member walks a chain of same-named exports, so pairs that share names
// but never match cost nothing.
#pragma once

#include "FCacheScan.h"

// Two 32-bit values as one hash-map key.
struct FIndexKey
{
	INT A;
	INT B;
};
inline DWORD GetTypeHash(const FIndexKey& Key)
{
	DWORD Hash = (DWORD)Key.A * 0x9E3779B1u ^ ((DWORD)Key.B + 0x7F4A7C15u) * 0x85EBCA77u;
	return Hash ^ (Hash >> 15);
}
inline bool KeysEqual(const FIndexKey& X, const FIndexKey& Y)
{
	return X.A == Y.A && X.B == Y.B;
}

class FCrossRefIndex
{
public:
	explicit FCrossRefIndex(TArray<FCacheRecord*>& InRecords);

	// Gives every record the candidates and the hint that checking every
	// pair in both directions in scan order gives it. The listener hears
	// of each row from 1 as the pair loop would announce it.
	void Run(FCacheScanListener& Listener);

private:
	// Hit-key class marker; outer paths are 0 (none) or above.
	enum { CLASS_KEY = -1, NO_PATH = -2, PATH_UNKNOWN = -3, PATH_ON_STACK = -4 };

	struct FMemberKey
	{
		INT Name;
		INT Path;
		BYTE bClass;
		INT Count;
	};
	struct FNameCount
	{
		FName Name;
		INT Count;
	};
	// A foreign package of the importer: its members grouped by key and by name.
	struct FPackageKeys
	{
		INT Import;
		INT FirstKey, NumKeys;
		INT FirstName, NumNames;
		INT Members;
	};
	// The hits of one package of the importer in one other record.
	struct FPackageHit
	{
		INT Package;
		INT Hits;
		INT Next;
	};

	TArray<FCacheRecord*>& Records;
	// (outer path, name) -> path id, from 1.
	TMap<FIndexKey, INT> PathIds;
	// (name, path or CLASS_KEY) -> range in HitRecords of the records that
	// export such an object, in increasing order.
	TMap<FIndexKey, INT> HitKeys;
	TArray<INT> HitStarts;
	TArray<INT> HitRecords;

	// Work space of the importer being done.
	TArray<INT> ImportPaths;
	TArray<INT> Stack;
	TArray<FPackageKeys> Packages;
	TArray<FMemberKey> Keys;
	TArray<FNameCount> NameCounts;
	TArray<INT> HitCount;
	TArray<INT> Touched;
	TArray<INT> FirstHit, LastHit;
	TArray<FPackageHit> PackageHits;
	TArray<INT> HitRecordsOfImporter;

	void BuildHitIndex();
	template <typename FVisit>
	void ForEachExportKey(FCacheRecord& Record, TArray<INT>& Memo, FVisit Visit);
	INT ExportPath(FCacheRecord& Record, INT Export, TArray<INT>& Memo);
	INT MemberPath(FCacheRecord& Record, INT Import);
	void GroupMembers(FCacheRecord& Importer);
	void CollectHits(INT Importer);
	void CountHits(INT Importer, const FMemberKey& Key);
	void ApplyHits(INT Importer, INT Other);
	INT CountMisses(const FPackageKeys& Package, FCacheRecord& Other);
};
