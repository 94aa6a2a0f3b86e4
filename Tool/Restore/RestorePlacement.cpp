/*
 * Decides what becomes of a planned cache file and words the reason. DecidePlacement first asks
 * NamedForCopy for a usable name, then puts its questions to FPlacementFacts one at a time and
 * stops at the first answer that settles the file. When none does, it sets bCopy, and
 * CopiedPlacement turns the result of that copy into the final placement. The code here copies and
 * compares no files itself and keeps no state between calls.
 */
#include "RestorePlacement.h"
#include "RestoreNames.h"

const TCHAR* OutcomeName(ERestoreOutcome Outcome, BOOL bDryRun)
{
	switch (Outcome)
	{
	case RO_Copied: return bDryRun ? TEXT("would copy") : TEXT("copied");
	case RO_AlreadyThere: return TEXT("already there");
	case RO_AlreadyInstalled: return TEXT("already installed");
	case RO_Conflict: return TEXT("conflict");
	case RO_BelowRate: return TEXT("below rate");
	case RO_Unnamed: return TEXT("unnamed");
	case RO_Unreadable: return TEXT("unreadable");
	case RO_RefusedName: return TEXT("refused name");
	case RO_CopyFailed: return TEXT("copy failed");
	case RO_SourceChanged: return TEXT("changed since it was read");
	default: return TEXT("?");
	}
}

BOOL IsFailedOutcome(ERestoreOutcome Outcome)
{
	// A conflict, an unreadable file or a refused name is reported but does not make the run fail.
	return Outcome == RO_CopyFailed || Outcome == RO_SourceChanged;
}

namespace
{
	// bCopy keeps its default of 0, so a decision made here asks for no copy until DecidePlacement
	// sets the flag.
	FPlacementDecision Settled(ERestoreOutcome Outcome, const FString& Detail = FString(), const FString& Destination = FString())
	{
		FPlacementDecision Decision;
		Decision.Placement.Outcome = Outcome;
		Decision.Placement.Detail = Detail;
		Decision.Placement.Destination = Destination;
		return Decision;
	}

	// A package of the file's GUID where the game searches settles it,
	// whatever its name.
	BOOL SettledAsInstalled(const FPlannedFile& File, FPlacementFacts& Facts, FPlacementDecision& Decision)
	{
		const FFoundFile Found = Facts.InstalledByGuid(File.Guid);
		// Without a match Decision stays untouched, which NotCopied relies on; with one, the
		// outcome and the detail are replaced and the destination is kept.
		if (!Found.bFound)
			return 0;
		Decision.Placement.Outcome = RO_AlreadyInstalled;
		Decision.Placement.InstalledAs = Found.Shown;
		Decision.Placement.Detail = FString::Format(TEXT("as %s%s"), *Found.Shown, Found.bPlanned ? TEXT(", planned in this run") : TEXT(""));
		return 1;
	}

	// A file without a name the run would copy under may be installed all
	// the same, under whatever name.
	FPlacementDecision NotCopied(const FPlannedFile& File, ERestoreOutcome Outcome, const FString& Detail, FPlacementFacts& Facts)
	{
		FPlacementDecision Decision = Settled(Outcome, Detail);
		// The result can be ignored: a file below the rate whose GUID is installed turns from
		// RO_BelowRate into RO_AlreadyInstalled, and without a match the given outcome stands.
		SettledAsInstalled(File, Facts, Decision);
		return Decision;
	}

	// What lies under the name in the destination, or another version where
	// the game searches; false when nothing stands in the copy's way.
	BOOL SettledByWhatIsThere(const FPlannedFile& File, const FString& FileName, FPlacementFacts& Facts, FPlacementDecision& Decision)
	{
		FPlacement& Placement = Decision.Placement;
		// The order of the questions decides the outcome. The same bytes come before the GUID, so
		// a file already in its place is not reported as installed elsewhere; the GUID comes
		// before the taken name, so a package of the same GUID with other bytes is no conflict.
		if (const FFoundFile Folder = Facts.FolderNamed(File.Extension, FileName); Folder.bFound)
		{
			Placement.Outcome = RO_Conflict;
			Placement.Detail = ConflictFolderDetail(Folder.Shown);
			return 1;
		}
		if (const FFoundFile Same = Facts.SameContent(File.Extension, FileName, File); Same.bFound)
		{
			Placement.Outcome = RO_AlreadyThere;
			if (Same.bPlanned)
				Placement.Detail = TEXT("planned in this run");
			else if (Same.bOtherCase)
				Placement.Detail = FString::Format(TEXT("as %s"), *Same.Shown);
			return 1;
		}
		if (SettledAsInstalled(File, Facts, Decision))
			return 1;
		if (const FFoundFile Taken = Facts.NameTaken(File.Extension, FileName); Taken.bFound)
		{
			Placement.Outcome = RO_Conflict;
			Placement.Detail = Taken.bPlanned ? FString(TEXT("planned in this run")) : ConflictContentDetail(Taken.Shown);
			return 1;
		}
		if (const FFoundFile Other = Facts.OtherVersion(File.Extension, FileName, File.Guid); Other.bFound)
		{
			Placement.Outcome = RO_Conflict;
			Placement.InstalledAs = Other.Shown;
			Placement.Detail = ConflictVersionDetail(Other.Shown);
			return 1;
		}
		return 0;
	}

	// Why a copy failed, in words, with the system's own text.
	FString CopyFailure(const FCopyResult& Result, const FString& Folder)
	{
		switch (Result.Result)
		{
		case CR_SourceFailed:
			return FString::Format(TEXT("the cache file could not be read: %s"), appSystemErrorText(Result.Error));
		case CR_Cancelled:
			return FString(TEXT("cancelled by an ending request"));
		case CR_DestFailed:
			if (Result.Error == PLAT_ERROR_DISK_FULL)
				return FString(appReasonText(TEXT("the disk is full"), appErrorOf(Result.Error)));
			if (Result.Error == PLAT_ERROR_FILENAME_EXCED_RANGE)
				return FString(appReasonText(TEXT("the name is too long"), appErrorOf(Result.Error)));
			return FString::Format(TEXT("%s could not be written: %s"), *Folder, appSystemErrorText(Result.Error));
		default:
			return FString::Format(TEXT("the copy failed: %s"), appSystemErrorText(Result.Error));
		}
	}
}

FString ConflictFolderDetail(const FString& Shown)
{
	return FString::Format(TEXT("a folder %s is there"), *Shown);
}

FString ConflictContentDetail(const FString& Shown)
{
	return FString::Format(TEXT("%s holds other content"), *Shown);
}

FString ConflictVersionDetail(const FString& Shown)
{
	return FString::Format(TEXT("another version at %s"), *Shown);
}

ERestoreOutcome NamedForCopy(const FPlannedFile& File, FLOAT MinRate, FString& Detail)
{
	// This test comes first because PlanOf fills the name, the rate and the GUID only for a file
	// that was read.
	if (!File.bRead)
	{
		Detail = File.ReadFailure;
		return RO_Unreadable;
	}
	if (File.Name.Length() == 0)
		return RO_Unnamed;
	// A rate equal to MinRate passes: with 75, a rate of 75 goes on and 74 does not. A name
	// without a rate is not held to the threshold at all.
	if (File.bHasRate && File.Rate < MinRate)
		return RO_BelowRate;
	if (const TCHAR* Reason = RefusedPackageNameReason(File.Name, File.Extension))
	{
		Detail = FString::Format(TEXT("\"%s.%s\": %s"), *File.Name, *File.Extension, Reason);
		return RO_RefusedName;
	}
	return RO_Copied;
}

FPlacementDecision DecidePlacement(const FPlannedFile& File, FLOAT MinRate, FPlacementFacts& Facts)
{
	FString Why;
	const ERestoreOutcome Named = NamedForCopy(File, MinRate, Why);
	// An unread file has no GUID to look up, so it skips the search for an installed package that
	// NotCopied makes for the other outcomes.
	if (Named == RO_Unreadable)
		return Settled(RO_Unreadable, Why);
	if (Named != RO_Copied)
		return NotCopied(File, Named, Why, Facts);
	const FString FileName = appPathWithExtension(File.Name, File.Extension);

	FString Spelt, Shown;
	// Starting at 0 means that a destination not expressly reported as outside the cache is
	// refused.
	BYTE bOutside = 0;
	Facts.Destination(File.Extension, Spelt, Shown, bOutside);
	const FString Destination = Spelt * FileName;
	if (!bOutside)
		return Settled(RO_CopyFailed, FString::Format(TEXT("%s lies in the cache folder, which is only read"), *Shown), Destination);
	// What would be compared or copied must be the file that was read.
	DWORD Code = 0;
	switch (Facts.Source(File, Code))
	{
	case SS_Unreadable:
		return Settled(RO_CopyFailed, FString::Format(TEXT("the cache file could not be read: %s"), appSystemErrorText(Code)), Destination);
	// Both cases need no detail, since the outcome's own name already says "changed since it was
	// read"; Code matters only for SS_Unreadable.
	case SS_Gone:
	case SS_Changed:
		return Settled(RO_SourceChanged, FString(), Destination);
	default:
		break;
	}
	// The decision starts out as a copy. Whatever is found under the name replaces the outcome but
	// keeps the destination, and bCopy is set only when nothing is found.
	FPlacementDecision Decision = Settled(RO_Copied, FString(), Destination);
	if (!SettledByWhatIsThere(File, FileName, Facts, Decision))
		Decision.bCopy = 1;
	return Decision;
}

FPlacement CopiedPlacement(const FPlacement& Planned, const FCopyResult& Result, BOOL bSameContent, const FString& Folder)
{
	FPlacement Placement = Planned;
	Placement.Outcome = RO_Copied;
	if (Result.Ok())
		return Placement;
	// Something took the name after the decision was made, so its bytes are judged now: the same
	// ones count as already there, others as a conflict.
	if (Result.Result == CR_DestExists)
	{
		Placement.Outcome = bSameContent ? RO_AlreadyThere : RO_Conflict;
		Placement.Detail = TEXT("appeared while copying");
	}
	else if (Result.Result == CR_SourceChanged || Result.Result == CR_ChangedWhileCopied)
	{
		Placement.Outcome = RO_SourceChanged;
		if (Result.Result == CR_ChangedWhileCopied)
			Placement.Detail = TEXT("changed while it was copied");
	}
	else
	{
		Placement.Outcome = RO_CopyFailed;
		Placement.Detail = CopyFailure(Result, Folder);
	}
	// A temporary file that stays is said where the copy is.
	if (Result.LeftTemp.Length())
	{
		// The note is added to a reason that is already set, as in "appeared while copying; the
		// temporary file ...", so that neither is lost.
		const FString Left = FString::Format(TEXT("the temporary file %s could not be removed: %s"), *(Folder * Result.LeftTemp), appSystemErrorText(Result.LeftError));
		Placement.Detail = Placement.Detail.Length() ? Placement.Detail + TEXT("; ") + Left : Left;
	}
	return Placement;
}
