// The analysis of single cache files: kinds, extensions, descriptions and
// the indexes that the cross references use.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "FCacheAnalysis.h"
#include "FFileManager.h"
#include "PackageBuilders.h"
#include "TestEnvironment.h"

using namespace PackageWriter;

namespace
{
	// What the analysis says of the files, as log lines.
	class FLineListener : public FCacheScanListener
	{
	public:
		// One string holds the whole log in the order it was said, so a test that compares it with
		// EXPECT_EQ also fails on an extra, missing or swapped line.
		std::string Lines;
		void AnalysisLine(const FString& Line) override { Lines += "Log: " + Narrow(Line) + "\n"; }
	};

	// Tests hand over package bytes or a package description; both end up as a numbered file in
	// the temporary folder, which is then analysed under its path. GoogleTest makes a new fixture
	// for each test, so the log and the numbering start afresh there, but several analyses within
	// one test share them.
	class AnalyzeTest : public ::testing::Test
	{
	protected:
		FTempFolder Temp;
		FLineListener Log;
		// The number of the next file, raised by Write and AnalyzeWithIni alike. The cache.ini
		// test reads it beforehand to know which names its files will get.
		int Files = 0;

		// The record of the cache file at Path, as the scan reads it.
		std::unique_ptr<FCacheRecord> AnalyzeFile(const std::string& Path, const FCacheIni& Ini = FCacheIni())
		{
			// Analyze hands back a raw pointer that the caller has to delete, so it goes straight
			// into a unique_ptr. When Analyze throws there is no record, and the exception reaches
			// the test.
			return std::unique_ptr<FCacheRecord>(FCacheAnalysis::Analyze(nullptr, Widen(Path).c_str(), Ini, Log));
		}

		std::string Write(const FBytes& Bytes)
		{
			// Numbers are not reused within a test: the first file is file0.uxx, the next
			// file1.uxx, so an earlier file stays on disk unchanged.
			const std::string Path = Temp / ("file" + std::to_string(Files++) + ".uxx");
			WriteFile(Path, Bytes);
			return Path;
		}
		std::unique_ptr<FCacheRecord> Analyze(const FBytes& Bytes) { return AnalyzeFile(Write(Bytes)); }
		std::unique_ptr<FCacheRecord> Analyze(const FPackageDesc& Desc) { return Analyze(Build(Desc)); }
		std::unique_ptr<FCacheRecord> AnalyzeWithIni(const FPackageDesc& Desc, const FCacheIni& Ini)
		{
			// Named by the same pattern and counter as in Write, because the key looked up in
			// cache.ini comes from this file name.
			const std::string Path = Temp / ("file" + std::to_string(Files++) + ".uxx");
			WriteFile(Path, Build(Desc));
			return AnalyzeFile(Path, Ini);
		}
	};

	std::string Text(FName Name) { return Narrow(Name.GetText()); }

	// The placeholder that real packages keep for a deleted object.
	void AddNullExport(FPackageDesc& Desc)
	{
		// A class index of 0 is also how a package marks a class, so the analysis has to tell this
		// entry from a real class. Otherwise a texture package with a placeholder would count as
		// code.
		Desc.Export(0, 0, 0, "None", 0, {});
	}
}

TEST_F(AnalyzeTest, ConstructedEmpty)
{
	FCacheRecord Record(nullptr, FString(), FPackageTables());
	EXPECT_EQ(Record.Kind, PK_Generic);
	EXPECT_EQ(Record.NameSource, NS_None);
	EXPECT_EQ(Record.bHasIniExtension, 0);
	// -1 means that there is no foreign package. The loops over First and Next in the tests below
	// end on the same value.
	EXPECT_EQ(Record.Tables.ForeignPackages.First(), -1);
	EXPECT_EQ(Record.Extension, HN_None);
	EXPECT_EQ(Record.Tables.GetExportNameMap(), nullptr);
}

TEST_F(AnalyzeTest, KindFollowsTheStrongestClass)
{
	struct FCase
	{
		std::vector<std::pair<std::string, std::string>> Objects; // class, object
		EPackageKind Kind;
		const char* Extension;
	};
	// The mixed cases give the order music, sounds, meshes, textures from strong to weak. The
	// stronger class stands first in some and second in another, so neither the first nor the last
	// object alone can decide.
	const FCase Cases[] = {
		{{{"Font", "A"}}, PK_Generic, "u"},
		{{{"Texture", "A"}, {"LodMesh", "B"}}, PK_Meshes, "usm"},
		{{{"Music", "A"}, {"Sound", "B"}}, PK_Music, "umx"},
		{{{"Sound", "A"}, {"Mesh", "B"}}, PK_Sounds, "uax"},
		{{{"StaticMesh", "A"}}, PK_Meshes, "usm"},
		{{{"Palette", "A"}}, PK_Textures, "utx"},
		{{{"FireTexture", "A"}}, PK_Textures, "utx"},
		// The engine's other texture classes are textures too.
		{{{"WetTexture", "A"}}, PK_Textures, "utx"},
		{{{"IceTexture", "A"}, {"WaterTexture", "B"}, {"WaveTexture", "C"}}, PK_Textures, "utx"},
		{{{"FractalTexture", "A"}, {"ScriptedTexture", "B"}}, PK_Textures, "utx"},
	};
	for (const FCase& Case : Cases)
	{
		FPackageDesc Desc = NewPackage();
		for (const auto& Object : Case.Objects)
			AddObject(Desc, "Engine", Object.first, Object.second);
		auto Record = Analyze(Desc);
		EXPECT_EQ(Record->Kind, Case.Kind) << Case.Objects[0].first;
		EXPECT_EQ(Text(Record->Extension), Case.Extension) << Case.Objects[0].first;
	}
}

TEST_F(AnalyzeTest, AClassAmongTexturesMakesCode)
{
	FPackageDesc Desc = MakeCodePackage("", {"Thing"});
	// One class is enough to make the package code with the extension u, and the description then
	// names the class but not this texture.
	AddObject(Desc, "Engine", "Texture", "Skin");
	auto Record = Analyze(Desc);
	EXPECT_EQ(Record->Kind, PK_Code);
	EXPECT_EQ(Text(Record->Extension), "u");
	EXPECT_EQ(Narrow(Record->ExtraInfo), " Thing");
	EXPECT_EQ(Log.Lines, "Log: Depends 0 = NONE\n");
}

TEST_F(AnalyzeTest, NullExportsAreNoObjects)
{
	// A texture package with placeholders stays a texture package.
	FPackageDesc Textures = NewPackage();
	// One placeholder goes before the texture and one after it, so neither the first nor the last
	// export may settle the kind.
	AddNullExport(Textures);
	AddObject(Textures, "Engine", "Texture", "Wall");
	AddNullExport(Textures);
	auto Record = Analyze(Textures);
	EXPECT_EQ(Record->Kind, PK_Textures);
	EXPECT_EQ(Narrow(Record->ExtraInfo), " Wall");

	// A code package with one is still named by its script.
	FPackageDesc Code = MakeCodePackage("MyMod", {"Thing"});
	AddNullExport(Code);
	// Moves the placeholder from the end of the table to its front: vector's insert copes with a
	// reference to its own element, and pop_back then drops the original.
	Code.Exports.insert(Code.Exports.begin(), Code.Exports.back());
	Code.Exports.pop_back();
	// Positive indices count the exports from 1, so with a new first entry a parent index of 1 has
	// to become 2. Negative ones point at imports, which have not moved, and 0 is no entry.
	for (auto& Export : Code.Exports)
		if (Export.SuperIndex > 0)
			Export.SuperIndex++;
	Record = Analyze(Code);
	EXPECT_EQ(Record->Kind, PK_Code);
	EXPECT_EQ(Record->NameSource, NS_ScriptSelfRef);
	EXPECT_EQ(Narrow(Record->RealName), "MyMod");
	EXPECT_EQ(Narrow(Record->ExtraInfo), " Thing");
	// The log covers both analyses of this test, so this also shows that the texture package
	// logged nothing.
	EXPECT_EQ(Log.Lines, "Log: Depends 2 = MyMod\n");
}

TEST_F(AnalyzeTest, LevelTitleAndAuthor)
{
	EXPECT_EQ(Narrow(Analyze(MakeLevelPackage(std::string("Big Hall"), std::string("Anna")))->ExtraInfo), " title: Big Hall (by Anna)");
	EXPECT_EQ(Narrow(Analyze(MakeLevelPackage(std::nullopt, std::nullopt))->ExtraInfo), " title: Untitled (by Anonymous)");

	// A LevelInfo class that is not the engine's is not read.
	FPackageDesc Foreign = NewPackage();
	// The class has the right name but comes from the package MyGame. Its title Nope must not turn
	// up, and the defaults appear as if there were no LevelInfo at all.
	const int32_t Class = Foreign.ImportClass("MyGame", "LevelInfo");
	Foreign.Export(Class, 0, 0, "LevelInfo0", 0, FPropertyWriter(Foreign).Str("Title", "Nope").End().Bytes());
	AddLevel(Foreign);
	auto Record = Analyze(Foreign);
	// The file is still a level although its LevelInfo was passed over.
	EXPECT_EQ(Record->Kind, PK_Level);
	EXPECT_EQ(Text(Record->Extension), "unr");
	EXPECT_EQ(Narrow(Record->ExtraInfo), " title: Untitled (by Anonymous)");
}

TEST_F(AnalyzeTest, BrokenLevelInfoKeepsWhatWasRead)
{
	FPackageDesc Desc = NewPackage();
	const int32_t Class = Desc.ImportClass("Engine", "LevelInfo");
	// Without End the property list stays open, so the bytes added below are read as the name of
	// the next property.
	FBytes Data = FPropertyWriter(Desc).Str("Title", "Half").Bytes();
	const FBytes Bad = EncodeIndex(999); // a name index beyond the table
	Data.insert(Data.end(), Bad.begin(), Bad.end());
	Desc.Export(Class, 0, 0, "LevelInfo0", 0, Data);
	AddLevel(Desc);
	auto Record = Analyze(Desc);
	// The title was read before the error and stays; the author was never reached and gets its
	// default. The error ends the reading of the level data, not the whole analysis.
	EXPECT_EQ(Narrow(Record->ExtraInfo), " title: Half (by Anonymous)");
	EXPECT_EQ(Log.Lines, "Log: Error on getting level data from " + Narrow(Record->GetFilename()) + ": Bad name index 999/" + std::to_string(Desc.Names.size()) + "\n");
}

TEST_F(AnalyzeTest, NegativePropertySizeIsRefused)
{
	FPackageDesc Desc = NewPackage();
	const int32_t Class = Desc.ImportClass("Engine", "LevelInfo");
	FPropertyTag Tag;
	Tag.Name = Desc.Name("Gravity");
	Tag.Type = PT_Int;
	// A negative size cannot say where the next property starts, so the reader has to refuse it
	// instead of moving by it.
	Tag.Size = -4;
	Tag.SizeCode = 7;
	Desc.Export(Class, 0, 0, "LevelInfo0", 0, FPropertyWriter(Desc).Tag(Tag).End().Bytes());
	AddLevel(Desc);
	auto Record = Analyze(Desc);
	EXPECT_EQ(Log.Lines, "Log: Error on getting level data from " + Narrow(Record->GetFilename()) + ": Bad property size -4\n");
}

TEST_F(AnalyzeTest, CodePackageDescription)
{
	FPackageDesc Desc = NewPackage();
	const int32_t Object = Desc.ImportClass("Core", "Object");
	FClassData Game = NewClassData(Desc, "FirstPack");
	Game.Script = SampleScript(Desc);
	// Of these four properties only GameName and MenuName come out in the description; Score and
	// PickupMessage are there to be left out.
	Game.DefaultProperties = FPropertyWriter(Desc).Str("GameName", "X").Int("Score", 3).Str("PickupMessage", "P").Str("MenuName", "Y").End().Bytes();
	const int32_t First = AddClass(Desc, "MyGame", Object, Game);
	// The second class names a different package. Both names are logged, but the one from the
	// first class becomes the real name.
	FClassData Other = NewClassData(Desc, "SecondPack");
	AddClass(Desc, "Other", First, Other);

	auto Record = Analyze(Desc);
	EXPECT_EQ(Narrow(Record->ExtraInfo), " MyGame<GameName=X MenuName=Y> Other");
	EXPECT_EQ(Record->Kind, PK_Code);
	EXPECT_EQ(Record->NameSource, NS_ScriptSelfRef);
	EXPECT_EQ(Narrow(Record->RealName), "FirstPack");
	EXPECT_EQ(Log.Lines, "Log: Depends 2 = FirstPack\nLog: Depends 2 = SecondPack\n");
}

TEST_F(AnalyzeTest, FailureInTheThirdClassKeepsTheNamesSoFar)
{
	FPackageDesc Desc = MakeCodePackage("Mod", {"One", "Two"});
	FClassData Bad = NewClassData(Desc, "Mod");
	Bad.Script = SampleScript(Desc);
	// Two less than the script really takes in memory, so the size check fails once the script has
	// been read.
	Bad.DeclaredScriptSize = Bad.Script.MemorySize() - 2;
	// The parent is given as a bare export index counted from 1, so 2 is the second entry of the
	// export table.
	AddClass(Desc, "Three", 2, Bad);

	auto Record = Analyze(Desc);
	EXPECT_EQ(Narrow(Record->ExtraInfo), " One Two Three");
	EXPECT_EQ(Record->Kind, PK_Code);
	// The class that failed is still listed in the description and the kind stays code, but no
	// package name is taken, although the classes before it were made with the name Mod.
	EXPECT_EQ(Record->NameSource, NS_None);
	EXPECT_EQ(Narrow(Record->RealName), "");
	// Only the start of the message is compared, because the sizes after "Got" depend on the
	// sample script.
	EXPECT_NE(Log.Lines.find("Error on getting extra data from " + Narrow(Record->GetFilename()) + ": Script serialization mismatch: Got "), std::string::npos) << Log.Lines;
}

TEST_F(AnalyzeTest, LevelWithClassesIsNamedByItsScriptButStaysAMap)
{
	FPackageDesc Desc = MakeLevelPackage(std::string("T"), std::string("A"));
	AddClass(Desc, "Trigger2", Desc.ImportClass("Engine", "Trigger"), NewClassData(Desc, "MapPack"));
	auto Record = Analyze(Desc);
	// Classes make other packages code, but a level keeps its kind and its extension unr. The
	// script still gives the real name, and the class name follows the title and author in the
	// description.
	EXPECT_EQ(Record->Kind, PK_Level);
	EXPECT_EQ(Record->NameSource, NS_ScriptSelfRef);
	EXPECT_EQ(Narrow(Record->RealName), "MapPack");
	EXPECT_EQ(Text(Record->Extension), "unr");
	EXPECT_EQ(Narrow(Record->ExtraInfo), " title: T (by A) Trigger2");
}

TEST_F(AnalyzeTest, DescriptionStopsAtEightyCharacters)
{
	FPackageDesc Desc = NewPackage();
	// With its leading space a name takes 17 characters while the number has one digit: four make
	// 68, still below 80, and the fifth makes 85. The last name is kept whole, not cut at the
	// limit.
	for (int i = 0; i < 12; i++)
		AddObject(Desc, "Engine", "Texture", "Texture_Number_" + std::to_string(i));
	// 16 or 17 characters an object: the fifth append passes 80, the sixth is never made.
	EXPECT_EQ(Narrow(Analyze(Desc)->ExtraInfo), " Texture_Number_0 Texture_Number_1 Texture_Number_2 Texture_Number_3 Texture_Number_4");
}

TEST_F(AnalyzeTest, LeafObjectsWithoutGroupsAndPalettes)
{
	FPackageDesc Desc = NewPackage();
	const int32_t Group = AddGroup(Desc, "Walls");
	const int32_t Inner = AddGroup(Desc, "Inner", Group);
	AddObject(Desc, "Engine", "Texture", "Brick", Inner);
	// A palette is left out of the description even though nothing lies inside it, while a package
	// that holds just a palette still counts as textures.
	AddObject(Desc, "Engine", "Palette", "BrickPal", Inner);
	AddObject(Desc, "Engine", "Texture", "Tile", Group);
	EXPECT_EQ(Narrow(Analyze(Desc)->ExtraInfo), " Brick Tile");
}

TEST_F(AnalyzeTest, ExportNamesAndForeignPackages)
{
	// Small export tables are looked up along the table, larger ones through the map.
	for (int Fillers : {0, 10})
	{
		SCOPED_TRACE(Fillers);
		FPackageDesc Desc = NewPackage();
		AddObject(Desc, "Engine", "Texture", "Same");
		const int32_t Group = AddGroup(Desc, "G");
		AddObject(Desc, "Engine", "Texture", "Same", Group);
		AddObject(Desc, "Engine", "Sound", "Same");
		for (int i = 0; i < Fillers; i++)
			AddObject(Desc, "Engine", "Sound", "Filler" + std::to_string(i));
		ImportObject(Desc, "Foreign", {"Grp"}, "Engine", "Texture", "A");
		ImportObject(Desc, "Foreign", {}, "Engine", "Palette", "Pal");
		ImportObject(Desc, "Foreign", {}, "Engine", "Texture", "B");
		ImportObject(Desc, "UnrealShare", {}, "Engine", "Texture", "Stock");
		ImportObject(Desc, "Other", {}, "Engine", "Sound", "C");
		auto Record = Analyze(Desc);
		// Without fillers there are 4 exports and no map. With 10 there are 14 exports but 12
		// names in the map, because three of them are called Same.
		EXPECT_EQ(Record->Tables.GetExportNameMap() ? Record->Tables.GetExportNameMap()->Num() : 0, Fillers ? 2 + Fillers : 0);

		// The first export of a name.
		EXPECT_EQ(Record->Tables.FindExport(FName(TEXT("Same"))), 0);
		EXPECT_EQ(Record->Tables.FindExport(FName(TEXT("G"))), 1);
		EXPECT_EQ(Record->Tables.FindExport(FName(TEXT("Missing"))), -1);

		// Foreign packages in reverse table order, members without palettes
		// and groups, stock packages left out.
		std::vector<std::string> Packages;
		const FForeignPackages& Foreign = Record->Tables.ForeignPackages;
		// First and Next lead from package to package until -1. Import and Member both give
		// positions in the kept import table, so the names are looked up there.
		for (INT P = Foreign.First(); P != -1; P = Foreign.Next(P))
		{
			std::string Members;
			for (INT i = 0; i < Foreign.NumMembers(P); i++)
				Members += Text(Record->Tables.Imports(Foreign.Member(P, i)).ObjectName);
			Packages.push_back(Text(Record->Tables.Imports(Foreign.Import(P)).ObjectName) + ":" + Members);
		}
		// Members come in reverse table order too, so B stands before A. Pal is missing as a
		// palette, Grp as a group, and UnrealShare with its Stock as a stock package.
		EXPECT_EQ(Packages, (std::vector<std::string>{"Other:C", "Foreign:BA"}));

		// Only those imports and the groups around members stay, in table
		// order, with their outers renumbered.
		std::string Kept;
		for (INT i = 0; i < Record->Tables.Imports.Num(); i++)
		{
			// GetImport takes an outer index as the table stores it, not a position like
			// Imports(i). For a top-level package it gives null, so no "<" follows the name.
			const FKeptImport* Outer = Record->Tables.GetImport(Record->Tables.Imports(i).PackageIndex);
			Kept += Text(Record->Tables.Imports(i).ObjectName) + (Outer ? "<" + Text(Outer->ObjectName) : "") + " ";
		}
		EXPECT_EQ(Kept, "Foreign Grp<Foreign A<Grp B<Foreign Other C<Other ");
	}
}

TEST_F(AnalyzeTest, DamagedFilesThrow)
{
	EXPECT_EQ(ThrownMessage([&] { Analyze(FBytes{1, 2, 3}); }), "ReadFile beyond EOF 3+1/3");
	FPackageDesc Desc = NewPackage();
	Desc.Override.Tag = 0;
	// The message gives the tag found and then the one expected, printed as a signed number, hence
	// the minus.
	EXPECT_EQ(ThrownMessage([&] { Analyze(Desc); }), "Package tag mismatch 0/-1641380927");
	EXPECT_TRUE(SaysWhyItCannotBeRead(ThrownMessage([&] {
		AnalyzeFile("/nonexistent/file.uxx");
	})));
}

TEST_F(AnalyzeTest, CircularAndBrokenOuterChainsEndTheWalks)
{
	FPackageDesc Desc = NewPackage();
	AddObject(Desc, "Engine", "Texture", "Wall");
	const int32_t Package = Desc.ImportPackage("Foreign");
	const int32_t Deep = Desc.Import("Engine", "Texture", Desc.Import("Core", "Package", Package, "Group"), "Deep");
	// Import number i, counted from 0, has the index -i - 1. With 5 imports in the table the next
	// one gets -6, so an import can name itself as its outer before it exists.
	const int32_t Self = -(int32_t)Desc.Imports.size() - 1;
	Desc.Import("Engine", "Texture", Self, "Self");
	const int32_t X = -(int32_t)Desc.Imports.size() - 1;
	// X lies in the import after it, and that one, Y, lies in X: a circle of two. IntoTheCircle is
	// not part of it but leads into it, so looking out only for a return to the start would not
	// end its walk.
	Desc.Import("Engine", "Texture", X - 1, "X");
	Desc.Import("Engine", "Texture", X, "Y");
	Desc.Import("Engine", "Texture", X, "IntoTheCircle");
	// The table holds little more than 16000 imports, so this outer lies far beyond its end.
	const int32_t Lost = Desc.Import("Engine", "Texture", -100000, "Lost");
	Desc.Import("Engine", "Texture", Package, "Near");
	// Many top-level packages and many imports that are their own outer:
	// each import's chain is walked once, not once per package.
	for (int i = 0; i < 8000; i++)
		Desc.Import("Core", "Package", 0, "Many");
	// The size is taken before Import adds the entry, so each of these imports is its own outer.
	for (int i = 0; i < 8000; i++)
		Desc.Import("Engine", "Texture", -(int32_t)Desc.Imports.size() - 1, "Self");
	const std::string Path = Write(Build(Desc));
	auto Record = AnalyzeFile(Path);

	std::string Members;
	INT Packages = 0;
	const FForeignPackages& Foreign = Record->Tables.ForeignPackages;
	for (INT P = Foreign.First(); P != -1; P = Foreign.Next(P), Packages++)
		for (INT i = 0; i < Foreign.NumMembers(P); i++)
			Members += Text(Record->Tables.Imports(Foreign.Import(P)).ObjectName) + ":" + Text(Record->Tables.Imports(Foreign.Member(P, i)).ObjectName) + " ";
	// Foreign and the 8000 packages called Many, which are listed although they have no members.
	EXPECT_EQ(Packages, 8001);
	// Near and Deep are the only ones whose chains end in a foreign package, Deep through its
	// group. The circular and lost imports belong to none.
	EXPECT_EQ(Members, "Foreign:Near Foreign:Deep ");

	// The outermost name of a chain that leaves the table is the last import
	// reached; a circular chain stops after as many steps as there are imports.
	FLinkerLoad Linker;
	// Loads the tables of the same file again, because GetOutermostImportName works on a linker
	// and takes the indices as they were written, not the renumbered ones of the record.
	Linker.LoadTables(Widen(Path).c_str());
	EXPECT_EQ(Text(FCacheAnalysis::GetOutermostImportName(Linker, Deep)), "Foreign");
	EXPECT_EQ(Text(FCacheAnalysis::GetOutermostImportName(Linker, Lost)), "Lost");
	EXPECT_EQ(Text(FCacheAnalysis::GetOutermostImportName(Linker, Self)), "Self");
}

TEST_F(AnalyzeTest, ExtremeOuterAndParentIndicesAreNoEntries)
{
	FPackageDesc Desc = NewPackage();
	AddObject(Desc, "Engine", "Texture", "Odd");
	AddObject(Desc, "Engine", "Texture", "Fine");
	// INT32_MIN has no positive counterpart in 32 bits, so turning it into an import position by
	// plain negation would overflow. INT32_MAX below is an export number far beyond the two in the
	// table. Both objects are described as if they had no outer.
	Desc.Exports[0].PackageIndex = INT32_MIN;
	Desc.Exports[0].SuperIndex = INT32_MIN;
	Desc.Exports[1].PackageIndex = INT32_MAX;
	EXPECT_EQ(Narrow(Analyze(Desc)->ExtraInfo), " Odd Fine");
}

TEST_F(AnalyzeTest, LevelInfosSharingDataAreReadInTableOrder)
{
	FPackageDesc Desc = NewPackage();
	const int32_t Class = Desc.ImportClass("Engine", "LevelInfo");
	Desc.Export(Class, 0, 0, "First", 0, FPropertyWriter(Desc).Str("Title", "One").End().Bytes());
	Desc.Export(Class, 0, 0, "Second", 0, FPropertyWriter(Desc).Str("Title", "Two").Str("Author", "B").End().Bytes());
	AddLevel(Desc);
	// A third one whose data is the first one's again.
	Desc.Export(Class, 0, 0, "Third", 0, {});
	FPackageLayout Layout;
	// This build only serves to learn where the first LevelInfo's data lies; the last export is
	// then pointed at that place and the package is built again for the analysis.
	Build(Desc, &Layout);
	Desc.Exports.back().DataSize = (int32_t)Desc.Exports[0].Data.size();
	Desc.Exports.back().DataOffset = (int32_t)Layout.DataOffsets[0];
	// In table order the titles come as One, Two and One again, and only the second entry has an
	// author. If later titles replace earlier ones, leaving out the third entry because its data
	// was already read would give Two.
	EXPECT_EQ(Narrow(Analyze(Desc)->ExtraInfo), " title: One (by B)");
}

TEST_F(AnalyzeTest, ACacheIniEntryReplacesTheScriptsNameAndKeepsTheKind)
{
	// The cache key is the file name up to its first dot: file<N>.
	const std::string Ini = Temp / "cache.ini";
	// The counter is still 0 here, so the entries are for file0 and file1. The stream is a
	// temporary that closes at the end of the statement, so the text is on disk before the folder
	// is opened.
	std::ofstream(Ini) << "[Cache]\nfile" << Files << "=Listed.u\nfile" << Files + 1 << "=Other\n";
	std::unique_ptr<FOpenFolder> Folder(GFileManager->OpenFolder(Widen(Temp.Path()).c_str()));
	ASSERT_TRUE(Folder);
	FCacheIni CacheIni;
	FString Error;
	ASSERT_TRUE(CacheIni.Load(*Folder, Error)) << Narrow(Error);

	// This analysis must come first and the one for Plain second, since the order decides which
	// file gets which entry.
	auto Named = AnalyzeWithIni(MakeCodePackage("FromScript", {"Thing"}), CacheIni);
	EXPECT_EQ(Named->NameSource, NS_CacheIni);
	// The value Listed.u is split at its dot: the name goes here and the u into IniExtension.
	EXPECT_EQ(Narrow(Named->RealName), "Listed");
	EXPECT_EQ(Named->Kind, PK_Code);
	// The extension of the kind stays; the one of the value comes beside it.
	EXPECT_EQ(Text(Named->Extension), "u");
	EXPECT_EQ(Named->bHasIniExtension, 1);
	EXPECT_EQ(Text(Named->IniExtension), "u");

	// Without a dot the value is the whole name and the extension stays.
	auto Plain = AnalyzeWithIni(MakeObjectPackage("Engine", "Sound", {"Boom"}), CacheIni);
	EXPECT_EQ(Plain->NameSource, NS_CacheIni);
	EXPECT_EQ(Narrow(Plain->RealName), "Other");
	EXPECT_EQ(Text(Plain->Extension), "uax");
	EXPECT_EQ(Plain->bHasIniExtension, 0);

	// A file without an entry keeps the script's name.
	auto Unlisted = AnalyzeWithIni(MakeCodePackage("FromScript", {"Thing"}), CacheIni);
	EXPECT_EQ(Unlisted->NameSource, NS_ScriptSelfRef);
	EXPECT_EQ(Narrow(Unlisted->RealName), "FromScript");

}

TEST(PackageKind, StrengthExtensionsAndFolders)
{
	// The stronger kind wins whether it is passed first or second.
	EXPECT_EQ(StrongerObjectKind(PK_Textures, PK_Meshes), PK_Meshes);
	EXPECT_EQ(StrongerObjectKind(PK_Music, PK_Sounds), PK_Music);
	EXPECT_EQ(StrongerObjectKind(PK_Sounds, PK_Generic), PK_Sounds);
	EXPECT_EQ(StrongerObjectKind(PK_Generic, PK_Generic), PK_Generic);
	const struct { EPackageKind Kind; const char* Extension; const char* GameFolder; const char* Word; } Cases[] = {
		{PK_Generic, "u", "System", "other"}, {PK_Code, "u", "System", "code"}, {PK_Textures, "utx", "Textures", "textures"},
		{PK_Meshes, "usm", "Meshes", "meshes"}, {PK_Sounds, "uax", "Sounds", "sounds"}, {PK_Music, "umx", "Music", "music"},
		{PK_Level, "unr", "Maps", "map"},
	};
	for (const auto& Case : Cases)
	{
		const FName Extension = ExtensionOfKind(Case.Kind);
		EXPECT_EQ(Narrow(Extension.GetText()), Case.Extension) << Case.Kind;
		// The game folder is found from the extension, not the kind, so generic and code packages,
		// which share u, both belong in System.
		EXPECT_EQ(Narrow(GameFolderOf(FString(Extension.GetText()))), Case.GameFolder) << Case.Kind;
		EXPECT_EQ(Narrow(KindWord(Case.Kind)), Case.Word) << Case.Kind;
	}
	TArray<FString> Folders;
	GetOutputFolders(Folders);
	std::string Listed;
	for (INT i = 0; i < Folders.Num(); i++)
		Listed += Narrow(Folders(i)) + " ";
	// Seven kinds give six folders, one for each extension, because two kinds share u.
	EXPECT_EQ(Listed, "u unr utx uax umx usm ");
}

TEST(NameSource, CacheIniOutranksTheScriptWhichOutranksTheCrossReference)
{
	// The first argument is the new source, the second the one already there.
	EXPECT_TRUE(NameSourceReplaces(NS_CacheIni, NS_ScriptSelfRef));
	EXPECT_FALSE(NameSourceReplaces(NS_ScriptSelfRef, NS_CacheIni));
	EXPECT_TRUE(NameSourceReplaces(NS_ScriptSelfRef, NS_None));
	EXPECT_TRUE(NameSourceReplaces(NS_ScriptSelfRef, NS_CrossReference));
	// A source does not replace its own kind, so of two equal ones the name found first stays.
	EXPECT_FALSE(NameSourceReplaces(NS_CacheIni, NS_CacheIni));
	EXPECT_TRUE(IsExactNameSource(NS_CacheIni));
	EXPECT_TRUE(IsExactNameSource(NS_ScriptSelfRef));
	// A cross reference can fill in a missing name, but it does not count as exact.
	EXPECT_FALSE(IsExactNameSource(NS_CrossReference));
	EXPECT_FALSE(IsExactNameSource(NS_None));
}
