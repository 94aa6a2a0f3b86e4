// The indexed cross references (FCrossRefIndex.h).
#include <type_traits>
#include "FCrossRefIndex.h"
#include "FPackageRating.h"

namespace
{
	// Empties a work array of plain values and keeps its block for the next record.
	template <typename T>
	void Reuse(TArray<T>& Array)
	{
		static_assert(std::is_trivially_destructible<T>::value, "plain values only");
		Array.Reset();
	}


	// The path id of the outers of Start, outermost first, memoised in Memo.
	// Step(x, Outer) says whether x has an outer that belongs to the path (1,
	// its index in Outer), has none (0: the empty path) or a broken one (-1);
	// Extend(Path, Outer) is the id of Path followed by the name of Outer.
	template <typename FStep, typename FExtend>
	INT WalkPath(INT Start, TArray<INT>& Memo, TArray<INT>& Stack, INT Unknown, INT OnStack, INT NoPath, FStep Step, FExtend Extend)
	{
		Reuse(Stack);
		INT Current = Start, Path = NoPath;
		for (;;)
		{
			const INT Known = Memo(Current);
			if (Known == OnStack)
				break; // a circle: no path
			if (Known != Unknown)
			{
				Path = Known;
				break;
			}
			INT Outer = -1;
			const INT Kind = Step(Current, Outer);
			if (Kind <= 0)
			{
				Path = Memo(Current) = Kind == 0 ? 0 : NoPath;
				break;
			}
			Memo(Current) = OnStack;
			Stack.Append(Current);
			Current = Outer;
		}
		// Each element's outer is the one pushed after it, or Current.
		INT Outer = Current;
		for (INT i = Stack.Num() - 1; i >= 0; i--)
		{
			if (Path != NoPath)
				Path = Extend(Path, Outer);
			Memo(Stack(i)) = Path;
			Outer = Stack(i);
		}
		return Path;
	}
}

FCrossRefIndex::FCrossRefIndex(const TArray<const FCacheRecord*>& InRecords, const TArray<FNameCandidates*>& InCandidates)
	: Records(InRecords)
	, Candidates(InCandidates)
{
}

INT FCrossRefIndex::ExportPath(const FCacheRecord& Record, INT Export, TArray<INT>& Memo)
{
	return WalkPath(Export, Memo, Stack, PATH_UNKNOWN, PATH_ON_STACK, NO_PATH,
		[&Record](INT X, INT& Outer)
		{
			// The walk of the match stops at an outer that is no export.
			const INT PackageIndex = Record.Tables.Exports(X).PackageIndex;
			if (PackageIndex <= 0)
				return 0;
			if (PackageIndex > Record.Tables.Exports.Num())
				return -1;
			Outer = PackageIndex - 1;
			return 1;
		},
		[this, &Record](INT Path, INT Outer)
		{
			const FPathStepKey Key = { Path, Record.Tables.Exports(Outer).ObjectName.GetIndex() };
			if (const INT* Found = PathIds.Find(Key))
				return *Found;
			const INT Id = PathIds.Num() + 1;
			PathIds.Insert(Key, Id);
			return Id;
		});
}

// A member's outers up to its package. No export has a path that was never
// interned, so such a member path is NO_PATH.
INT FCrossRefIndex::MemberPath(const FCacheRecord& Record, INT Import)
{
	return WalkPath(Import, ImportPaths, Stack, PATH_UNKNOWN, PATH_ON_STACK, NO_PATH,
		[&Record](INT X, INT& Outer)
		{
			const INT PackageIndex = Record.Tables.Imports(X).PackageIndex;
			const INT Index = -PackageIndex - 1;
			if (PackageIndex >= 0 || Index >= Record.Tables.Imports.Num())
				return -1;
			if (Record.Tables.Imports(Index).PackageIndex >= 0)
				return 0; // the outer is the package itself
			Outer = Index;
			return 1;
		},
		[this, &Record](INT Path, INT Outer)
		{
			const FPathStepKey Key = { Path, Record.Tables.Imports(Outer).ObjectName.GetIndex() };
			const INT* Found = PathIds.Find(Key);
			return Found ? *Found : (INT)NO_PATH;
		});
}

// Visits the key id of each export of Record that can match a member, in
// export order, passing over those that never can. Keys met for the first
// time are added.
template <typename FVisit>
void FCrossRefIndex::ForEachExportKey(const FCacheRecord& Record, TArray<INT>& Memo, FVisit Visit)
{
	Memo.Init(Record.Tables.Exports.Num(), (INT)PATH_UNKNOWN);
	for (INT E = 0; E < Record.Tables.Exports.Num(); E++)
	{
		const FKeptExport& Export = Record.Tables.Exports(E);
		const INT Path = Export.bIsClass ? (INT)CLASS_KEY : ExportPath(Record, E, Memo);
		if (Path == NO_PATH)
			continue;
		const FExportKey Key = { Export.ObjectName.GetIndex(), Path };
		INT Id;
		if (const INT* Found = HitKeys.Find(Key))
			Id = *Found;
		else
		{
			Id = HitKeys.Num();
			HitKeys.Insert(Key, Id);
		}
		Visit(Id);
	}
}

// Two passes over the exports, so that no list of every (key, record) pair
// is held: the first interns the keys and counts the records of each, the
// second puts each record, in record order, into its keys' ranges.
void FCrossRefIndex::BuildHitIndex()
{
	TArray<INT> Memo;
	// Per key: in the first pass the last record counted; in the second the
	// next free place of its range.
	TArray<INT> PerKey;
	for (INT R = 0; R < Records.Num(); R++)
	{
		appDispatchCtrlEvents();
		if (IsExactNameSource(Records(R)->NameSource))
			continue; // never given candidates
		ForEachExportKey(*Records(R), Memo, [&](INT Id)
		{
			if (Id == PerKey.Num())
			{
				PerKey.Append(-1);
				HitStarts.Append(0);
			}
			if (PerKey(Id) != R)
			{
				PerKey(Id) = R;
				HitStarts(Id)++;
			}
		});
	}

	// Counts to range starts, with the end of the last range after them.
	const INT NumKeys = PerKey.Num();
	HitStarts.Append(0);
	HitStarts.Trim();
	INT Start = 0;
	for (INT i = 0; i <= NumKeys; i++)
	{
		const INT Count = HitStarts(i);
		HitStarts(i) = Start;
		Start += Count;
	}
	for (INT i = 0; i < NumKeys; i++)
		PerKey(i) = HitStarts(i);
	HitRecords.Init(Start, 0);
	for (INT R = 0; R < Records.Num(); R++)
	{
		appDispatchCtrlEvents();
		if (IsExactNameSource(Records(R)->NameSource))
			continue;
		ForEachExportKey(*Records(R), Memo, [&](INT Id)
		{
			if (PerKey(Id) == HitStarts(Id) || HitRecords(PerKey(Id) - 1) != R)
				HitRecords(PerKey(Id)++) = R;
		});
	}
}

// The importer's foreign packages in list order, each with its members
// grouped by (name, path, class import) and by name, with their numbers.
void FCrossRefIndex::GroupMembers(const FCacheRecord& Importer)
{
	Reuse(Packages);
	Reuse(Keys);
	Reuse(NameCounts);
	ImportPaths.Init(Importer.Tables.Imports.Num(), (INT)PATH_UNKNOWN);
	const FForeignPackages& Foreign = Importer.Tables.ForeignPackages;
	for (INT P = Foreign.First(); P != -1; P = Foreign.Next(P))
	{
		FPackageKeys Package = { Foreign.Import(P), Keys.Num(), 0, NameCounts.Num(), 0, 0 };
		TMap<FMemberKey, INT> KeySlots;
		TMap<FName, INT> NameSlots;
		for (INT i = 0; i < Foreign.NumMembers(P); i++)
		{
			const INT M = Foreign.Member(P, i);
			const FKeptImport& Member = Importer.Tables.Imports(M);
			const BYTE bClass = Member.ClassName == HN_Class;
			const INT Path = MemberPath(Importer, M);
			const FMemberKey Key = { Member.ObjectName.GetIndex(), Path, bClass };
			if (INT* Slot = KeySlots.Find(Key))
				Keys(*Slot).Count++;
			else
			{
				KeySlots.Insert(Key, Keys.Num());
				Keys.Append({ Key, 1 });
			}
			if (INT* Slot = NameSlots.Find(Member.ObjectName))
				NameCounts(*Slot).Count++;
			else
			{
				NameSlots.Insert(Member.ObjectName, NameCounts.Num());
				NameCounts.Append({ Member.ObjectName, 1 });
			}
			Package.Members++;
		}
		Package.NumKeys = Keys.Num() - Package.FirstKey;
		Package.NumNames = NameCounts.Num() - Package.FirstName;
		Packages.Append(Package);
	}
}

// Adds the group's members to the hits of every record in which they
// match: those exporting the name at the same outer path, and for a class
// import those exporting a class of that name. A record on both lists
// counts once.
void FCrossRefIndex::CountHits(INT Importer, const FMemberGroup& Group)
{
	const FMemberKey& Key = Group.Key;
	INT A = 0, AEnd = 0, B = 0, BEnd = 0;
	if (Key.Path >= 0)
		if (const INT* Id = HitKeys.Find({ Key.Name, Key.Path }))
			A = HitStarts(*Id), AEnd = HitStarts(*Id + 1);
	if (Key.bClass)
		if (const INT* Id = HitKeys.Find({ Key.Name, (INT)CLASS_KEY }))
			B = HitStarts(*Id), BEnd = HitStarts(*Id + 1);
	while (A < AEnd || B < BEnd)
	{
		INT Other;
		if (B >= BEnd || (A < AEnd && HitRecords(A) < HitRecords(B)))
			Other = HitRecords(A++);
		else if (A >= AEnd || HitRecords(B) < HitRecords(A))
			Other = HitRecords(B++);
		else
			Other = HitRecords(A++), B++;
		if (Other == Importer)
			continue;
		if (HitCount(Other) == 0)
			Touched.Append(Other);
		HitCount(Other) += Group.Count;
	}
}

// Per other record, the importer's packages with hits there, in package order.
void FCrossRefIndex::CollectHits(INT Importer)
{
	Reuse(PackageHits);
	Reuse(HitRecordsOfImporter);
	for (INT P = 0; P < Packages.Num(); P++)
	{
		const FPackageKeys& Package = Packages(P);
		Reuse(Touched);
		for (INT K = Package.FirstKey; K < Package.FirstKey + Package.NumKeys; K++)
		{
			appDispatchCtrlEvents();
			CountHits(Importer, Keys(K));
		}
		for (INT i = 0; i < Touched.Num(); i++)
		{
			const INT Other = Touched(i);
			const INT Hit = PackageHits.Append({ P, HitCount(Other), -1 });
			if (FirstHit(Other) == -1)
			{
				FirstHit(Other) = Hit;
				HitRecordsOfImporter.Append(Other);
			}
			else
				PackageHits(LastHit(Other)).Next = Hit;
			LastHit(Other) = Hit;
			HitCount(Other) = 0;
		}
	}
}

INT FCrossRefIndex::CountMisses(const FPackageKeys& Package, const FCacheRecord& Other)
{
	INT Misses = 0;
	for (INT N = Package.FirstName; N < Package.FirstName + Package.NumNames; N++)
		if (Other.Tables.FindExport(NameCounts(N).Name) == -1)
			Misses += NameCounts(N).Count;
	return Misses;
}

// What Importer's check of Other does, from the packages with hits there
// (the others change nothing).
void FCrossRefIndex::ApplyHits(INT Importer, INT Other)
{
	const FCacheRecord& Importing = *Records(Importer);
	const FCacheRecord& Target = *Records(Other);
	FPackageRating Rating;
	for (INT Hit = FirstHit(Other); Hit != -1; Hit = PackageHits(Hit).Next)
	{
		const FPackageKeys& Package = Packages(PackageHits(Hit).Package);
		Rating.Offer(Importing.Tables.Imports(Package.Import).ObjectName, PackageHits(Hit).Hits, CountMisses(Package, Target));
	}
	FName Name;
	FNameCandidate Counts;
	if (Rating.GetCandidate(Name, Counts))
		Candidates(Other)->Add(Name, Counts.Hits, Counts.Misses);
}

void FCrossRefIndex::Run(FCacheScanListener& Listener)
{
	BuildHitIndex();
	const INT Num = Records.Num();
	HitCount.Init(Num, 0);
	FirstHit.Init(Num, -1);
	LastHit.Init(Num, -1);
	for (INT R = 0; R < Num; R++)
	{
		if (R > 0)
			Listener.CrossCheckingRow(R, Num);
		// Ending requests are looked for at every step that can take long.
		appDispatchCtrlEvents();
		GroupMembers(*Records(R));
		CollectHits(R);
		for (INT i = 0; i < HitRecordsOfImporter.Num(); i++)
		{
			const INT Other = HitRecordsOfImporter(i);
			appDispatchCtrlEvents();
			ApplyHits(R, Other);
			FirstHit(Other) = LastHit(Other) = -1;
		}
	}
}
