#include "ReferenceCrossRef.h"
#include "TestText.h"

void ReferenceCrossReference(TArray<FCacheRecord*>& Records)
{
	for (INT i = 1; i < Records.Num(); i++)
		for (INT j = 0; j < i; j++)
		{
			Records(i)->CrossCheck(*Records(j));
			Records(j)->CrossCheck(*Records(i));
		}
}

std::string DescribeCandidates(const TArray<FCacheRecord*>& Records)
{
	std::string Text;
	for (INT i = 0; i < Records.Num(); i++)
	{
		const FCacheRecord& Record = *Records(i);
		Text += std::to_string(i) + " hint=" + std::to_string(Record.bHasNameHint);
		for (INT c = 0; c < Record.Candidates.Pairs.Num(); c++)
		{
			const auto& Pair = Record.Candidates.Pairs(c);
			Text += " " + Narrow(Pair.Key.GetText()) + ":" + std::to_string(Pair.Value.Hits) + "/" + std::to_string(Pair.Value.Misses);
		}
		Text += "\n";
	}
	return Text;
}
