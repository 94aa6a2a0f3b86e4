// Moving a file without ever losing one: nothing is deleted before the
// move that makes it safe has happened, and a destination is replaced only
// by a separate file of the very same bytes. The same steps serve a move by
// paths and one between folders opened once.
#include "FFileManagerWindows.h"
#include "FOutputDeviceRedirector.h"
#include "Platform.h"

namespace
{
	DWORD LastErrorOr(DWORD Fallback)
	{
		const DWORD Code = PlatGetLastError();
		return Code ? Code : Fallback;
	}

	BOOL IsNameTaken(DWORD Code)
	{
		return Code == PLAT_ERROR_FILE_EXISTS || Code == PLAT_ERROR_ALREADY_EXISTS;
	}

	// A file of a move named by its path.
	struct FByPath
	{
		const TCHAR* Path;

		BOOL Info(FFileInfo& Out) const { return GFileManager->GetFileInfo(Path, Out); }
		// Anything with the name, a link included.
		BOOL Exists() const { return PlatGetAttributes(Path) != PLAT_ATTR_INVALID; }
		BOOL Delete() const { return PlatDeleteFile(Path); }
		void MakeWritable() const { PlatSetAttributesNormal(Path); }
	};

	// A file of a move named in a folder opened once.
	struct FInFolder
	{
		const FOpenFolder& Folder;
		const TCHAR* Name;

		BOOL Info(FFileInfo& Out) const { return GFileManager->GetFileInfoIn(Folder, Name, Out); }
		// A name that cannot be looked at counts as taken.
		BOOL Exists() const
		{
			FFileInfo Out;
			if (Info(Out))
				return 1;
			const DWORD Code = PlatGetLastError();
			return Code != PLAT_ERROR_FILE_NOT_FOUND && Code != PLAT_ERROR_PATH_NOT_FOUND;
		}
		BOOL Delete() const { return PlatDeleteFileAt(Folder.GetHandle(), Name); }
		// Moves between open folders never replace a read-only file.
		void MakeWritable() const {}
	};

	BOOL RenameStep(const FByPath& Src, const FByPath& Dest) { return PlatMoveFile(Src.Path, Dest.Path); }
	BOOL RenameStep(const FInFolder& Src, const FInFolder& Dest) { return PlatMoveFileAt(Src.Folder.GetHandle(), Src.Name, Dest.Folder.GetHandle(), Dest.Name); }
	BOOL ReplaceStep(const FByPath& Src, const FByPath& Dest) { return PlatReplaceFile(Src.Path, Dest.Path); }
	BOOL ReplaceStep(const FInFolder& Src, const FInFolder& Dest) { return PlatReplaceFileAt(Src.Folder.GetHandle(), Src.Name, Dest.Folder.GetHandle(), Dest.Name); }
	EContentMatch Compare(const FByPath& A, const FByPath& B) { return GFileManager->CompareContent(A.Path, B.Path); }
	EContentMatch Compare(const FInFolder& A, const FInFolder& B) { return GFileManager->CompareContentIn(A.Folder, A.Name, B.Folder, B.Name); }
	FCopyResult CopyStep(const FByPath& Dest, const FByPath& Src, const FFileInfo& Expected) { return GFileManager->CopyNew(Dest.Path, Src.Path, &Expected); }
	FCopyResult CopyStep(const FInFolder& Dest, const FInFolder& Src, const FFileInfo& Expected) { return GFileManager->CopyNewIn(Dest.Folder, Dest.Name, Src.Folder, Src.Name, &Expected); }

	// Dest exists: it gives way only to a separate copy of the very same
	// bytes, and only when it is a plain file that is not read-only (unless
	// EvenIfReadOnly). A link on either side never replaces or is replaced:
	// renaming a link over its own target would leave only the link.
	template <typename TFile>
	DWORD MoveOntoExisting(const TFile& Dest, const TFile& Src, BOOL EvenIfReadOnly)
	{
		FFileInfo DestInfo, SrcInfo;
		if (!Dest.Info(DestInfo) || !Src.Info(SrcInfo))
			return PLAT_ERROR_ALREADY_EXISTS;
		if (!DestInfo.bRegular || !SrcInfo.bRegular || DestInfo.IsSameFile(SrcInfo))
			return PLAT_ERROR_ALREADY_EXISTS;
		if (DestInfo.bReadOnly && !EvenIfReadOnly)
			return PLAT_ERROR_ALREADY_EXISTS;
		if (Compare(Src, Dest) != CM_SameBytes)
			return PLAT_ERROR_ALREADY_EXISTS;
		if (DestInfo.bReadOnly)
			Dest.MakeWritable();
		if (ReplaceStep(Src, Dest))
			return 0;
		const DWORD Code = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
		if (Code != PLAT_ERROR_NOT_SAME_DEVICE)
			return Code;
		// On another volume: the source is the copy that may go.
		return Src.Delete() ? 0 : LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
	}

	DWORD ErrorOf(const FCopyResult& Copy)
	{
		switch (Copy.Result)
		{
		case CR_DestExists: return PLAT_ERROR_ALREADY_EXISTS;
		case CR_Cancelled: return PLAT_ERROR_OPERATION_ABORTED;
		default: return Copy.Error ? Copy.Error : PLAT_ERROR_ACCESS_DENIED;
		}
	}

	// To another volume: a copy without replacing (CopyNew), and only then
	// the source deleted. A failure leaves the source as it was.
	template <typename TFile>
	DWORD MoveAcrossVolumes(const TFile& Dest, const TFile& Src, BOOL Replace, BOOL EvenIfReadOnly)
	{
		if (Dest.Exists())
			return Replace ? MoveOntoExisting(Dest, Src, EvenIfReadOnly) : PLAT_ERROR_ALREADY_EXISTS;
		FFileInfo SrcInfo;
		if (!Src.Info(SrcInfo))
			return LastErrorOr(PLAT_ERROR_FILE_NOT_FOUND);
		if (!SrcInfo.bRegular)
			return PLAT_ERROR_ACCESS_DENIED;
		const FCopyResult Copy = CopyStep(Dest, Src, SrcInfo);
		if (!Copy.Ok())
			return ErrorOf(Copy);
		if (Src.Delete())
			return 0;
		// The source stays, so the copy goes again, but only while it is still
		// a separate file of the same bytes: the content lives in one place.
		const DWORD Code = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
		if (Compare(Src, Dest) == CM_SameBytes)
			Dest.Delete();
		return Code;
	}

	// Returns 0, or the error of the move.
	template <typename TFile>
	DWORD MoveFile(const TFile& Dest, const TFile& Src, BOOL Replace, BOOL EvenIfReadOnly)
	{
		if (RenameStep(Src, Dest))
			return 0;
		const DWORD Code = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
		if (Code == PLAT_ERROR_NOT_SAME_DEVICE)
			return MoveAcrossVolumes(Dest, Src, Replace, EvenIfReadOnly);
		if (IsNameTaken(Code))
			return Replace ? MoveOntoExisting(Dest, Src, EvenIfReadOnly) : PLAT_ERROR_ALREADY_EXISTS;
		return Code;
	}
}

BOOL FFileManagerWindows::Move(const TCHAR* Dest, const TCHAR* Src, BOOL Replace, BOOL EvenIfReadOnly, BOOL /*Attributes: a move keeps them*/)
{
	const DWORD Code = MoveFile(FByPath{ Dest }, FByPath{ Src }, Replace, EvenIfReadOnly);
	if (Code == 0)
		return 1;
	appMoveFailed(Src, Dest, Code);
	return 0;
}

DWORD FFileManagerWindows::MoveIn(const FOpenFolder& DestFolder, const TCHAR* DestName, const FOpenFolder& SrcFolder, const TCHAR* SrcName, BOOL Replace)
{
	if (!appPathFitsIn(DestFolder, DestName))
		return PLAT_ERROR_FILENAME_EXCED_RANGE;
	return MoveFile(FInFolder{ DestFolder, DestName }, FInFolder{ SrcFolder, SrcName }, Replace, 0);
}

void appMoveFailed(const TCHAR* Src, const TCHAR* Dest, DWORD Code)
{
	if (PlatNumbersWithSystemText())
		GLog->Logf(HN_Warning, TEXT("Error moving file '%s' to '%s' (%d: %s)"), Src, Dest, Code, appSystemErrorText(Code));
	else
		GLog->Logf(HN_Warning, TEXT("Error moving file '%s' to '%s' (%d)"), Src, Dest, Code);
}

DWORD FFileManagerWindows::ReplaceUnchanged(const TCHAR* Dest, const TCHAR* Src, const FFileInfo& Expected)
{
	FFileInfo Now;
	// Gone counts as changed; a file that cannot be looked at is a failure
	// with its reason.
	if (!GetFileInfo(Dest, Now, 0))
	{
		const DWORD Code = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
		return Code == PLAT_ERROR_FILE_NOT_FOUND || Code == PLAT_ERROR_PATH_NOT_FOUND ? (DWORD)PLAT_ERROR_ALREADY_EXISTS : Code;
	}
	if (!Now.bRegular || !Now.IsUnchanged(Expected))
		return PLAT_ERROR_ALREADY_EXISTS;
	return PlatReplaceFile(Src, Dest) ? 0 : LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
}
