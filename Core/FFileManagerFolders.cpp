// Folders opened once: opening, making and looking at folders and the
// names in them through the platform layer's open folders.
#include "FFileManagerWindows.h"
#include "Platform.h"
#include "UnString.h"

FOpenFolder::FOpenFolder(void* InHandle, const FString& InPath, const FFileInfo& InInfo, const FOpenFolder* InParent, const FString& InName, BOOL bInFollowed)
	: Handle(InHandle)
	, Path(InPath)
	, Info(InInfo)
	, Parent(InParent)
	, Name(InName)
	, bFollowed(bInFollowed)
{
}

FOpenFolder::~FOpenFolder()
{
	if (Handle)
		PlatCloseFolder(Handle);
}

namespace
{
	// The open folder Handle (null when it could not be opened) with what
	// it is; null, with the last error, when that cannot be looked at.
	FOpenFolder* Wrap(FPlatFolder Handle, const FString& Path, const FOpenFolder* Parent, const FString& Name, BOOL bFollowed)
	{
		if (!Handle)
			return nullptr;
		FPlatFileInfo Info;
		if (!PlatGetInfoAt(Handle, nullptr, 0, &Info))
		{
			const FPlatError Error = PlatGetLastErrorPair();
			PlatCloseFolder(Handle);
			PlatSetLastErrorPair(Error);
			return nullptr;
		}
		return new FOpenFolder(Handle, Path, appFileInfoOf(Info), Parent, Name, bFollowed);
	}
}

FOpenFolder* FFileManagerWindows::OpenFolder(const TCHAR* Path)
{
	return Wrap(PlatOpenFolder(nullptr, Path, 1), FString(Path), nullptr, FString(), 1);
}

FOpenFolder* FFileManagerWindows::OpenFolderIn(const FOpenFolder& Parent, const TCHAR* Name, BOOL FollowLinks)
{
	return Wrap(PlatOpenFolder(Parent.GetHandle(), Name, FollowLinks ? 1 : 0), Parent.GetPath() * Name, &Parent, FString(Name), FollowLinks);
}

BOOL FFileManagerWindows::IsStillNamed(const FOpenFolder& Folder)
{
	for (const FOpenFolder* Each = &Folder; Each; Each = Each->GetParent())
	{
		FPlatFileInfo Now;
		const int Looked = Each->GetParent() ? PlatGetInfoAt(Each->GetParent()->GetHandle(), *Each->GetName(), Each->WasFollowed() ? 1 : 0, &Now)
											 : PlatGetPathInfo(*Each->GetPath(), 1, &Now);
		if (!Looked)
			return 0;
		if (!appFileInfoOf(Now).IsSameFile(Each->GetInfo()))
		{
			PlatSetLastError(PLAT_ERROR_PATH_NOT_FOUND);
			return 0;
		}
	}
	return 1;
}

// Working through an open folder, the system would take a name whose path
// is longer than any path it takes: what is made there could then be
// reached by no path, the one the log gives included.
BOOL appPathFitsIn(const FOpenFolder& Folder, const TCHAR* Name)
{
	// A unit of 16-bit text is at most three bytes of the system's form:
	// a short path fits without being measured.
	const uint32_t Units = (uint32_t)Folder.GetPath().Length() + 1 + (uint32_t)appStrlen(Name);
	if (Units * 3 <= PlatMaxPathLength())
		return 1;
	const FString Path = Folder.GetPath() * Name;
	if (PlatWideToAnsiSize(*Path) - 1 <= PlatMaxPathLength() && (uint32_t)Path.Length() <= PlatMaxPathLength())
		return 1;
	PlatSetLastError(PLAT_ERROR_FILENAME_EXCED_RANGE);
	return 0;
}

BOOL FFileManagerWindows::MakeFolderIn(const FOpenFolder& Folder, const TCHAR* Name)
{
	if (!appPathFitsIn(Folder, Name))
		return 0;
	if (PlatCreateFolderAt(Folder.GetHandle(), Name))
		return 1;
	const FPlatError Error = PlatGetLastErrorPair();
	FPlatFileInfo Info;
	if (Error.Code == PLAT_ERROR_ALREADY_EXISTS && PlatGetInfoAt(Folder.GetHandle(), Name, 0, &Info) && (Info.Attributes & PLAT_ATTR_DIRECTORY) && !(Info.Attributes & PLAT_ATTR_REPARSE_POINT))
		return 1;
	PlatSetLastErrorPair(Error);
	return 0;
}

BOOL FFileManagerWindows::GetFileInfoIn(const FOpenFolder& Folder, const TCHAR* Name, FFileInfo& Info)
{
	FPlatFileInfo Data;
	if (!PlatGetInfoAt(Folder.GetHandle(), Name, 0, &Data))
		return 0;
	Info = appFileInfoOf(Data);
	return 1;
}
