// Small, composable builders for the packages that tests need most: levels,
// textures with groups, sounds, music, meshes, code packages with classes,
// and packages that import objects of other packages by package name.
// Each adds to an FPackageDesc (PackageWriter.h) and returns object indices,
// so a test starts from NewPackage() and changes what it wants afterwards.
#pragma once

#include "PackageWriter.h"

namespace PackageWriter
{

// An empty package of the given version whose name 0 is None, with a GUID
// made from Seed (different seeds give different GUIDs).
FPackageDesc NewPackage(uint32_t Version = 69, uint32_t Seed = 1);

// An export of class Package.Class (imported as needed) inside Outer.
// Data defaults to a lone None tag.
int32_t AddObject(FPackageDesc& Desc, const std::string& ClassPackage, const std::string& ClassName, const std::string& ObjectName, int32_t Outer = 0, uint32_t Flags = GResourceFlags);
int32_t AddObject(FPackageDesc& Desc, const std::string& ClassPackage, const std::string& ClassName, const std::string& ObjectName, int32_t Outer, uint32_t Flags, const FBytes& Data);

// A group: an export of class Core.Package, for use as the outer of others.
int32_t AddGroup(FPackageDesc& Desc, const std::string& Name, int32_t Outer = 0);

// The level object: export "myLevel" of class Engine.Level.
int32_t AddLevel(FPackageDesc& Desc);

// A level's info object: export "LevelInfo0" of class Engine.LevelInfo with
// a state frame and the string properties Title and Author when given,
// between a float before them and a bool after them.
int32_t AddLevelInfo(FPackageDesc& Desc, const std::optional<std::string>& Title, const std::optional<std::string>& Author);

// What a map's level information says; fields left unset are not written.
struct FLevelInfoDesc
{
	std::optional<std::string> Title, Author, IdealPlayerCount;
	int32_t Screenshot = 0;  // object index of a texture; 0 writes none
};

// As above, with the player count and the screenshot reference after the
// author.
int32_t AddLevelInfo(FPackageDesc& Desc, const FLevelInfoDesc& Info);

// A level package: LevelInfo0 (as AddLevelInfo) and myLevel.
FPackageDesc MakeLevelPackage(const std::optional<std::string>& Title, const std::optional<std::string>& Author, uint32_t Version = 69, uint32_t Seed = 1);

// A package of objects of one class, e.g. ("Engine", "Sound", {"Boom"}).
FPackageDesc MakeObjectPackage(const std::string& ClassPackage, const std::string& ClassName, const std::vector<std::string>& Objects, uint32_t Version = 69, uint32_t Seed = 1);

// Class data that names OwnPackage as the script's package (package-import
// names OwnPackage, "Core"; none when OwnPackage is empty) and otherwise
// looks like a real class without script.
FClassData NewClassData(FPackageDesc& Desc, const std::string& OwnPackage);

// A script that walks to its declared size: a call with a name operand and
// two arguments, an object operand and a text constant. Its size in memory
// (MemorySize, 22) is larger than its bytes in the file (16), as operands
// count 4 each.
FScriptWriter SampleScript(FPackageDesc& Desc);

// A class export (ClassIndex 0) with the given parent; its data is Data
// encoded for Desc's version, FieldName defaulting to the class's own name.
// A state frame in Data adds GStateFrameFlag to Flags.
int32_t AddClass(FPackageDesc& Desc, const std::string& Name, int32_t SuperIndex, const FClassData& Data, uint32_t Flags = GClassFlags);

// A code package: one class per name, each with NewClassData(OwnPackage)
// and SampleScript; the first class derives from Core.Object, each further
// one from the class before it.
FPackageDesc MakeCodePackage(const std::string& OwnPackage, const std::vector<std::string>& Classes, uint32_t Version = 69, uint32_t Seed = 1);

// Imports object ObjectName of class ClassPackage.ClassName from package
// Package, inside the groups Groups (outermost first), the way a level
// refers to a texture of another package: a top-level import of class
// Core.Package named Package, one Core.Package import per group, then the
// member import. Package and group imports are shared when present.
int32_t ImportObject(FPackageDesc& Desc, const std::string& Package, const std::vector<std::string>& Groups, const std::string& ClassPackage, const std::string& ClassName, const std::string& ObjectName);

// ----------------------------------------------------------------------------
// Textures, palettes, sounds and music with their payload.

struct FColorDesc
{
	uint8_t R = 0, G = 0, B = 0, A = 0;
};

// A Palette export of the given colours (red, green, blue, alpha each).
int32_t AddPalette(FPackageDesc& Desc, const std::string& Name, const std::vector<FColorDesc>& Colors);
// A Texture export (class Engine.Texture) with the data of Texture.
int32_t AddTexture(FPackageDesc& Desc, const std::string& Name, const FTextureDesc& Texture, int32_t Outer = 0);
// A texture of Format with every level from USize x VSize down to 1 x 1,
// each holding the bytes its size takes in Format (P8, RGBA8 and the DXT
// ones), filled from Seed; a P8 one uses Palette (object index).
FTextureDesc MipChain(uint8_t Format, int32_t USize, int32_t VSize, uint32_t Seed, int32_t Palette = 0);
// 256 colours made from Seed.
std::vector<FColorDesc> SamplePalette(uint32_t Seed);

// A RIFF WAVE file: a format chunk (PCM, Rate, Channels, Bits), a chunk
// of Filler bytes named "LIST" when Filler is not 0, and a data chunk of
// DataBytes zero bytes.
FBytes MakeWave(int32_t Rate, int32_t Channels, int32_t Bits, int32_t DataBytes, int32_t Filler = 0);
// The first bytes of a tracker module of Kind ("s3m", "it", "xm", "mod")
// with Title in its title field (cut to the field's length, NUL-padded).
FBytes MakeModule(const std::string& Kind, const std::string& Title);

// A Sound (Engine.Sound) or Music (Engine.Music) export: no properties, the
// type name, then File as a lazy byte array.
int32_t AddSound(FPackageDesc& Desc, const std::string& Name, const FBytes& File, const std::string& Type = "WAV", const FLazyArrayOptions& Array = {});
int32_t AddMusic(FPackageDesc& Desc, const std::string& Name, const FBytes& Module, const std::string& Type, const FLazyArrayOptions& Array = {});

} // namespace PackageWriter
