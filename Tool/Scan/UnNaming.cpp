// A record's naming (FNaming.h).
#include "FNaming.h"

FNaming NamingOf(const FCacheRecord& Record)
{
	FNaming Naming;
	Naming.Extension = Record.Extension;
	const ENameSource Source = Record.GetNameSource();
	// An exact name returns here, so candidates are never weighed and Score and Rate stay 0.
	if (IsExactNameSource(Source))
	{
		Naming.Source = Source;
		Naming.Name = Record.RealName;
		return Naming;
	}
	FName Best;
	if (Record.GetBestCandidate(Best, Naming.Score))
	{
		Naming.Source = NS_CrossReference;
		Naming.Name = Best.GetText();
		// A best candidate with 4 hits and 1 miss scores 0.7, giving 70.
		Naming.Rate = Naming.Score * 100.f;
	}
	return Naming;
}
