// Moving a file without ever losing one: nothing is deleted before the
// move that makes it safe has happened, and a destination is replaced only
// by a separate file of the very same bytes.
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

	// Dest exists: it gives way only to a separate copy of the very same
	// bytes, and only when it is a plain file that is not read-only (unless
	// EvenIfReadOnly). A link on either side never replaces or is replaced:
	// renaming a link over its own target would leave only the link.
	DWORD MoveOntoExisting(const TCHAR* Dest, const TCHAR* Src, BOOL EvenIfReadOnly)
	{
		FFileInfo DestInfo, SrcInfo;
		if (!GFileManager->GetFileInfo(Dest, DestInfo) || !GFileManager->GetFileInfo(Src, SrcInfo))
			return PLAT_ERROR_ALREADY_EXISTS;
		if (!DestInfo.bRegular || !SrcInfo.bRegular || DestInfo.IsSameFile(SrcInfo))
			return PLAT_ERROR_ALREADY_EXISTS;
		if (DestInfo.bReadOnly && !EvenIfReadOnly)
			return PLAT_ERROR_ALREADY_EXISTS;
		if (GFileManager->CompareContent(Src, Dest) != CM_SameBytes)
			return PLAT_ERROR_ALREADY_EXISTS;
		if (DestInfo.bReadOnly)
			PlatSetAttributesNormal(Dest);
		if (PlatReplaceFile(Src, Dest))
			return 0;
		const DWORD Code = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
		if (Code != PLAT_ERROR_NOT_SAME_DEVICE)
			return Code;
		// On another volume: the source is the copy that may go.
		return PlatDeleteFile(Src) ? 0 : LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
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
	DWORD MoveAcrossVolumes(const TCHAR* Dest, const TCHAR* Src, BOOL Replace, BOOL EvenIfReadOnly)
	{
		if (PlatGetAttributes(Dest) != PLAT_ATTR_INVALID)
			return Replace ? MoveOntoExisting(Dest, Src, EvenIfReadOnly) : PLAT_ERROR_ALREADY_EXISTS;
		FFileInfo SrcInfo;
		if (!GFileManager->GetFileInfo(Src, SrcInfo))
			return LastErrorOr(PLAT_ERROR_FILE_NOT_FOUND);
		if (!SrcInfo.bRegular)
			return PLAT_ERROR_ACCESS_DENIED;
		const FCopyResult Copy = GFileManager->CopyNew(Dest, Src, &SrcInfo);
		if (!Copy.Ok())
			return ErrorOf(Copy);
		if (PlatDeleteFile(Src))
			return 0;
		// The source stays, so the copy goes again, but only while it is still
		// a separate file of the same bytes: the content lives in one place.
		const DWORD Code = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
		if (GFileManager->CompareContent(Src, Dest) == CM_SameBytes)
			PlatDeleteFile(Dest);
		return Code;
	}
}

BOOL FFileManagerWindows::Move(const TCHAR* Dest, const TCHAR* Src, BOOL Replace, BOOL EvenIfReadOnly, BOOL /*Attributes: a move keeps them*/)
{
	DWORD Code = 0;
	if (!PlatMoveFile(Src, Dest))
	{
		Code = LastErrorOr(PLAT_ERROR_ACCESS_DENIED);
		if (Code == PLAT_ERROR_NOT_SAME_DEVICE)
			Code = MoveAcrossVolumes(Dest, Src, Replace, EvenIfReadOnly);
		else if (IsNameTaken(Code))
			Code = Replace ? MoveOntoExisting(Dest, Src, EvenIfReadOnly) : PLAT_ERROR_ALREADY_EXISTS;
	}
	if (Code == 0)
		return 1;
	appMoveFailed(Src, Dest, Code);
	return 0;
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
