// The table that every file, folder and search call goes through, and the
// Plat calls that look their function up in it.
#include "SharedPlatform.h"

namespace
{
	const FPlatFileCalls GRealCalls = {
		PlatRealOpenRead,
		PlatRealOpenWrite,
		PlatRealRead,
		PlatRealWrite,
		PlatRealSeek,
		PlatRealSeekEnd,
		PlatRealFileSize,
		PlatRealFlushFile,
		PlatRealWriteBack,
		PlatRealCopyFileTime,
		PlatRealClose,
		PlatRealGetFileInfo,
		PlatRealGetPathInfo,
		PlatRealGetAttributes,
		PlatRealSetAttributesNormal,
		PlatRealDeleteFile,
		PlatRealMoveFile,
		PlatRealReplaceFile,
		PlatRealCopyFile,
		PlatRealCreateDirectory,
		PlatRealRemoveDirectory,
		PlatRealFindFirst,
		PlatRealFindNext,
		PlatRealFindClose,
	};
}

// Constant-initialised: calls made before main find it filled.
FPlatFileCalls GPlatFileCalls = GRealCalls;

const FPlatFileCalls& PlatRealFileCalls()
{
	return GRealCalls;
}

FPlatFile PlatOpenRead(const char16_t* Path) { return GPlatFileCalls.OpenRead(Path); }
FPlatFile PlatOpenWrite(const char16_t* Path, EPlatCreate Mode, int AllowRead) { return GPlatFileCalls.OpenWrite(Path, Mode, AllowRead); }
int PlatRead(FPlatFile File, void* Data, int32_t Count, int32_t* Done) { return GPlatFileCalls.Read(File, Data, Count, Done); }
int PlatWrite(FPlatFile File, const void* Data, int32_t Count, int32_t* Done) { return GPlatFileCalls.Write(File, Data, Count, Done); }
int PlatSeek(FPlatFile File, int32_t Pos) { return GPlatFileCalls.Seek(File, Pos); }
int64_t PlatSeekEnd(FPlatFile File) { return GPlatFileCalls.SeekEnd(File); }
int64_t PlatFileSize(FPlatFile File) { return GPlatFileCalls.FileSize(File); }
int PlatFlushFile(FPlatFile File) { return GPlatFileCalls.FlushFile(File); }
int PlatWriteBack(FPlatFile File, int64_t Offset, int64_t Length) { return GPlatFileCalls.WriteBack(File, Offset, Length); }
int PlatCopyFileTime(FPlatFile From, FPlatFile To) { return GPlatFileCalls.CopyFileTime(From, To); }
int PlatClose(FPlatFile File) { return GPlatFileCalls.Close(File); }
int PlatGetFileInfo(FPlatFile File, FPlatFileInfo* Info) { return GPlatFileCalls.GetFileInfo(File, Info); }
int PlatGetPathInfo(const char16_t* Path, int FollowLinks, FPlatFileInfo* Info) { return GPlatFileCalls.GetPathInfo(Path, FollowLinks, Info); }
uint32_t PlatGetAttributes(const char16_t* Path) { return GPlatFileCalls.GetAttributes(Path); }
int PlatSetAttributesNormal(const char16_t* Path) { return GPlatFileCalls.SetAttributesNormal(Path); }
int PlatDeleteFile(const char16_t* Path) { return GPlatFileCalls.DeleteFile(Path); }
int PlatMoveFile(const char16_t* Src, const char16_t* Dest) { return GPlatFileCalls.MoveFile(Src, Dest); }
int PlatReplaceFile(const char16_t* Src, const char16_t* Dest) { return GPlatFileCalls.ReplaceFile(Src, Dest); }
int PlatCopyFile(const char16_t* Src, const char16_t* Dest, int FailIfExists) { return GPlatFileCalls.CopyFile(Src, Dest, FailIfExists); }
int PlatCreateDirectory(const char16_t* Path) { return GPlatFileCalls.CreateDirectory(Path); }
int PlatRemoveDirectory(const char16_t* Path) { return GPlatFileCalls.RemoveDirectory(Path); }
FPlatFind PlatFindFirst(const char16_t* Pattern, FPlatFindData* Data) { return GPlatFileCalls.FindFirst(Pattern, Data); }
int PlatFindNext(FPlatFind Find, FPlatFindData* Data) { return GPlatFileCalls.FindNext(Find, Data); }
void PlatFindClose(FPlatFind Find) { GPlatFileCalls.FindClose(Find); }
