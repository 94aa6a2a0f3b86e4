// Object data for test packages: property tags, the script state frame and
// class objects (declared in PackageWriter.h).
#include "PackageWriter.h"
#include "FuzzSeeds.h"

namespace PackageWriter
{

// ----------------------------------------------------------------------------
// Property tags.

static uint8_t ShortestSizeCode(int32_t Size)
{
	// These five sizes have codes of their own and need no size field. Others take the smallest
	// field that fits: 300 gives code 6 and a two-byte size. Negative sizes fall through to code
	// 7, the four-byte form.
	switch (Size)
	{
	case 1: return 0;
	case 2: return 1;
	case 4: return 2;
	case 12: return 3;
	case 16: return 4;
	}
	if (Size >= 0 && Size <= 0xFF)
		return 5;
	if (Size >= 0 && Size <= 0xFFFF)
		return 6;
	return 7;
}

static void WriteArrayIndex(FByteWriter& Out, int32_t ArrayIndex, int Bytes)
{
	// With Bytes 0 the shortest form is chosen: 300 is 0x12C, below 0x4000, so it becomes 0x81
	// 0x2C. The top bits of the first byte tell the forms apart. Bytes 1 or 2 forces a form and
	// drops the bits that do not fit; a negative index counts as a large unsigned value and takes
	// four bytes.
	uint32_t Value = static_cast<uint32_t>(ArrayIndex);
	if (Bytes == 0)
		Bytes = Value < 0x80 ? 1 : Value < 0x4000 ? 2 : 4;
	if (Bytes == 1)
		Out.Byte(static_cast<uint8_t>(Value));
	else if (Bytes == 2)
		Out.Byte(static_cast<uint8_t>(0x80 | ((Value >> 8) & 0x3F))).Byte(static_cast<uint8_t>(Value));
	else
		Out.Byte(static_cast<uint8_t>(0xC0 | ((Value >> 24) & 0x3F))).Byte(static_cast<uint8_t>(Value >> 16)).Byte(static_cast<uint8_t>(Value >> 8)).Byte(static_cast<uint8_t>(Value));
}

static uint8_t InfoOf(const FPropertyTag& Tag, int32_t Size)
{
	// A given Info byte replaces everything derived below, including the type.
	if (Tag.Info)
		return *Tag.Info;
	uint8_t SizeCode = Tag.SizeCode ? *Tag.SizeCode : ShortestSizeCode(Size);
	uint8_t Info = static_cast<uint8_t>((Tag.Type & 0x0F) | ((SizeCode & 0x07) << 4));
	// The high bit has two meanings: for a bool it is the value itself, for other types it
	// announces an array index. By default the index is announced just when it is not 0, and
	// bArrayFlag can override that.
	bool bHighBit = (Tag.Type & 0x0F) == PT_Bool ? Tag.bBoolValue : Tag.bArrayFlag.value_or(Tag.ArrayIndex != 0);
	if (bHighBit)
		Info |= 0x80;
	return Info;
}

FBytes EncodePropertyTag(const FPropertyTag& Tag)
{
	// A given Size changes only what the tag declares. Value is still written in full, so the two
	// can be made to disagree.
	int32_t Size = Tag.Size ? *Tag.Size : static_cast<int32_t>(Tag.Value.size());
	uint8_t Info = InfoOf(Tag, Size);
	// The type is taken back from Info, not from Tag.Type, so that the fields that follow agree
	// with the byte a reader sees even when Info was overridden.
	uint8_t Type = Info & 0x0F;
	FByteWriter Out;
	Out.Index(Tag.Name).Byte(Info);
	if (Type == PT_Struct)
		Out.Index(Tag.StructName);
	// Codes 0 to 4 imply their size, so no size field is written for them.
	switch ((Info >> 4) & 0x07)
	{
	case 5: Out.Byte(static_cast<uint8_t>(Size)); break;
	case 6: Out.Word(static_cast<uint16_t>(Size)); break;
	case 7: Out.Int(Size); break;
	default: break;
	}
	// A bool has used the high bit for its value, so no index may follow.
	if ((Info & 0x80) && Type != PT_Bool)
		WriteArrayIndex(Out, Tag.ArrayIndex, Tag.ArrayIndexBytes);
	Out.Raw(Tag.Value);
	return Out.Bytes;
}

FPropertyWriter& FPropertyWriter::Tag(const FPropertyTag& Tag)
{
	Out.Raw(EncodePropertyTag(Tag));
	return *this;
}

FPropertyWriter& FPropertyWriter::Simple(const std::string& Name, uint8_t Type, const FBytes& Value, int32_t ArrayIndex)
{
	// The other typed methods except Bool and Struct end here: they encode the value into bytes,
	// and this wraps it in a tag under the index that Desc gives the name.
	FPropertyTag Record;
	Record.Name = Desc.Name(Name);
	Record.Type = Type;
	Record.Value = Value;
	Record.ArrayIndex = ArrayIndex;
	return Tag(Record);
}

FPropertyWriter& FPropertyWriter::Byte(const std::string& Name, uint8_t Value, int32_t ArrayIndex)
{
	return Simple(Name, PT_Byte, FBytes{Value}, ArrayIndex);
}

FPropertyWriter& FPropertyWriter::Int(const std::string& Name, int32_t Value, int32_t ArrayIndex)
{
	return Simple(Name, PT_Int, FByteWriter().Int(Value).Bytes, ArrayIndex);
}

FPropertyWriter& FPropertyWriter::Float(const std::string& Name, float Value, int32_t ArrayIndex)
{
	return Simple(Name, PT_Float, FByteWriter().Float(Value).Bytes, ArrayIndex);
}

FPropertyWriter& FPropertyWriter::Bool(const std::string& Name, bool Value)
{
	// No value bytes are set, since InfoOf puts the value into the info byte.
	FPropertyTag Record;
	Record.Name = Desc.Name(Name);
	Record.Type = PT_Bool;
	Record.bBoolValue = Value;
	return Tag(Record);
}

FPropertyWriter& FPropertyWriter::Object(const std::string& Name, int32_t ObjectIndex, int32_t ArrayIndex)
{
	return Simple(Name, PT_Object, EncodeIndex(ObjectIndex), ArrayIndex);
}

FPropertyWriter& FPropertyWriter::NameValue(const std::string& Name, const std::string& Value, int32_t ArrayIndex)
{
	return Simple(Name, PT_Name, EncodeIndex(Desc.Name(Value)), ArrayIndex);
}

FPropertyWriter& FPropertyWriter::Str(const std::string& Name, const std::string& Value, int32_t ArrayIndex)
{
	return Simple(Name, PT_Str, FByteWriter().String(Value).Bytes, ArrayIndex);
}

FPropertyWriter& FPropertyWriter::Str16(const std::string& Name, const std::u16string& Value, int32_t ArrayIndex)
{
	return Simple(Name, PT_Str, FByteWriter().String16(Value).Bytes, ArrayIndex);
}

FPropertyWriter& FPropertyWriter::Struct(const std::string& Name, const std::string& StructName, const FBytes& Value, int32_t ArrayIndex)
{
	FPropertyTag Record;
	Record.Name = Desc.Name(Name);
	Record.Type = PT_Struct;
	// EncodePropertyTag writes this second name between the info byte and the size.
	Record.StructName = Desc.Name(StructName);
	Record.Value = Value;
	Record.ArrayIndex = ArrayIndex;
	return Tag(Record);
}

FPropertyWriter& FPropertyWriter::Raw(const FBytes& Data)
{
	Out.Raw(Data);
	return *this;
}

FPropertyWriter& FPropertyWriter::End()
{
	// The name None ends a property list. Tags added after this call would lie beyond the end of
	// the list.
	Out.Index(Desc.Name("None"));
	return *this;
}

FBytes NoneTag(FPackageDesc& Desc)
{
	// The same ending without any tags before it, which makes an empty property list.
	return EncodeIndex(Desc.Name("None"));
}

// ----------------------------------------------------------------------------
// State frame and class objects.

void WriteStateFrame(FByteWriter& Out, const FStateFrame& Frame)
{
	Out.Index(Frame.Node).Index(Frame.StateNode).QWord(Frame.Mask).DWord(Frame.Value);
	// The offset is present only when there is a node; a reader decides by the node index whether
	// to expect it.
	if (Frame.Node != 0)
		Out.Index(Frame.Offset);
}

FBytes EncodeClassData(FPackageDesc& Desc, const FClassData& Data)
{
	// Only the low 16 bits are compared with the format limits below; the upper half of Version
	// has no effect on the layout.
	const uint32_t Version = Desc.Version & 0xFFFF;
	const int32_t None = Desc.Name("None");
	FByteWriter Out;
	if (Data.StateFrame)
		WriteStateFrame(Out, *Data.StateFrame);
	for (int32_t Ref : Data.Refs)
		Out.Index(Ref);
	Out.Index(Data.FieldName.value_or(None));
	Out.Int(Data.Ints[0]).Int(Data.Ints[1]);
	// The declared size is the script's MemorySize, not the number of bytes that follow, unless
	// DeclaredScriptSize replaces it.
	Out.Int(Data.DeclaredScriptSize.value_or(Data.Script.MemorySize()));
	Out.Raw(Data.Script.Bytes());
	FuzzSeeds::RecordScript(0, Data.Script.Bytes());
	Out.QWord(Data.Masks[0]).QWord(Data.Masks[1]).Word(Data.Word).DWord(Data.DWord1);
	// Exactly one of the two version-dependent parts is written: this value up to version 61, or
	// the tail object and name from version 62 on.
	if (Version <= 61)
		Out.DWord(Data.OldDWord);
	Out.DWord(Data.DWord2).Guid(Data.Guid);
	// Given counts replace the real ones, while the loops still write just the entries that exist.
	// This allows counts that disagree with their lists.
	Out.Index(Data.DependencyCount.value_or(static_cast<int32_t>(Data.Dependencies.size())));
	for (const FDependency& Dependency : Data.Dependencies)
		Out.Index(Dependency.Object).Int(Dependency.A).Int(Dependency.B);
	Out.Index(Data.PackageImportCount.value_or(static_cast<int32_t>(Data.PackageImports.size())));
	for (int32_t NameIndex : Data.PackageImports)
		Out.Index(NameIndex);
	if (Version >= 62)
		Out.Index(Data.TailObject).Index(Data.TailName.value_or(None));
	// Given default properties are copied as they are and must bring their own None; otherwise an
	// empty list is written.
	if (Data.DefaultProperties)
		Out.Raw(*Data.DefaultProperties);
	else
		Out.Index(None);
	return Out.Bytes;
}

// ----------------------------------------------------------------------------
// Lazy byte arrays and textures.

void WriteLazyArray(FByteWriter& Out, std::vector<size_t>& Positions, uint32_t Version, const FBytes& Bytes, const FLazyArrayOptions& Options)
{
	// The count is encoded first because its length, one to five bytes, is part of the end
	// position computed below.
	const FBytes Count = EncodeIndex(Options.Count.value_or(static_cast<int32_t>(Bytes.size())));
	if ((Version & 0xFFFF) >= 63)
	{
		// The end position is counted from the start of Out, so the place of the field is
		// remembered for whoever moves the data to its offset in a file. With Out at 10 and 100
		// bytes to write, the count takes 2 bytes and the field holds 10 + 4 + 2 + 100 = 116, just
		// past the array.
		Positions.push_back(Out.Tell());
		Out.Int(static_cast<int32_t>(Out.Tell() + 4 + Count.size() + Bytes.size()) + Options.SkipDelta);
	}
	Out.Raw(Count).Raw(Bytes);
}

static uint8_t BitsOf(int32_t Size)
{
	// Finds the smallest power of two that is not below Size: 64 gives 6, 100 gives 7, and 1 or
	// less gives 0. The limit of 31 keeps the shift inside a signed int.
	uint8_t Bits = 0;
	while (Bits < 31 && (1 << Bits) < Size)
		Bits++;
	return Bits;
}

static void WriteMips(FByteWriter& Out, std::vector<size_t>& Positions, uint32_t Version, const std::vector<FMipDesc>& Mips, std::optional<int32_t> Count)
{
	Out.Index(Count.value_or(static_cast<int32_t>(Mips.size())));
	for (const FMipDesc& Mip : Mips)
	{
		// Positions is shared by all levels, so it grows by one entry per level from version 63 on
		// and stays empty before.
		WriteLazyArray(Out, Positions, Version, Mip.Pixels, Mip.Array);
		Out.Int(Mip.USize).Int(Mip.VSize).Byte(BitsOf(Mip.USize)).Byte(BitsOf(Mip.VSize));
	}
}

FPositionedData EncodeTextureData(FPackageDesc& Desc, const FTextureDesc& Texture)
{
	FPropertyWriter Props(Desc);
	if (Texture.Format)
		Props.Byte("Format", *Texture.Format);
	if (Texture.Palette)
		Props.Object("Palette", Texture.Palette);
	// The size properties repeat the first level, which must therefore be the largest. Without
	// levels they are left out.
	if (!Texture.Mips.empty())
	{
		const FMipDesc& First = Texture.Mips.front();
		Props.Int("USize", First.USize).Int("VSize", First.VSize);
		Props.Byte("UBits", BitsOf(First.USize)).Byte("VBits", BitsOf(First.VSize));
	}
	if (Texture.bMasked)
		Props.Bool("bMasked", true);
	if (Texture.CompFormat)
		Props.Bool("bHasComp", true).Byte("CompFormat", *Texture.CompFormat);
	Props.End();
	FPositionedData Data;
	FByteWriter Out;
	// The properties must be in Out before the levels, because the recorded positions count from
	// the start of the whole object data.
	Out.Raw(Props.Bytes());
	WriteMips(Out, Data.Positions, Desc.Version, Texture.Mips, Texture.MipCount);
	// The second list of levels follows directly on the first and is announced by the bHasComp
	// property, so both depend on the same field. Its count cannot be overridden.
	if (Texture.CompFormat)
		WriteMips(Out, Data.Positions, Desc.Version, Texture.CompMips, std::nullopt);
	Data.Bytes = Out.Bytes;
	return Data;
}

} // namespace PackageWriter
