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
// The result is defined by the pair loop, which the tests keep as the
// reference (tests/Support/ReferenceCrossRef.h): for every pair of records
// in scan order, each checks the other, rating its packages by the rule of
// FPackageRating.h. Checking one record against another changes only the
// other record, and the records that check any one record come in
// increasing order in that loop; the importers are taken in that order
// here, so every record gets the same candidates, in the same order, with
// the same counts.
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

// The keys of the index's maps. Names are name table indices; a path is
// the id of a chain of outer names (0: none, see FCrossRefIndex).
inline DWORD HashIndexPair(INT A, INT B)
{
	DWORD Hash = (DWORD)A * 0x9E3779B1u ^ ((DWORD)B + 0x7F4A7C15u) * 0x85EBCA77u;
	return Hash ^ (Hash >> 15);
}

// An outer path followed by one more name: the key of a longer path.
struct FPathStepKey
{
	INT Path;
	INT Name;
	friend DWORD GetTypeHash(const FPathStepKey& Key) { return HashIndexPair(Key.Path, Key.Name); }
	friend bool KeysEqual(const FPathStepKey& X, const FPathStepKey& Y) { return X.Path == Y.Path && X.Name == Y.Name; }
};

// An exported object's name and the path of its outers, or the class
// marker for a class: the objects under one key answer the same members.
struct FExportKey
{
	INT Name;
	INT Path;
	friend DWORD GetTypeHash(const FExportKey& Key) { return HashIndexPair(Key.Name, Key.Path); }
	friend bool KeysEqual(const FExportKey& X, const FExportKey& Y) { return X.Name == Y.Name && X.Path == Y.Path; }
};

// A member import's name, the path of its outers up to its package and
// whether it is imported as a class: members alike in all three match the
// same exports, so they count together.
struct FMemberKey
{
	INT Name;
	INT Path;
	BYTE bClass;
	friend DWORD GetTypeHash(const FMemberKey& Key) { return HashIndexPair(Key.Name, Key.Path * 2 + Key.bClass); }
	friend bool KeysEqual(const FMemberKey& X, const FMemberKey& Y) { return X.Name == Y.Name && X.Path == Y.Path && X.bClass == Y.bClass; }
};

class FCrossRefIndex
{
public:
	/// Over the records, each of which has its table in Candidates, at the
	/// same index.
	FCrossRefIndex(const TArray<const FCacheRecord*>& InRecords, const TArray<FNameCandidates*>& InCandidates);

	/// Gives every record the candidates that the pair loop gives it;
	/// records named exactly are passed by. The listener hears of
	/// each importing record from the second on (CrossCheckingRow with 1 to
	/// the number of records less one), for the progress.
	void Run(FCacheScanListener& Listener);

private:
	// The path of a class's export key; outer paths are 0 (none) or above.
	enum { CLASS_KEY = -1, NO_PATH = -2, PATH_UNKNOWN = -3, PATH_ON_STACK = -4 };

	// The members of a package under one key, and how many they are.
	struct FMemberGroup
	{
		FMemberKey Key;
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

	const TArray<const FCacheRecord*>& Records;
	const TArray<FNameCandidates*>& Candidates;
	// Path ids, from 1.
	TMap<FPathStepKey, INT> PathIds;
	// Export key -> its id, the index of its range in HitStarts: the records
	// in HitRecords that export such an object, in increasing order.
	TMap<FExportKey, INT> HitKeys;
	TArray<INT> HitStarts;
	TArray<INT> HitRecords;

	// Work space of the importer being done.
	TArray<INT> ImportPaths;
	TArray<INT> Stack;
	TArray<FPackageKeys> Packages;
	TArray<FMemberGroup> Keys;
	TArray<FNameCount> NameCounts;
	TArray<INT> HitCount;
	TArray<INT> Touched;
	TArray<INT> FirstHit, LastHit;
	TArray<FPackageHit> PackageHits;
	TArray<INT> HitRecordsOfImporter;

	void BuildHitIndex();
	template <typename FVisit>
	void ForEachExportKey(const FCacheRecord& Record, TArray<INT>& Memo, FVisit Visit);
	INT ExportPath(const FCacheRecord& Record, INT Export, TArray<INT>& Memo);
	INT MemberPath(const FCacheRecord& Record, INT Import);
	void GroupMembers(const FCacheRecord& Importer);
	void CollectHits(INT Importer);
	void CountHits(INT Importer, const FMemberGroup& Group);
	void ApplyHits(INT Importer, INT Other);
	INT CountMisses(const FPackageKeys& Package, const FCacheRecord& Other);
};
