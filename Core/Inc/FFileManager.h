// Access to files and folders.
#pragma once

#include "FString.h"

class FArchive;
class FOutputDevice;

enum EFileRead
{
	FR_NoFail = 0x01,
};

enum EFileWrite
{
	FW_NoFail = 0x01,
	FW_CreateNew = 0x02,
	FW_EvenIfReadOnly = 0x04,
	FW_Append = 0x10,
	FW_AllowRead = 0x20,
};

enum ECopyResult
{
	CR_Ok = 0,
	CR_Failed = 1,
	CR_SourceFailed = 2,   // the source could not be opened or read
	CR_DestFailed = 3,     // the destination could not be made or written
	CR_DestExists = 4,     // something has the destination's name; nothing was written
	CR_SourceChanged = 5,  // the source is not (or no longer) the file expected
	CR_Cancelled = 6,
	CR_ChangedWhileCopied = 7, // the source was written (or touched) while it was copied
};

// What a copy came to: the result and, for a failure, the system's error
// number (0 when there is none).
struct FCopyResult
{
	ECopyResult Result = CR_Ok;
	DWORD Error = 0;
	// A failed copy whose temporary file could not be removed: its name in
	// the destination folder, and why it stays.
	FString LeftTemp;
	DWORD LeftError = 0;
	BOOL Ok() const { return Result == CR_Ok; }
};

// What the file manager knows of a file or folder (FFileManager::GetFileInfo).
struct FFileInfo
{
	QWORD Volume = 0;
	QWORD FileId = 0;
	SQWORD Size = 0;
	SQWORD WriteTime = 0; // in the system's units; compare, do not print
	SQWORD ChangeTime = 0; // any change of content or metadata (a rename too, on POSIX)
	DWORD Links = 1;       // the names the file has (hard links)
	BYTE bFolder = 0;
	BYTE bLink = 0;     // a symbolic link (a reparse point on Windows) itself
	BYTE bRegular = 0;  // a plain file: no folder, link, device, pipe or socket
	BYTE bReadOnly = 0;

	// Both name one file, whatever paths led to them.
	BOOL IsSameFile(const FFileInfo& Other) const { return Volume == Other.Volume && FileId == Other.FileId; }
	// The same file, not written since: same size and last-write time.
	BOOL IsUnchanged(const FFileInfo& Other) const { return IsSameFile(Other) && Size == Other.Size && WriteTime == Other.WriteTime; }
	// Not touched at all: also no write whose last-write time was set back,
	// no change of its names or attributes.
	BOOL IsUntouched(const FFileInfo& Other) const { return IsUnchanged(Other) && ChangeTime == Other.ChangeTime; }
};

// One entry of a folder listing (FFileManager::ListFolder).
struct FFolderEntry
{
	FString Name;
	BYTE bFolder = 0;
	BYTE bLink = 0;
};

// How the contents of two files compare (FFileManager::CompareContent).
enum EContentMatch
{
	CM_Differs,    // other bytes, or either file could not be read
	CM_SameBytes,  // two files that hold the same bytes
	CM_SameFile,   // one file, reached twice (through a link or a second name)
};

// A folder the run works in, opened once (FFileManager::OpenFolder): what
// is done through it is done in that very folder, whatever takes its name
// meanwhile (a link swapped in, say). Closed when it goes; a folder opened
// in another (OpenFolderIn) must go before that one.
class FOpenFolder
{
public:
	FOpenFolder(void* InHandle, const FString& InPath, const FFileInfo& InInfo, const FOpenFolder* InParent, const FString& InName, BOOL bInFollowed);
	~FOpenFolder();
	FOpenFolder(const FOpenFolder&) = delete;
	FOpenFolder& operator=(const FOpenFolder&) = delete;

	// The platform layer's handle.
	void* GetHandle() const { return Handle; }
	// The path it was opened by, for what people read.
	const FString& GetPath() const { return Path; }
	// What it was when it was opened.
	const FFileInfo& GetInfo() const { return Info; }
	// The folder it was opened in (null for one opened by path) and its
	// name there.
	const FOpenFolder* GetParent() const { return Parent; }
	const FString& GetName() const { return Name; }
	// Whether a link at its name was followed when it was opened.
	BOOL WasFollowed() const { return bFollowed; }

private:
	void* Handle;
	FString Path;
	FFileInfo Info;
	const FOpenFolder* Parent;
	FString Name;
	BOOL bFollowed;
};

class FCopyMonitor
{
public:
	virtual BOOL Update(FLOAT Fraction) = 0;
};

class FFileManager
{
public:
	virtual void Init(BOOL Startup) = 0;
	virtual FArchive* CreateFileReader(const TCHAR* Filename, DWORD ReadFlags = 0, FOutputDevice* Error = nullptr) = 0;
	virtual FArchive* CreateFileWriter(const TCHAR* Filename, DWORD WriteFlags = 0, FOutputDevice* Error = nullptr) = 0;
	virtual INT FileSize(const TCHAR* Filename) = 0;
	virtual BOOL IsReadOnly(const TCHAR* Filename) = 0;
	virtual BOOL Delete(const TCHAR* Filename, BOOL RequireExists = 0, BOOL EvenReadOnly = 0) = 0;
	virtual DWORD Copy(const TCHAR* Dest, const TCHAR* Src, BOOL Replace = 1, BOOL EvenIfReadOnly = 0, BOOL Attributes = 0, DWORD Compress = 0, FCopyMonitor* Monitor = nullptr) = 0;
	virtual BOOL Move(const TCHAR* Dest, const TCHAR* Src, BOOL Replace = 1, BOOL EvenIfReadOnly = 0, BOOL Attributes = 0) = 0;
	virtual BOOL MakeDirectory(const TCHAR* Path, BOOL Tree = 0) = 0;
	virtual BOOL DeleteDirectory(const TCHAR* Path, BOOL RequireExists = 0, BOOL Tree = 0) = 0;
	virtual void FindFiles(TArray<FString>& Result, const TCHAR* Pattern, BOOL Files, BOOL Directories) = 0;
	virtual BOOL SetDefaultDirectory() = 0;
	virtual FString GetDefaultDirectory() = 0;

	// Describes Path; a link is described itself unless FollowLinks. 0 (and
	// the last error set) when Path cannot be looked at.
	virtual BOOL GetFileInfo(const TCHAR* Path, FFileInfo& Info, BOOL FollowLinks = 0) = 0;
	// The entries matching Pattern, files and folders, in the listing's
	// order. Returns 0, or the system's error when the folder could not be
	// listed (nothing matching is no error).
	virtual DWORD ListFolder(TArray<FFolderEntry>& Result, const TCHAR* Pattern) = 0;
	// Copies Src to the new file Dest, never replacing anything: the bytes go
	// into a temporary file beside Dest (TempFileName; a name another run
	// holds is passed over), which is written, flushed to the disk and
	// renamed into place without replacing; on any failure it is removed and
	// nothing else is touched. Only a regular file is copied. With Expected,
	// Src must still be that file, unchanged, and exactly its size is copied
	// (CR_SourceChanged otherwise). Src must not be touched while it is
	// copied: same identity, size, last-write and change times after it
	// (CR_ChangedWhileCopied otherwise). The copy keeps Src's last-write
	// time. A pending ending request cancels the copy between chunks
	// (CR_Cancelled).
	virtual FCopyResult CopyNew(const TCHAR* Dest, const TCHAR* Src, const FFileInfo* Expected = nullptr) = 0;
	// Compares the bytes of two files; files are told apart by identity, not
	// by their paths.
	virtual EContentMatch CompareContent(const TCHAR* A, const TCHAR* B) = 0;
	// Renames Src over Dest in one step, only while Dest is still the plain
	// file Expected (no link, unchanged); Dest is never missing meanwhile.
	// Returns 0, or the error (183 when Dest is not the file expected).
	virtual DWORD ReplaceUnchanged(const TCHAR* Dest, const TCHAR* Src, const FFileInfo& Expected) = 0;

	// Folders opened once. Every Name below is one plain name in the folder
	// (no path), and a link with that name is never followed: it is met as
	// a link.

	// Opens the folder Path, following a link at its end (the folder a
	// person names), or the folder Name in Parent (".." for the one above),
	// a link there followed only with FollowLinks. Null, with the last
	// error, when it is no folder (3), a link not followed (5) or cannot be
	// opened; the caller deletes the folder, before Parent.
	virtual FOpenFolder* OpenFolder(const TCHAR* Path) = 0;
	virtual FOpenFolder* OpenFolderIn(const FOpenFolder& Parent, const TCHAR* Name, BOOL FollowLinks = 0) = 0;
	// Whether the folder, and each folder it was opened in, still has the
	// name it was opened by (for one opened by path: whether the path still
	// leads to it), so that a path made of those names says where the
	// folder is. 0, with the last error, when one has not (3) or cannot be
	// looked at.
	virtual BOOL IsStillNamed(const FOpenFolder& Folder) = 0;
	// Makes the folder Name in Folder; 1 when made, or when a folder (no
	// link) has the name already.
	virtual BOOL MakeFolderIn(const FOpenFolder& Folder, const TCHAR* Name) = 0;
	// Describes Name in Folder, a link itself; Folder itself for a null Name.
	virtual BOOL GetFileInfoIn(const FOpenFolder& Folder, const TCHAR* Name, FFileInfo& Info) = 0;
	// ListFolder over the entries of Folder matching Wildcard.
	virtual DWORD ListFolderIn(TArray<FFolderEntry>& Result, const FOpenFolder& Folder, const TCHAR* Wildcard) = 0;
	// Move between open folders, with Move's rules: never onto another
	// file's content, across volumes by a copy without replacing. Returns 0,
	// or the error; the caller gives the warning (appMoveFailed).
	virtual DWORD MoveIn(const FOpenFolder& DestFolder, const TCHAR* DestName, const FOpenFolder& SrcFolder, const TCHAR* SrcName, BOOL Replace) = 0;
	// CopyNew between open folders; the temporary file is made and renamed
	// in DestFolder, and only while DestFolder still has its name.
	virtual FCopyResult CopyNewIn(const FOpenFolder& DestFolder, const TCHAR* DestName, const FOpenFolder& SrcFolder, const TCHAR* SrcName, const FFileInfo* Expected = nullptr) = 0;
	// CompareContent of two names in open folders.
	virtual EContentMatch CompareContentIn(const FOpenFolder& FolderA, const TCHAR* A, const FOpenFolder& FolderB, const TCHAR* B) = 0;
	// CreateFileReader of the plain file Name in Folder; null, with the last
	// error, when it cannot be opened (a link at the name among the causes).
	virtual FArchive* CreateFileReaderIn(const FOpenFolder& Folder, const TCHAR* Name) = 0;
};

// The temporary name of a copy in Folder (ending in a separator, or empty):
// ".vr" and eight hex digits from Salt, ".tmp"; short and of one length, so
// that it fits wherever the real name fits.
FString TempFileName(const FString& Folder, DWORD Salt);
// Whether a bare file name has the form TempFileName gives.
BOOL IsTempFileName(const TCHAR* Name);
// The warning of a move that failed (Move's own, and that of a caller that
// refuses a move before it starts), with the system's error number.
void appMoveFailed(const TCHAR* Src, const TCHAR* Dest, DWORD Code);

// Fails every request; GFileManager points at it before start-up.
class FFileManagerError : public FFileManager
{
public:
	void Init(BOOL) override {}
	FArchive* CreateFileReader(const TCHAR* Filename, DWORD ReadFlags, FOutputDevice* Error) override;
	FArchive* CreateFileWriter(const TCHAR* Filename, DWORD WriteFlags, FOutputDevice* Error) override;
	INT FileSize(const TCHAR*) override { return -1; }
	BOOL IsReadOnly(const TCHAR*) override { return 0; }
	BOOL Delete(const TCHAR*, BOOL, BOOL) override { return 0; }
	DWORD Copy(const TCHAR*, const TCHAR*, BOOL, BOOL, BOOL, DWORD, FCopyMonitor*) override { return CR_Failed; }
	BOOL Move(const TCHAR*, const TCHAR*, BOOL, BOOL, BOOL) override { return 0; }
	BOOL MakeDirectory(const TCHAR*, BOOL) override { return 0; }
	BOOL DeleteDirectory(const TCHAR*, BOOL, BOOL) override { return 0; }
	void FindFiles(TArray<FString>&, const TCHAR*, BOOL, BOOL) override {}
	BOOL SetDefaultDirectory() override { return 0; }
	FString GetDefaultDirectory() override { return FString(); }
	BOOL GetFileInfo(const TCHAR*, FFileInfo&, BOOL) override { return 0; }
	DWORD ListFolder(TArray<FFolderEntry>&, const TCHAR*) override { return 5; }
	FCopyResult CopyNew(const TCHAR*, const TCHAR*, const FFileInfo*) override { FCopyResult R; R.Result = CR_Failed; return R; }
	EContentMatch CompareContent(const TCHAR*, const TCHAR*) override { return CM_Differs; }
	DWORD ReplaceUnchanged(const TCHAR*, const TCHAR*, const FFileInfo&) override { return 5; }
	FOpenFolder* OpenFolder(const TCHAR*) override { return nullptr; }
	FOpenFolder* OpenFolderIn(const FOpenFolder&, const TCHAR*, BOOL) override { return nullptr; }
	BOOL IsStillNamed(const FOpenFolder&) override { return 0; }
	BOOL MakeFolderIn(const FOpenFolder&, const TCHAR*) override { return 0; }
	BOOL GetFileInfoIn(const FOpenFolder&, const TCHAR*, FFileInfo&) override { return 0; }
	DWORD ListFolderIn(TArray<FFolderEntry>&, const FOpenFolder&, const TCHAR*) override { return 5; }
	DWORD MoveIn(const FOpenFolder&, const TCHAR*, const FOpenFolder&, const TCHAR*, BOOL) override { return 5; }
	FCopyResult CopyNewIn(const FOpenFolder&, const TCHAR*, const FOpenFolder&, const TCHAR*, const FFileInfo*) override { FCopyResult R; R.Result = CR_Failed; return R; }
	EContentMatch CompareContentIn(const FOpenFolder&, const TCHAR*, const FOpenFolder&, const TCHAR*) override { return CM_Differs; }
	FArchive* CreateFileReaderIn(const FOpenFolder&, const TCHAR*) override { return nullptr; }
};

extern FFileManager* GFileManager;
extern FFileManagerError GFileManagerError;
