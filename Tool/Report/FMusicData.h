// The object data of music: the module type its package names, and the
// kind and title that the module's own header gives.
#pragma once

#include "FLinkerLoad.h"
#include "UnObjectData.h"

// The bytes of a module header that the kinds are told apart by.
enum { MODULE_HEADER_BYTES = 1084 };

struct FModuleHeader
{
	// "s3m", "it", "xm" or "mod"; empty when the bytes are no module.
	FString Kind;
	// The module's title, cut at its first NUL and without trailing spaces.
	FString Title;
};

struct FMusicData
{
	// The type the package names ("s3m", "it", ..., or "dll" for other
	// files hidden as music) and where the bytes lie.
	FEmbeddedFileRecord File;
	FModuleHeader Module;
	// Why there is no module: "no music data" for music stripped of its
	// bytes, "not a module" for other bytes.
	FString Reason;
};

// Reads the music's type, where its bytes lie and the module header.
// Throws the reader's message when the object data itself is bad.
void appReadMusicData(FLinkerLoad& Linker, const FExportRecord& Export, FMusicData& Music);

// The module kind and title of the Count bytes at Data (the first
// MODULE_HEADER_BYTES of the module, or all of a shorter one). TypeName is
// the type the package names: a MOD has no tag of its own in its first
// bytes other than a late one, so the named type stands for it.
FModuleHeader appReadModuleHeader(const BYTE* Data, INT Count, const TCHAR* TypeName);
