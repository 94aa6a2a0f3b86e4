// The file manager of the running system and its two file archives.
// Despite its name it serves every platform: the system calls go through
// the platform layer (Core/Platform), Windows and POSIX alike.
#pragma once

#include "FFileManagerGeneric.h"
#include "FArchive.h"

struct FPlatFileInfo;
struct FPlatFindData;

// The file manager's view of what the platform layer reports of a file.
FFileInfo appFileInfoOf(const FPlatFileInfo& Info);
// Whether the path of Name in Folder is within the system's limit; 0, with
// error 206, when it is not.
BOOL appPathFitsIn(const FOpenFolder& Folder, const TCHAR* Name);

class FArchiveFileReader : public FArchive
{
public:
	FArchiveFileReader(void* InHandle, FOutputDevice* InError, INT InSize, const FFileInfo& InInfo = FFileInfo());
	~FArchiveFileReader() override;
	void Serialize(void* Data, INT Length) override;
	void Precache(INT HintCount) override;
	void Seek(INT InPos) override;
	INT Tell() override { return Pos; }
	INT TotalSize() override { return Size; }
	BOOL Close() override;
	BOOL GetFileInfo(FFileInfo& OutInfo) override;

protected:
	void* Handle;
	FOutputDevice* Error;
	FFileInfo Info;
	INT Size;
	INT Pos;
	INT BufferBase;
	INT BufferCount;
	BYTE Buffer[1024];

private:
	// Puts the file pointer back at Pos after a failed read, keeping the
	// read's failure as the last error (on Windows a seek that succeeds
	// may clear it).
	void SeekBackKeepingTheFailure();
};

class FArchiveFileWriter : public FArchive
{
public:
	FArchiveFileWriter(void* InHandle, FOutputDevice* InError, INT InPos);
	~FArchiveFileWriter() override;
	void Serialize(void* Data, INT Length) override;
	void Flush() override;
	void Seek(INT InPos) override;
	INT Tell() override { return Pos; }
	BOOL Close() override;

protected:
	void* Handle;
	FOutputDevice* Error;
	INT Pos;
	INT BufferCount;
	BYTE Buffer[4096];
};

class FFileManagerWindows : public FFileManagerGeneric
{
public:
	void Init(BOOL /*Startup*/) override {}
	FArchive* CreateFileReader(const TCHAR* Filename, DWORD ReadFlags, FOutputDevice* Error) override;
	FArchive* CreateFileWriter(const TCHAR* Filename, DWORD WriteFlags, FOutputDevice* Error) override;
	INT FileSize(const TCHAR* Filename) override;
	BOOL IsReadOnly(const TCHAR* Filename) override;
	BOOL Delete(const TCHAR* Filename, BOOL RequireExists, BOOL EvenReadOnly) override;
	DWORD Copy(const TCHAR* Dest, const TCHAR* Src, BOOL Replace, BOOL EvenIfReadOnly, BOOL Attributes, DWORD Compress, FCopyMonitor* Monitor) override;
	BOOL Move(const TCHAR* Dest, const TCHAR* Src, BOOL Replace, BOOL EvenIfReadOnly, BOOL Attributes) override;
	BOOL MakeDirectory(const TCHAR* Path, BOOL Tree) override;
	BOOL DeleteDirectory(const TCHAR* Path, BOOL RequireExists, BOOL Tree) override;
	void FindFiles(TArray<FString>& Result, const TCHAR* Pattern, BOOL Files, BOOL Directories) override;
	BOOL SetDefaultDirectory() override;
	FString GetDefaultDirectory() override;
	BOOL GetFileInfo(const TCHAR* Path, FFileInfo& Info, BOOL FollowLinks) override;
	DWORD ListFolder(TArray<FFolderEntry>& Result, const TCHAR* Pattern) override;
	FCopyResult CopyNew(const TCHAR* Dest, const TCHAR* Src, const FFileInfo* Expected) override;
	EContentMatch CompareContent(const TCHAR* A, const TCHAR* B) override;
	DWORD ReplaceUnchanged(const TCHAR* Dest, const TCHAR* Src, const FFileInfo& Expected) override;
	FOpenFolder* OpenFolder(const TCHAR* Path) override;
	FOpenFolder* OpenFolderIn(const FOpenFolder& Parent, const TCHAR* Name, BOOL FollowLinks) override;
	BOOL IsStillNamed(const FOpenFolder& Folder) override;
	BOOL MakeFolderIn(const FOpenFolder& Folder, const TCHAR* Name) override;
	BOOL GetFileInfoIn(const FOpenFolder& Folder, const TCHAR* Name, FFileInfo& Info) override;
	DWORD ListFolderIn(TArray<FFolderEntry>& Result, const FOpenFolder& Folder, const TCHAR* Wildcard) override;
	DWORD MoveIn(const FOpenFolder& DestFolder, const TCHAR* DestName, const FOpenFolder& SrcFolder, const TCHAR* SrcName, BOOL Replace) override;
	FCopyResult CopyNewIn(const FOpenFolder& DestFolder, const TCHAR* DestName, const FOpenFolder& SrcFolder, const TCHAR* SrcName, const FFileInfo* Expected) override;
	EContentMatch CompareContentIn(const FOpenFolder& FolderA, const TCHAR* A, const FOpenFolder& FolderB, const TCHAR* B) override;
	FArchive* CreateFileReaderIn(const FOpenFolder& Folder, const TCHAR* Name) override;

private:
	enum { INEXACT_REMEMBERED = 256 };
	// The paths already warned about by PassOverInexact, as hashes: a
	// folder is often listed more than once in a run. Fixed, so that the
	// static manager neither allocates nor frees.
	QWORD WarnedInexact[INEXACT_REMEMBERED] = {};
	INT WarnedInexactCount = 0;

	// Whether the entry the platform listed names a file exactly; when it
	// does not (its name has no exact 16-bit form), it is passed over with a
	// warning, once per path in a run: opened by the form shown, another
	// file would be read, or none.
	BOOL IsExactEntry(const FString& Folder, const FPlatFindData& Data);
	DWORD CollectEntries(void* Find, FPlatFindData& Data, const FString& Folder, TArray<FFolderEntry>& Result);
};

extern FFileManagerWindows GFileManagerWindows;
