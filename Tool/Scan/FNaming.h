// What a cache file is named, worked out once from its record for every
// front end: the sort's result line and restore's entry print from it.
#pragma once

#include "FCacheRecord.h"

struct FNaming
{
	// NS_CacheIni or NS_ScriptSelfRef: certain; NS_CrossReference: the best
	// candidate; NS_None: unknown.
	ENameSource Source = NS_None;
	// The package name without extension; empty when unknown.
	FString Name;
	// Of a name by cross reference: the candidate's score (0 to 1) and the
	// rate printed for it, a percentage.
	FLOAT Score = 0.f;
	FLOAT Rate = 0.f;
	// The extension as the record has it, without dot.
	FName Extension;

	BOOL IsKnown() const { return Source != NS_None; }
	BOOL HasRate() const { return Source == NS_CrossReference; }
};

/// Valid once the scan's cross references are done.
FNaming NamingOf(const FCacheRecord& Record);
