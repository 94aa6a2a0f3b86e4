/*
 * Turns a package description into the bytes of a package file, and reads and writes whole files.
 * The description's methods append names, imports and exports and hand back the indices that later
 * records refer to. Build encodes each table, places the sections in the requested order, turns
 * data-relative positions into file positions and then writes summary, sections and trailer. The
 * export table holds file offsets, so it can only be encoded finally once the placement is known.
 * Summary overrides are applied only while the summary is written, so they never move a section.
 */
#include "PackageWriter.h"
#include "FuzzSeeds.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace PackageWriter
{

// ----------------------------------------------------------------------------
// Package description.

int32_t FPackageDesc::Name(const std::string& Text)
{
	// A linear search that returns the first match. Entries with RawText are passed over, since
	// the bytes written for them need not spell Text.
	for (size_t i = 0; i < Names.size(); i++)
		if (Names[i].Text == Text && !Names[i].RawText)
			return static_cast<int32_t>(i);
	return AddName(Text);
}

int32_t FPackageDesc::AddName(const std::string& Text, uint32_t Flags)
{
	FNameDesc Entry;
	Entry.Text = Text;
	Entry.Flags = Flags;
	Names.push_back(Entry);
	return static_cast<int32_t>(Names.size() - 1);
}

int32_t FPackageDesc::Import(const std::string& ClassPackage, const std::string& ClassName, int32_t Outer, const std::string& ObjectName)
{
	FImportDesc Record;
	Record.ClassPackage = Name(ClassPackage);
	Record.ClassName = Name(ClassName);
	Record.PackageIndex = Outer;
	Record.ObjectName = Name(ObjectName);
	Imports.push_back(Record);
	// The size is taken after the push, so the first import gets -1 and the second -2; 0 stays
	// free to mean no object.
	return -static_cast<int32_t>(Imports.size());
}

// Compares names by their text rather than by index, so a record that uses a duplicate name entry
// still matches. Returns 0 when nothing matches, which callers can test directly because no import
// has index 0.
static int32_t FindImport(const FPackageDesc& Desc, const std::string& ClassPackage, const std::string& ClassName, int32_t Outer, const std::string& ObjectName)
{
	auto Is = [&Desc](int32_t NameIndex, const std::string& Text)
	{
		// Records may hold any integer a test puts there, so the index is checked before it is
		// used; a bad one simply does not match.
		return NameIndex >= 0 && static_cast<size_t>(NameIndex) < Desc.Names.size() && Desc.Names[NameIndex].Text == Text;
	};
	for (size_t i = 0; i < Desc.Imports.size(); i++)
	{
		const FImportDesc& Record = Desc.Imports[i];
		if (Record.PackageIndex == Outer && Is(Record.ClassPackage, ClassPackage) && Is(Record.ClassName, ClassName) && Is(Record.ObjectName, ObjectName))
			return -static_cast<int32_t>(i + 1);
	}
	return 0;
}

int32_t FPackageDesc::ImportPackage(const std::string& Package, int32_t Outer)
{
	if (int32_t Found = FindImport(*this, "Core", "Package", Outer, Package))
		return Found;
	return Import("Core", "Package", Outer, Package);
}

int32_t FPackageDesc::ImportClass(const std::string& Package, const std::string& Class)
{
	// The package import comes first because its object index is the outer that the class import
	// is searched for and created under.
	int32_t Outer = ImportPackage(Package);
	if (int32_t Found = FindImport(*this, "Core", "Class", Outer, Class))
		return Found;
	return Import("Core", "Class", Outer, Class);
}

int32_t FPackageDesc::Export(int32_t ClassIndex, int32_t SuperIndex, int32_t Outer, const std::string& ObjectName, uint32_t ObjectFlags, const FBytes& Data)
{
	FExportDesc Record;
	Record.ClassIndex = ClassIndex;
	Record.SuperIndex = SuperIndex;
	Record.PackageIndex = Outer;
	Record.ObjectName = Name(ObjectName);
	Record.ObjectFlags = ObjectFlags;
	Record.Data = Data;
	Exports.push_back(Record);
	return static_cast<int32_t>(Exports.size());
}

FImportDesc& FPackageDesc::ImportAt(int32_t ObjectIndex)
{
	// Widening to 64 bits before negating keeps the lowest int32_t value from overflowing. Index
	// -1 maps to element 0, and with two imports -3 gives 2 and throws. The returned reference is
	// good only until another import is appended, as the vector may reallocate.
	if (ObjectIndex >= 0 || static_cast<size_t>(-static_cast<int64_t>(ObjectIndex) - 1) >= Imports.size())
		throw std::out_of_range("FPackageDesc: no import at object index " + std::to_string(ObjectIndex));
	return Imports[-ObjectIndex - 1];
}

FExportDesc& FPackageDesc::ExportAt(int32_t ObjectIndex)
{
	if (ObjectIndex <= 0 || static_cast<size_t>(ObjectIndex - 1) >= Exports.size())
		throw std::out_of_range("FPackageDesc: no export at object index " + std::to_string(ObjectIndex));
	return Exports[ObjectIndex - 1];
}

// ----------------------------------------------------------------------------
// Layout.

static uint32_t PackageVersion(const FPackageDesc& Desc)
{
	return Desc.Version & 0xFFFF;
}

static std::vector<FRevision> RevisionsOf(const FPackageDesc& Desc)
{
	if (!Desc.Revisions.empty())
		return Desc.Revisions;
	FRevision Only;
	Only.ExportCount = static_cast<int32_t>(Desc.Exports.size());
	Only.NameCount = static_cast<int32_t>(Desc.Names.size());
	return {Only};
}

static std::vector<FGuid> GuidHistoryOf(const FPackageDesc& Desc)
{
	return Desc.GuidHistory.empty() ? std::vector<FGuid>{Desc.Guid} : Desc.GuidHistory;
}

// Must agree byte for byte with WriteSummary, since every section is placed after this size. Below
// version 68 it is 44 bytes; from 68 on it is 56 plus 8 per revision, so 64 with a single one.
static size_t SummarySize(const FPackageDesc& Desc)
{
	if (PackageVersion(Desc) < 68)
		return 9 * 4 + 2 * 4;
	return 9 * 4 + 16 + 4 + 8 * RevisionsOf(Desc).size();
}

static FBytes EncodeNames(const FPackageDesc& Desc)
{
	FByteWriter Out;
	for (const FNameDesc& Entry : Desc.Names)
	{
		if (Entry.RawText)
			Out.Raw(*Entry.RawText);
		else if (PackageVersion(Desc) < 64)
			Out.CString(Entry.Text);
		else
			Out.String(Entry.Text);
		Out.DWord(Entry.Flags);
	}
	return Out.Bytes;
}

static FBytes EncodeImports(const FPackageDesc& Desc)
{
	FByteWriter Out;
	for (const FImportDesc& Record : Desc.Imports)
		Out.Index(Record.ClassPackage).Index(Record.ClassName).Int(Record.PackageIndex).Index(Record.ObjectName);
	return Out.Bytes;
}

static FBytes EncodeGuidHistory(const FPackageDesc& Desc)
{
	FByteWriter Out;
	for (const FGuid& Entry : GuidHistoryOf(Desc))
		Out.Guid(Entry);
	return Out.Bytes;
}

// The export table for export data placed from DataStart on; records where
// each record starts.
static FBytes EncodeExports(const FPackageDesc& Desc, size_t DataStart, std::vector<size_t>* RecordStarts)
{
	FByteWriter Out;
	size_t DataPos = DataStart;
	for (const FExportDesc& Record : Desc.Exports)
	{
		if (RecordStarts)
			RecordStarts->push_back(Out.Tell());
		// A declared size changes only what the record says; the position of the next export's
		// data still advances by the real byte count.
		int32_t Size = Record.DataSize ? *Record.DataSize : static_cast<int32_t>(Record.Data.size());
		Out.Index(Record.ClassIndex).Index(Record.SuperIndex).Int(Record.PackageIndex).Index(Record.ObjectName);
		Out.DWord(Record.ObjectFlags).Index(Size);
		// The offset field exists only for a nonzero size, so a record with size 0 is shorter and
		// a forced DataOffset is dropped with it.
		if (Size != 0)
			Out.Index(Record.DataOffset ? *Record.DataOffset : static_cast<int32_t>(DataPos));
		DataPos += Record.Data.size();
	}
	return Out.Bytes;
}

struct FSections
{
	FBytes Names, Imports, Data, GuidHistory, Exports;
};

static const FBytes& SectionBytes(const FSections& Sections, ESection Section)
{
	switch (Section)
	{
	case SEC_Names: return Sections.Names;
	case SEC_Imports: return Sections.Imports;
	case SEC_Data: return Sections.Data;
	case SEC_GuidHistory: return Sections.GuidHistory;
	case SEC_Exports: break;
	}
	return Sections.Exports;
}

// Places the sections in Order. The export table's length depends on the
// data offsets it holds, and the data may come after it, so the placement is
// repeated until the data start no longer moves.
static void PlaceSections(const FPackageDesc& Desc, FSections& Sections, FPackageLayout& Layout)
{
	// The first pass encodes the table with a guessed start of 0. If the summary takes 64 bytes
	// and the names 40, default order puts the data at 104; the second pass encodes with 104,
	// finds the data there again and settles.
	size_t DataStart = 0;
	bool bSettled = false;
	for (int Pass = 0; Pass < 16 && !bSettled; Pass++)
	{
		Sections.Exports = EncodeExports(Desc, DataStart, nullptr);
		size_t Pos = Layout.SummarySize;
		// Indexed by ESection, so it needs one slot per enumerator. A section absent from Order
		// keeps offset 0.
		size_t Placed[5] = {0, 0, 0, 0, 0};
		for (ESection Section : Desc.Order)
		{
			Placed[Section] = Pos;
			Pos += SectionBytes(Sections, Section).size();
		}
		Layout.NameOffset = Placed[SEC_Names];
		Layout.ImportOffset = Placed[SEC_Imports];
		Layout.ExportOffset = Placed[SEC_Exports];
		Layout.GuidHistoryOffset = Placed[SEC_GuidHistory];
		bSettled = Placed[SEC_Data] == DataStart;
		DataStart = Placed[SEC_Data];
	}
	if (!bSettled)
		throw std::logic_error("Build: export data offsets do not settle");
	Layout.DataStart = DataStart;
	Layout.ExportRecords.clear();
	// Encoding again with the settled start gives the same bytes as the last pass, so the offsets
	// already stored in Layout remain right. This time the record starts are collected too,
	// relative to the table, and the loop below makes them file offsets.
	Sections.Exports = EncodeExports(Desc, DataStart, &Layout.ExportRecords);
	for (size_t& Start : Layout.ExportRecords)
		Start += Layout.ExportOffset;
	Layout.DataOffsets.clear();
	size_t DataPos = DataStart;
	for (const FExportDesc& Record : Desc.Exports)
	{
		Layout.DataOffsets.push_back(DataPos);
		DataPos += Record.Data.size();
	}
}

static int32_t Pick(const std::optional<int32_t>& Forced, size_t Computed)
{
	return Forced ? *Forced : static_cast<int32_t>(Computed);
}

static void WriteSummary(FByteWriter& Out, const FPackageDesc& Desc, const FPackageLayout& Layout)
{
	const FSummaryOverride& Force = Desc.Override;
	// The version fills the low 16 bits and the licensee the high 16: version 69 with licensee 2
	// gives 0x00020045.
	uint32_t FileVersion = PackageVersion(Desc) | (Desc.Licensee << 16);
	Out.DWord(Force.Tag ? *Force.Tag : GTag);
	Out.DWord(Force.FileVersion ? *Force.FileVersion : FileVersion);
	Out.DWord(Desc.PackageFlags);
	Out.Int(Pick(Force.NameCount, Desc.Names.size())).Int(Pick(Force.NameOffset, Layout.NameOffset));
	Out.Int(Pick(Force.ExportCount, Desc.Exports.size())).Int(Pick(Force.ExportOffset, Layout.ExportOffset));
	Out.Int(Pick(Force.ImportCount, Desc.Imports.size())).Int(Pick(Force.ImportOffset, Layout.ImportOffset));
	// The summary's shape follows Desc.Version even when FileVersion is overridden, in step with
	// SummarySize.
	if (PackageVersion(Desc) < 68)
	{
		Out.Int(Pick(Force.GuidHistoryCount, GuidHistoryOf(Desc).size()));
		Out.Int(Pick(Force.GuidHistoryOffset, Layout.GuidHistoryOffset));
		return;
	}
	std::vector<FRevision> Revisions = RevisionsOf(Desc);
	Out.Guid(Desc.Guid).Int(Pick(Force.RevisionCount, Revisions.size()));
	for (const FRevision& Revision : Revisions)
		Out.Int(Revision.ExportCount).Int(Revision.NameCount);
}

FBytes Build(const FPackageDesc& Desc, FPackageLayout* OutLayout)
{
	FSections Sections;
	Sections.Names = EncodeNames(Desc);
	Sections.Imports = EncodeImports(Desc);
	// From version 68 on the history stays empty, so its entry in Order adds no bytes.
	if (PackageVersion(Desc) < 68)
		Sections.GuidHistory = EncodeGuidHistory(Desc);
	// Data is joined in export order without padding, which is what the running offsets in
	// EncodeExports and PlaceSections assume.
	for (const FExportDesc& Record : Desc.Exports)
		Sections.Data.insert(Sections.Data.end(), Record.Data.begin(), Record.Data.end());

	FPackageLayout Layout;
	Layout.SummarySize = SummarySize(Desc);
	PlaceSections(Desc, Sections, Layout);
	for (size_t i = 0; i < Desc.Exports.size(); i++)
		for (size_t Place : Desc.Exports[i].DataPositions)
		{
			// Converts a place within one export's data to an index into the joined data. With
			// DataStart 104, this export's data at 150 and Place 10, At is 56; a stored 30 then
			// becomes 180.
			const size_t At = Layout.DataOffsets[i] - Layout.DataStart + Place;
			int32_t Value = 0;
			for (int b = 0; b < 4; b++)
				Value |= static_cast<int32_t>(static_cast<uint32_t>(Sections.Data.at(At + b)) << (8 * b));
			Value += static_cast<int32_t>(Layout.DataOffsets[i]);
			for (int b = 0; b < 4; b++)
				Sections.Data.at(At + b) = static_cast<uint8_t>(static_cast<uint32_t>(Value) >> (8 * b));
		}

	FByteWriter Out;
	WriteSummary(Out, Desc, Layout);
	for (ESection Section : Desc.Order)
		Out.Raw(SectionBytes(Sections, Section));
	Out.Raw(Desc.Trailer);
	// Taken after the trailer, so FileSize counts it.
	Layout.FileSize = Out.Tell();
	if (OutLayout)
		*OutLayout = Layout;
	return Out.Bytes;
}

// ----------------------------------------------------------------------------
// Files.

void WriteFile(const std::string& Path, const FBytes& Bytes)
{
	std::ofstream File(Path, std::ios::binary | std::ios::trunc);
	if (!File)
		throw std::runtime_error("cannot create " + Path);
	File.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
	if (!File)
		throw std::runtime_error("cannot write " + Path);
	// Reached only when the stream reported no error, so a failed write is not recorded.
	FuzzSeeds::RecordPackage(Path, Bytes);
}

FBytes ReadFile(const std::string& Path)
{
	std::ifstream File(Path, std::ios::binary);
	if (!File)
		throw std::runtime_error("cannot open " + Path);
	// The stream buffer iterators copy every byte, whitespace included; an empty file gives an
	// empty result.
	return FBytes(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}

std::string ReadTextFile(const std::string& Path)
{
	FBytes Bytes = ReadFile(Path);
	return std::string(Bytes.begin(), Bytes.end());
}

} // namespace PackageWriter
