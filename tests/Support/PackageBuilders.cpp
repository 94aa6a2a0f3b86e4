#include "PackageBuilders.h"

namespace PackageWriter
{

FPackageDesc NewPackage(uint32_t Version, uint32_t Seed)
{
	FPackageDesc Desc;
	Desc.Version = Version;
	Desc.Guid = FGuid{0x1000u + Seed, 0x2000u + Seed * 7, 0x3000u + Seed * 13, 0x4000u + Seed * 31};
	Desc.AddName("None", 0x04070410);
	return Desc;
}

int32_t AddObject(FPackageDesc& Desc, const std::string& ClassPackage, const std::string& ClassName, const std::string& ObjectName, int32_t Outer, uint32_t Flags, const FBytes& Data)
{
	int32_t Class = Desc.ImportClass(ClassPackage, ClassName);
	return Desc.Export(Class, 0, Outer, ObjectName, Flags, Data);
}

int32_t AddObject(FPackageDesc& Desc, const std::string& ClassPackage, const std::string& ClassName, const std::string& ObjectName, int32_t Outer, uint32_t Flags)
{
	return AddObject(Desc, ClassPackage, ClassName, ObjectName, Outer, Flags, NoneTag(Desc));
}

int32_t AddGroup(FPackageDesc& Desc, const std::string& Name, int32_t Outer)
{
	return AddObject(Desc, "Core", "Package", Name, Outer, GGroupFlags);
}

int32_t AddLevel(FPackageDesc& Desc)
{
	return AddObject(Desc, "Engine", "Level", "myLevel", 0, GLevelFlags);
}

int32_t AddLevelInfo(FPackageDesc& Desc, const std::optional<std::string>& Title, const std::optional<std::string>& Author)
{
	int32_t Class = Desc.ImportClass("Engine", "LevelInfo");
	FByteWriter Data;
	FStateFrame Frame;
	Frame.Node = Class;
	Frame.StateNode = Class;
	WriteStateFrame(Data, Frame);
	FPropertyWriter Properties(Desc);
	Properties.Float("TimeDilation", 1.1f);
	if (Title)
		Properties.Str("Title", *Title);
	if (Author)
		Properties.Str("Author", *Author);
	Properties.Bool("bHighDetailMode", true).End();
	Data.Raw(Properties.Bytes());
	return Desc.Export(Class, 0, 0, "LevelInfo0", GActorFlags, Data.Bytes);
}

FPackageDesc MakeLevelPackage(const std::optional<std::string>& Title, const std::optional<std::string>& Author, uint32_t Version, uint32_t Seed)
{
	FPackageDesc Desc = NewPackage(Version, Seed);
	AddLevelInfo(Desc, Title, Author);
	AddLevel(Desc);
	return Desc;
}

FPackageDesc MakeObjectPackage(const std::string& ClassPackage, const std::string& ClassName, const std::vector<std::string>& Objects, uint32_t Version, uint32_t Seed)
{
	FPackageDesc Desc = NewPackage(Version, Seed);
	for (const std::string& Object : Objects)
		AddObject(Desc, ClassPackage, ClassName, Object);
	return Desc;
}

FClassData NewClassData(FPackageDesc& Desc, const std::string& OwnPackage)
{
	FClassData Data;
	if (!OwnPackage.empty())
		Data.PackageImports = {Desc.Name(OwnPackage), Desc.Name("Core")};
	Data.DWord2 = 0x153;
	Data.TailObject = Desc.ImportClass("Core", "Object");
	Data.TailName = Desc.Name("System");
	return Data;
}

FScriptWriter SampleScript(FPackageDesc& Desc)
{
	FScriptWriter Script;
	Script.Token(0x1B).Name(Desc.Name("Sample")).Token(0x24).Byte(3).Token(0x1D).DWord(7).Token(0x16);
	Script.Token(0x20).Object(Desc.ImportClass("Core", "Object"));
	Script.Token(0x1F).Text("Hi");
	return Script;
}

int32_t AddClass(FPackageDesc& Desc, const std::string& Name, int32_t SuperIndex, const FClassData& Data, uint32_t Flags)
{
	FClassData Filled = Data;
	if (!Filled.FieldName)
		Filled.FieldName = Desc.Name(Name);
	if (Filled.Refs[0] == 0)
		Filled.Refs[0] = SuperIndex;
	if (Filled.StateFrame)
		Flags |= GStateFrameFlag;
	return Desc.Export(0, SuperIndex, 0, Name, Flags, EncodeClassData(Desc, Filled));
}

FPackageDesc MakeCodePackage(const std::string& OwnPackage, const std::vector<std::string>& Classes, uint32_t Version, uint32_t Seed)
{
	FPackageDesc Desc = NewPackage(Version, Seed);
	int32_t Super = Desc.ImportClass("Core", "Object");
	for (const std::string& Class : Classes)
	{
		FClassData Data = NewClassData(Desc, OwnPackage);
		Data.Script = SampleScript(Desc);
		Super = AddClass(Desc, Class, Super, Data);
	}
	return Desc;
}

int32_t ImportObject(FPackageDesc& Desc, const std::string& Package, const std::vector<std::string>& Groups, const std::string& ClassPackage, const std::string& ClassName, const std::string& ObjectName)
{
	int32_t Outer = Desc.ImportPackage(Package);
	for (const std::string& Group : Groups)
		Outer = Desc.ImportPackage(Group, Outer);
	return Desc.Import(ClassPackage, ClassName, Outer, ObjectName);
}

} // namespace PackageWriter
