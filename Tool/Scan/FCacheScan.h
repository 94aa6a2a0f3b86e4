// The cache scan, shared by the programs that work on a game's download
// cache: it finds the cache files of a folder, reads each one into a record
// (FCacheAnalysis.h, FCacheRecord.h) with the names of the folder's
// cache.ini (FCacheIni.h, a value the front end loads and hands over) and
// cross-references the records into a table of candidates per slot, from
// which the naming (FNaming.h) names each file. It says everything through
// its listener (FCacheScanListener.h); what is done with the records (the
// sort program's log lines and moves, restore's copies) is the front end's.
//
//	FCacheScan Scan(*Folder);
//	if (Scan.Discover(&Listener) == 0) ...           // GetFolderProblem(), or nothing found: GetLastPattern()
//	FCacheIni Ini; Ini.Load(*Scan.GetOpenFolder(), Error) ...
//	Scan.Read(Ini, &Listener);                       // each slot (GetPath): its record, or why it could not be read
//	Scan.CrossReference(&Listener);                  // candidates from the other files' imports
//	for (INT i = 0; i < Scan.Num(); i++)
//		if (const FCacheRecord* Record = Scan.GetRecord(i))
//			Scan.GetNaming(i) ...                    // FNaming.h; Kind, ExtraInfo, ...
//
// The steps run once each, in this order (Open may come before Discover, so
// that cache.ini is read before anything is said); the cross reference
// needs every record alive at once.
#pragma once

#include "FCacheIni.h"
#include "FCacheScanListener.h"
#include "FNaming.h"

class FOpenFolder;

// Why the folder itself could not be searched.
enum EFolderProblem
{
	FP_None,        // it was listed
	FP_Missing,     // nothing is there
	FP_NotAFolder,  // a file or something else that is no folder
	FP_Unlistable,  // a folder that could not be listed (GetFolderError says why)
};

class FCacheScan
{
public:
	// Folder: the cache folder as given (may be empty: the current folder).
	// Extension: of the cache files, without dot (a game's ini may name
	// another than uxx).
	FCacheScan(const TCHAR* InFolder, const TCHAR* InExtension = GCacheExtension);
	~FCacheScan();
	FCacheScan(const FCacheScan&) = delete;
	FCacheScan& operator=(const FCacheScan&) = delete;

	// Opens the folder (the folder named may itself be a link: that one is
	// followed), once: a later call gives the first one's answer. False when
	// it cannot be searched (GetFolderProblem says why). Discover opens it
	// when this was not called.
	BOOL Open();
	// Finds the cache files (*.uxx, or of the extension given) of the folder and of its immediate
	// sub-folders, in the order the file manager lists them, the folder's
	// own first. Returns how many were found. The folder may be reached
	// through a link, but no link inside it is followed: a linked cache file
	// or sub-folder is passed over with a warning, and so is a sub-folder
	// that cannot be listed (the listener hears why). When the folder itself
	// cannot be searched nothing is found and GetFolderProblem says why. The
	// folder and each sub-folder searched are opened once and listed through
	// what was opened; they stay open for the front end (GetFolderOf).
	INT Discover(FCacheScanListener* Listener = nullptr);
	EFolderProblem GetFolderProblem() const { return FolderProblem; }
	// The system's error number for FP_Unlistable (and FP_Missing).
	DWORD GetFolderError() const { return FolderError; }
	// The search pattern used last (for saying where nothing was found).
	const FString& GetLastPattern() const { return Pattern; }

	// Reads every file found into the slot of that file, in the order of
	// the files, each named by Ini where it has an entry; a file that cannot
	// be read is reported to the listener, and its slot keeps the reason.
	void Read(const FCacheIni& Ini, FCacheScanListener* Listener = nullptr);
	// Gives every record's slot the candidate names that the other records'
	// imports make for it, through one index of all the exports.
	void CrossReference(FCacheScanListener* Listener = nullptr);

	// One slot per file found, in the order of the files.
	INT Num() const { return Slots.Num(); }
	// The file's path relative to the folder: X.uxx, or Sub\X.uxx in the
	// sub-folder Sub.
	const FString& GetPath(INT Index) const { return Slots(Index).Path; }
	/// The record of the file at Index; null before Read, when it could not
	/// be read (GetReadFailure says why) or once released.
	const FCacheRecord* GetRecord(INT Index) const { return Slots(Index).Record; }
	/// The names under which the other records import it (after
	/// CrossReference).
	const FNameCandidates& GetCandidates(INT Index) const { return Slots(Index).Candidates; }
	/// The naming of the record at Index (which must be there), once the
	/// cross references are done; Known as for NamingOf.
	FNaming GetNaming(INT Index, const FKnownPackages* Known = nullptr) const { return NamingOf(*Slots(Index).Record, Slots(Index).Candidates, Known); }
	/// Why the file at Index could not be read; empty when it was.
	const FString& GetReadFailure(INT Index) const { return Slots(Index).Failure; }
	// How many files were read into records.
	INT NumRead() const { return ReadCount; }
	// Frees a record the front end is done with.
	void ReleaseRecord(INT Index);
	// The folder, opened once, in which the file at Index was found (the
	// cache folder or one of its sub-folders; the file's bare name is the
	// last part of its relative path); null before Discover found the file.
	const FOpenFolder* GetFolderOf(INT Index) const;
	// The cache folder itself, opened once; null when it could not be.
	const FOpenFolder* GetOpenFolder() const { return Opened.Num() ? Opened(0) : nullptr; }

private:
	// Appends the cache files of the sub-folder Sub (empty: the folder
	// itself), opened as Opened(Index), passing over links. Returns 0 or
	// the listing's error.
	DWORD ListCacheFiles(const FString& Sub, INT Index, FCacheScanListener& Listener);
	void CloseFolders();
	// Whether the folder itself is there and is a folder.
	EFolderProblem CheckFolder();

	FString Folder;
	// What the path of each file begins with: the folder and a separator.
	// The records keep the rest of their paths and share this.
	FString FilePrefix;
	// "*." and the cache files' extension.
	FString Wildcard;
	// The folder (first) and the sub-folders searched, opened once.
	TArray<FOpenFolder*> Opened;
	FString Pattern;
	BYTE bOpenTried = 0;
	EFolderProblem FolderProblem;
	DWORD FolderError;
	// A file found: its path, its folder in Opened, and its record, or the
	// reason it could not be read.
	struct FSlot
	{
		FString Path;
		INT Folder = 0;
		FCacheRecord* Record = nullptr;
		FString Failure;
		FNameCandidates Candidates;
	};
	TArray<FSlot> Slots;
	INT ReadCount = 0;
};
