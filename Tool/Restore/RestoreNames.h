// The file names the restore program writes under: a name taken from
// package data is used only when it is one plain file name on every
// system, and each extension has its folder in the game.
#pragma once

#include "Core.h"

// Why FileName (a bare name such as "Foo.utx") cannot be written as it
// stands; null when it can. The reasons, in the order checked: empty, a
// path separator, "..", a control character (C0, DEL or C1), a format
// character or a line or paragraph separator (bidirectional controls
// among them), a lone surrogate, a character that Windows forbids, a
// trailing dot or blank, a reserved device name, the form of the
// temporary files of a copy (".vr12345678.tmp").
const TCHAR* RefusedFileNameReason(const FString& FileName);

// Why a package Name (without extension) and its Extension cannot make a
// file name; null when they can. The name, the extension and the whole
// "Name.Extension" each must pass RefusedFileNameReason, so that "Dot." is
// refused for its trailing dot rather than for the ".." of "Dot..utx"; an
// empty extension ("x." in cache.ini) is refused as such.
const TCHAR* RefusedPackageNameReason(const FString& Name, const FString& Extension);

// Why Folder (a folder below the game folder given with --folder, such as
// "Textures" or "Help\Extra") cannot be used; null when it can. Every part
// must pass RefusedFileNameReason.
const TCHAR* RefusedFolderReason(const FString& Folder);
