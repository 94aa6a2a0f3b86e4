/*
 * Rates how well the exports of one record answer the imports of another by comparing them
 * directly, without an index across records. ReferenceCrossReference builds the name chains of
 * each record once, then runs ReferenceCrossCheck on every pair in both directions. Each check
 * follows a chain, asks ReferenceMatchesImport about its exports, and adds at most one package
 * name to the checked record's candidates.
 */
#include "ReferenceCrossRef.h"
#include "FNaming.h"
#include "FPackageRating.h"
#include "TestText.h"

FSameNameChains::FSameNameChains(const FCacheRecord& Record)
	: NextSameName(Record.Tables.Exports.Num(), -1)
{
	// In table order: the first of a name starts its chain, a later one
	// joins it right after the first.
	for (INT i = 0; i < Record.Tables.Exports.Num(); i++)
	{
		const auto Found = FirstOfName.find(Record.Tables.Exports(i).ObjectName.GetIndex());
		if (Found == FirstOfName.end())
			FirstOfName.emplace(Record.Tables.Exports(i).ObjectName.GetIndex(), i);
		else
		{
			// With exports 0, 2 and 5 of one name, export 2 gives the chain 0, 2, and export 5
			// then makes it 0, 5, 2.
			NextSameName[i] = NextSameName[Found->second];
			NextSameName[Found->second] = i;
		}
	}
}

INT FSameNameChains::First(FName Name) const
{
	const auto Found = FirstOfName.find(Name.GetIndex());
	return Found == FirstOfName.end() ? -1 : Found->second;
}

BOOL ReferenceMatchesImport(const FCacheRecord& Importer, const FKeptImport& Import, const FCacheRecord& Other, const FKeptExport& Export)
{
	if (Export.ObjectName != Import.ObjectName)
		return 0;
	// A class is decided here by its name and the import's class alone; its outers are not
	// compared.
	if (Export.bIsClass)
		return Import.ClassName == HN_Class;

	INT E = Export.PackageIndex, M = Import.PackageIndex;
	// A walk without a circle cannot take more steps than there are exports and imports together,
	// so going past this means circular outers, which count as no match.
	const INT MaxSteps = Other.Tables.Exports.Num() + Importer.Tables.Imports.Num();
	for (INT Steps = 0; E > 0; Steps++)
	{
		const FKeptExport* OuterExport = Other.Tables.GetExport(E);
		const FKeptImport* OuterImport = Importer.Tables.GetImport(M);
		if (!OuterExport || !OuterImport || Steps > MaxSteps || OuterExport->ObjectName != OuterImport->ObjectName)
			return 0;
		M = OuterImport->PackageIndex;
		E = OuterExport->PackageIndex;
	}
	// Once the export has no outer export left, the import must stand at its top-level package.
	// Export Skins.Skin matches import PkgA.Skins.Skin, but for PkgA.Trim.Skins.Skin the walk ends
	// at Trim, which has an outer itself.
	const FKeptImport* Package = Importer.Tables.GetImport(M);
	return Package && Package->PackageIndex == 0;
}

void ReferenceCrossCheck(const FCacheRecord& Importer, const FCacheRecord& Other, FNameCandidates& OtherCandidates, const FSameNameChains& OtherChains)
{
	// A record whose name source is exact gets no candidates.
	if (IsExactNameSource(Other.NameSource))
		return;

	const FForeignPackages& Foreign = Importer.Tables.ForeignPackages;
	FPackageRating Rating;
	for (INT P = Foreign.First(); P != -1; P = Foreign.Next(P))
	{
		INT Hits = 0, Misses = 0;
		for (INT i = 0; i < Foreign.NumMembers(P); i++)
		{
			const FKeptImport& Member = Importer.Tables.Imports(Foreign.Member(P, i));
			const INT First = OtherChains.First(Member.ObjectName);
			// Only a name that Other does not export at all is a miss. A member whose name is
			// found but whose outers or class do not fit counts as neither, and the break below
			// keeps a member from counting as more than one hit.
			if (First == -1)
			{
				Misses++;
				continue;
			}
			for (INT E = First; E != -1; E = OtherChains.Next(E))
				if (ReferenceMatchesImport(Importer, Member, Other, Other.Tables.Exports(E)))
				{
					Hits++;
					break;
				}
		}
		Rating.Offer(Importer.Tables.Imports(Foreign.Import(P)).ObjectName, Hits, Misses);
	}
	FName Name;
	FNameCandidate Counts;
	if (Rating.GetCandidate(Name, Counts))
		OtherCandidates.Add(Name, Counts.Hits, Counts.Misses);
}

void ReferenceCrossCheck(const FCacheRecord& Importer, const FCacheRecord& Other, FNameCandidates& OtherCandidates)
{
	ReferenceCrossCheck(Importer, Other, OtherCandidates, FSameNameChains(Other));
}

std::vector<FNameCandidates> ReferenceCrossReference(const TArray<const FCacheRecord*>& Records)
{
	std::vector<FSameNameChains> Chains;
	std::vector<FNameCandidates> Candidates(Records.Num());
	for (INT i = 0; i < Records.Num(); i++)
		Chains.emplace_back(*Records(i));
	// This order hands each record its candidates from importers in rising index: record 2 is
	// checked by 0 and 1, then by 3, 4 and so on.
	for (INT i = 1; i < Records.Num(); i++)
		for (INT j = 0; j < i; j++)
		{
			ReferenceCrossCheck(*Records(i), *Records(j), Candidates[j], Chains[j]);
			ReferenceCrossCheck(*Records(j), *Records(i), Candidates[i], Chains[i]);
		}
	return Candidates;
}

// Candidates is read at each record's index, so it must have at least as many entries as Records.
std::string DescribeCandidates(const TArray<const FCacheRecord*>& Records, const std::vector<FNameCandidates>& Candidates)
{
	std::string Text;
	for (INT i = 0; i < Records.Num(); i++)
	{
		const FNameCandidates& Of = Candidates[i];
		Text += std::to_string(i) + " hint=" + std::to_string(NamingOf(*Records(i), Of).bNameHint);
		for (INT c = 0; c < Of.Num(); c++)
			Text += " " + Narrow(Of.GetName(c).GetText()) + ":" + std::to_string(Of.GetCounts(c).Hits) + "/" + std::to_string(Of.GetCounts(c).Misses);
		Text += "\n";
	}
	return Text;
}
