// Package files for tests: a description of a package (names, imports,
// exports with their data) and the builder that lays it out on disk the way
// real packages are laid out. Standard library only.
//
// Every record field is a plain integer that is written as given, so a test
// can put any index, count or offset into a file; the summary's counts and
// offsets are computed but can be overridden one by one. Typical use:
//
//	FPackageDesc Desc = NewPackage();                       // PackageBuilders.h
//	int32_t Texture = Desc.ImportClass("Engine", "Texture");
//	Desc.Export(Texture, 0, 0, "Wall", GResourceFlags, NoneTag(Desc));
//	WriteFile(Path, Build(Desc));
//
// Object indices: 0 none, i > 0 export i - 1, i < 0 import -i - 1.
//
// File layout written by Build, in the order of FPackageDesc::Order (default
// as in real packages): summary at 0, name table, export data, import table,
// export table, and (versions below 68) the GUID history table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ByteWriter.h"
#include "ScriptWriter.h"

namespace PackageWriter
{

// Flag values as real packages carry them.
constexpr uint32_t GTag = 0x9E2A83C1;
constexpr uint32_t GNameFlags = 0x00070010;       // an ordinary name
constexpr uint32_t GStateFrameFlag = 0x02000000;  // object data opens with a script state frame
constexpr uint32_t GClassFlags = 0x040F0004;      // a class export
constexpr uint32_t GResourceFlags = 0x000F0004;   // a texture, sound, music or mesh
constexpr uint32_t GGroupFlags = 0x00070004;      // a group (export of class Core.Package)
constexpr uint32_t GLevelFlags = 0x00070001;      // the level object itself
constexpr uint32_t GActorFlags = 0x02070001;      // an actor placed in a level (with state frame)

// Property types as stored in the low 4 bits of a tag's Info byte.
enum EPropertyType : uint8_t
{
	PT_Byte = 1,
	PT_Int = 2,
	PT_Bool = 3,
	PT_Float = 4,
	PT_Object = 5,
	PT_Name = 6,
	PT_Delegate = 7,
	PT_Class = 8,
	PT_Array = 9,
	PT_Struct = 10,
	PT_Vector = 11,
	PT_Rotator = 12,
	PT_Str = 13,
	PT_Map = 14,
	PT_FixedArray = 15,
};

struct FNameDesc
{
	std::string Text;
	uint32_t Flags = GNameFlags;
	// When set, written in place of the encoded text (STRING from version
	// 64, NUL-terminated bytes below); the flags still follow.
	std::optional<FBytes> RawText;
};

struct FImportDesc
{
	int32_t ClassPackage = 0;  // name index
	int32_t ClassName = 0;     // name index
	int32_t PackageIndex = 0;  // object index of the outer; 0 for a top-level package
	int32_t ObjectName = 0;    // name index
};

struct FExportDesc
{
	int32_t ClassIndex = 0;    // object index; 0 when the export is a class
	int32_t SuperIndex = 0;    // object index
	int32_t PackageIndex = 0;  // object index of the outer
	int32_t ObjectName = 0;    // name index
	uint32_t ObjectFlags = 0;
	FBytes Data;
	// Written in place of the computed values. DataOffset is written only
	// when the DataSize written is not 0.
	std::optional<int32_t> DataSize;
	std::optional<int32_t> DataOffset;
	// Places in Data of 32-bit values written as offsets from the start of
	// Data, which Build turns into file positions (the skip positions of
	// lazy byte arrays).
	std::vector<size_t> DataPositions;
};

struct FRevision
{
	int32_t ExportCount = 0;
	int32_t NameCount = 0;
};

// Summary fields written in place of the computed ones.
struct FSummaryOverride
{
	std::optional<uint32_t> Tag;
	std::optional<uint32_t> FileVersion;
	std::optional<int32_t> NameCount, NameOffset;
	std::optional<int32_t> ExportCount, ExportOffset;
	std::optional<int32_t> ImportCount, ImportOffset;
	std::optional<int32_t> GuidHistoryCount, GuidHistoryOffset;  // versions below 68
	std::optional<int32_t> RevisionCount;                        // versions 68 and above
};

enum ESection
{
	SEC_Names,
	SEC_Data,
	SEC_Imports,
	SEC_Exports,
	SEC_GuidHistory,
};

struct FPackageDesc
{
	// Package version (low 16 bits of FileVersion) and licensee version.
	uint32_t Version = 69;
	uint32_t Licensee = 0;
	uint32_t PackageFlags = 1;
	FGuid Guid;
	std::vector<FNameDesc> Names;
	std::vector<FImportDesc> Imports;
	std::vector<FExportDesc> Exports;
	// Version 68 and above. Empty: one revision (export count, name count).
	std::vector<FRevision> Revisions;
	// Versions below 68. Empty: one entry, Guid.
	std::vector<FGuid> GuidHistory;
	FSummaryOverride Override;
	// Sections after the summary, in file order; a section left out is not
	// written and its summary offset is 0.
	std::vector<ESection> Order = {SEC_Names, SEC_Data, SEC_Imports, SEC_Exports, SEC_GuidHistory};
	// Bytes appended after the last section.
	FBytes Trailer;

	// Index of the name with exactly this text, added (ordinary flags) if missing.
	int32_t Name(const std::string& Text);
	// Appends a name even when the text is there already.
	int32_t AddName(const std::string& Text, uint32_t Flags = GNameFlags);

	// Appends an import; returns its object index (negative).
	int32_t Import(const std::string& ClassPackage, const std::string& ClassName, int32_t Outer, const std::string& ObjectName);
	// The import of package Package (class Core.Package) inside Outer, added if missing.
	int32_t ImportPackage(const std::string& Package, int32_t Outer = 0);
	// The import of class Package.Class (class Core.Class inside the import of
	// top-level package Package), added with its package if missing.
	int32_t ImportClass(const std::string& Package, const std::string& Class);

	// Appends an export; returns its object index (positive).
	int32_t Export(int32_t ClassIndex, int32_t SuperIndex, int32_t Outer, const std::string& ObjectName, uint32_t ObjectFlags, const FBytes& Data);

	// The records behind object indices (an import index for ImportAt, an
	// export index for ExportAt); throws std::out_of_range on a bad index.
	FImportDesc& ImportAt(int32_t ObjectIndex);
	FExportDesc& ExportAt(int32_t ObjectIndex);
};

// Where Build put things: file offsets of the tables, of each export's data
// and of each export record.
struct FPackageLayout
{
	size_t SummarySize = 0;
	size_t NameOffset = 0;
	size_t ImportOffset = 0;
	size_t ExportOffset = 0;
	size_t GuidHistoryOffset = 0;
	size_t DataStart = 0;
	std::vector<size_t> DataOffsets;    // per export, where its Data lies
	std::vector<size_t> ExportRecords;  // per export, where its table record starts
	size_t FileSize = 0;
};

// The package file described by Desc.
FBytes Build(const FPackageDesc& Desc, FPackageLayout* OutLayout = nullptr);

// Writes Bytes to Path, replacing the file; throws std::runtime_error on failure.
void WriteFile(const std::string& Path, const FBytes& Bytes);
// The whole file; throws std::runtime_error when it cannot be read.
FBytes ReadFile(const std::string& Path);
std::string ReadTextFile(const std::string& Path);

// ----------------------------------------------------------------------------
// Object data.

// One property tag and its value. The Info byte is made from Type, the size
// code and bit 7 (array flag, or the value of a bool) unless Info is given;
// the fields that follow are then written as the final Info byte calls for.
struct FPropertyTag
{
	int32_t Name = 0;                  // name index; the None name ends a list
	uint8_t Type = 0;                  // 1 to 15
	int32_t StructName = 0;            // written only for type 10
	FBytes Value;                      // bytes after the tag
	std::optional<int32_t> Size;       // declared size; default Value.size()
	std::optional<uint8_t> SizeCode;   // 0 to 7; default the shortest form holding Size
	int32_t ArrayIndex = 0;
	std::optional<bool> bArrayFlag;    // default ArrayIndex != 0; never for type 3
	int ArrayIndexBytes = 0;           // 1, 2 or 4; 0 the shortest
	bool bBoolValue = false;           // type 3: bit 7 of Info
	std::optional<uint8_t> Info;
};

// The tag and its value bytes.
FBytes EncodePropertyTag(const FPropertyTag& Tag);

// A property list. Names are given as text and added to the package's names.
// Tests that need raw indices use Tag().
//
//	FBytes Data = FPropertyWriter(Desc).Str("Title", "Foo").Bool("bSet", true).End().Bytes();
class FPropertyWriter
{
public:
	explicit FPropertyWriter(FPackageDesc& InDesc) : Desc(InDesc) {}

	FPropertyWriter& Tag(const FPropertyTag& Tag);
	FPropertyWriter& Byte(const std::string& Name, uint8_t Value, int32_t ArrayIndex = 0);
	FPropertyWriter& Int(const std::string& Name, int32_t Value, int32_t ArrayIndex = 0);
	FPropertyWriter& Float(const std::string& Name, float Value, int32_t ArrayIndex = 0);
	// Size 0 with size code 5, the value in bit 7, as real packages store bools.
	FPropertyWriter& Bool(const std::string& Name, bool Value);
	FPropertyWriter& Object(const std::string& Name, int32_t ObjectIndex, int32_t ArrayIndex = 0);
	FPropertyWriter& NameValue(const std::string& Name, const std::string& Value, int32_t ArrayIndex = 0);
	// Type 13, the value a STRING; Size counts the string's count bytes too.
	FPropertyWriter& Str(const std::string& Name, const std::string& Value, int32_t ArrayIndex = 0);
	FPropertyWriter& Str16(const std::string& Name, const std::u16string& Value, int32_t ArrayIndex = 0);
	FPropertyWriter& Struct(const std::string& Name, const std::string& StructName, const FBytes& Value, int32_t ArrayIndex = 0);
	FPropertyWriter& Raw(const FBytes& Data);
	// The None tag that ends the list.
	FPropertyWriter& End();

	const FBytes& Bytes() const { return Out.Bytes; }

private:
	FPropertyWriter& Simple(const std::string& Name, uint8_t Type, const FBytes& Value, int32_t ArrayIndex);

	FPackageDesc& Desc;
	FByteWriter Out;
};

// Just the None tag: the data of an object without properties.
FBytes NoneTag(FPackageDesc& Desc);

// The script state frame that opens the data of an object flagged with
// GStateFrameFlag. Offset is written only when Node is not 0. The defaults
// are what real level actors carry, apart from the object indices.
struct FStateFrame
{
	int32_t Node = 0;             // object index
	int32_t StateNode = 0;        // object index
	uint64_t Mask = ~0ull;        // 8 bytes
	uint32_t Value = 0;           // 4 bytes
	int32_t Offset = -1;          // INDEX
};

void WriteStateFrame(FByteWriter& Out, const FStateFrame& Frame);

struct FDependency
{
	int32_t Object = 0;  // object index
	int32_t A = 0;
	int32_t B = 0;
};

// The data of a class export, field by field in file order. Name fields
// left unset are written as the None name; DefaultProperties unset is a lone
// None tag. Counts and the script size can be declared apart from the lists.
struct FClassData
{
	std::optional<FStateFrame> StateFrame;  // set: the export needs GStateFrameFlag
	int32_t Refs[4] = {0, 0, 0, 0};        // object indices (the parent class first)
	std::optional<int32_t> FieldName;      // name index
	int32_t Ints[2] = {-1, -1};
	FScriptWriter Script;
	std::optional<int32_t> DeclaredScriptSize;  // default Script.MemorySize()
	uint64_t Masks[2] = {0, ~0ull};
	uint16_t Word = 0xFFFF;
	uint32_t DWord1 = 0;
	uint32_t OldDWord = 0;                 // only for versions 61 and below
	uint32_t DWord2 = 0;
	FGuid Guid;
	std::vector<FDependency> Dependencies;
	std::optional<int32_t> DependencyCount;
	std::vector<int32_t> PackageImports;   // name indices; the first names the script's own package
	std::optional<int32_t> PackageImportCount;
	int32_t TailObject = 0;                // object index, versions 62 and above
	std::optional<int32_t> TailName;       // name index, versions 62 and above
	std::optional<FBytes> DefaultProperties;
};

// The bytes of a class export's data for Desc's version.
FBytes EncodeClassData(FPackageDesc& Desc, const FClassData& Data);

// Export data that holds file positions: Positions are the places in Bytes
// that FExportDesc::DataPositions takes.
struct FPositionedData
{
	FBytes Bytes;
	std::vector<size_t> Positions;
};

// How a lazy byte array is written, for arrays that disagree with their bytes.
struct FLazyArrayOptions
{
	std::optional<int32_t> Count;  // written in place of the bytes' count
	int32_t SkipDelta = 0;         // added to the position past the bytes
};

// Appends a lazy byte array to Out, which holds export data from its start:
// from version 63 the position just past the bytes, then the count as an
// INDEX, then the bytes.
void WriteLazyArray(FByteWriter& Out, std::vector<size_t>& Positions, uint32_t Version, const FBytes& Bytes, const FLazyArrayOptions& Options = {});

// One mip level: its sizes and its pixel bytes.
struct FMipDesc
{
	FMipDesc() = default;
	FMipDesc(int32_t InUSize, int32_t InVSize, const FBytes& InPixels) : USize(InUSize), VSize(InVSize), Pixels(InPixels) {}

	int32_t USize = 0;
	int32_t VSize = 0;
	FBytes Pixels;
	FLazyArrayOptions Array;
};

// A texture's data: its properties (Format only when set; USize, VSize and
// the bits from the first level) and its mip levels; with CompFormat set
// also bHasComp and a second array.
struct FTextureDesc
{
	std::optional<uint8_t> Format;
	int32_t Palette = 0;  // object index
	bool bMasked = false;
	std::vector<FMipDesc> Mips;
	std::optional<int32_t> MipCount;  // written in place of Mips.size()
	std::optional<uint8_t> CompFormat;
	std::vector<FMipDesc> CompMips;
};

FPositionedData EncodeTextureData(FPackageDesc& Desc, const FTextureDesc& Texture);

} // namespace PackageWriter
