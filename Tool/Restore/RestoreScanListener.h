// What the programs that read a cache show of the scan as it goes: its
// warnings, the analysis's lines, and the progress of the reading and of
// the cross references.
#pragma once

#include "FCacheScanListener.h"

// How much of Count is Done, in whole percent (100 for nothing to do).
INT ProgressPercent(INT Done, INT Count);

class FScanConsoleListener : public FCacheScanListener
{
public:
	void PassedOver(const FString& Warning) override;
	void AnalysisLine(const FString& Line) override;
	void ReadingFile(INT Index, INT Count, const FString& RelativePath) override;
	void CrossCheckingRow(INT Row, INT Count) override;
};
