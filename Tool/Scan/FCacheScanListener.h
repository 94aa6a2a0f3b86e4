// Hooks through which a front end follows the cache scan as it goes: its
// progress, the files and folders it passes over, what the analysis says of
// a file, and the files it cannot read. The scan writes nowhere itself;
// each program turns these into its own console and log lines. Each hook
// does nothing unless overridden.
#pragma once

#include "Core.h"

class FCacheScanListener
{
public:
	virtual ~FCacheScanListener() {}
	// A file or sub-folder that the search passes over (a link, a folder
	// that cannot be listed), and why, in words.
	virtual void PassedOver(const FString& /*Warning*/) {}
	// Before the file at Index (from 0) of Count is read.
	virtual void ReadingFile(INT /*Index*/, INT /*Count*/, const FString& /*RelativePath*/) {}
	// A line that the analysis of a file gives for the log: a class's first
	// package import, or a part of the description that could not be read
	// (the record keeps what was read before it).
	virtual void AnalysisLine(const FString& /*Line*/) {}
	// The file could not be read and gets no record. Message is the reason
	// its slot keeps: the text that was thrown.
	virtual void ReadFailed(const FString& /*RelativePath*/, const TCHAR* /*Message*/) {}
	// Before the record at Row (from 1) of Count is taken as the importer
	// in the cross references, from the second record on: their progress,
	// in Count - 1 steps.
	virtual void CrossCheckingRow(INT /*Row*/, INT /*Count*/) {}
};
