// The file-manager operations built on the others: the generic copy and
// the tree forms of making and removing folders.
#pragma once

#include "FFileManager.h"

class FFileManagerGeneric : public FFileManager
{
public:
	DWORD Copy(const TCHAR* Dest, const TCHAR* Src, BOOL Replace, BOOL EvenIfReadOnly, BOOL Attributes, DWORD Compress, FCopyMonitor* Monitor) override;
	BOOL MakeDirectory(const TCHAR* Path, BOOL Tree) override;
	BOOL DeleteDirectory(const TCHAR* Path, BOOL RequireExists, BOOL Tree) override;
	/// Whether Path is only a root that the tree form never makes: a drive
	/// C:, a lone separator, or a network server or share (\\server,
	/// \\server\share); either separator counts (UnPath.h).
	BOOL IsDrive(const TCHAR* Path);
};
