// Extra data from a package: class names, default-property names and the
// script self reference of code and level packages; the leaf object names
// of all others. Part of the analysis of one cache file (FCacheAnalysis.h).
#pragma once

#include "FCacheRecord.h"
#include "FCacheScanListener.h"
#include "FLinkerLoad.h"

class FExtraData
{
public:
	/// Appends to Record's description what the package open in Reader
	/// holds, of the kind the record has, and names the record by its
	/// script where the script names its package. A failure goes to
	/// Listener and keeps what was appended before it.
	static void Read(FLinkerLoad& Reader, FCacheRecord& Record, FCacheScanListener& Listener);

private:
	FLinkerLoad& Reader;
	FCacheRecord& Record;
	FCacheScanListener& Listener;

	FExtraData(FLinkerLoad& InReader, FCacheRecord& InRecord, FCacheScanListener& InListener) : Reader(InReader), Record(InRecord), Listener(InListener) {}
	void ReadClassObject(const FExportRecord& Export, FString& Props, TMap<FName, INT>& SelfRefs);
	void ReadDefaultProperties(FString& Props);
	void DescribeCode();
	void DescribeLeafObjects();
};
