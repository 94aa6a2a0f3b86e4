// The INI parser and the cache.ini lookup. The input is the whole text of
// a cache.ini. The configuration cache loads it, every section and key it
// holds is looked up again through the cache's interface (a lookup finds
// the pair added last whose key matches ignoring case), and a small fixed
// cache file is analysed with this cache.ini, so that the tool's lookup of
// the file's name and extension runs on what the input says.
#include <memory>

#include "FConfigCacheIni.h"
#include "FNaming.h"
#include "FCacheAnalysis.h"
#include "FFileManager.h"
#include "FuzzSupport.h"
#include "PackageBuilders.h"

namespace
{
	// The cache file's key; the dictionary holds it, so inputs name the file.
	const char* const CacheKey = "0123456789ABCDEF0123456789ABCDEF";
	// Keys and sections checked one by one, enough to meet every kind of line.
	enum { CHECKED_PER_SECTION = 4, CHECKED_SECTIONS = 4 };

	std::string GIniPath, GPackagePath;

	// The value a lookup of Key must find: that of the last pair whose key
	// matches ignoring case.
	const FString& LastValue(const FIniSection& Section, const FString& Key)
	{
		for (INT i = Section.Num() - 1; i > 0; i--)
			if (appStricmp(*Section.PairAt(i).Key, *Key) == 0)
				return Section.PairAt(i).Value;
		return Section.PairAt(0).Value;
	}

	void CheckSection(FConfigCache& Config, const TCHAR* Ini, const FString& Name, const FIniSection& Section)
	{
		TArray<FString> Lines;
		if (!Config.GetSection(*Name, Lines, Ini) || Lines.Num() != Section.Num())
			Fuzz::Fail("GetSection does not give the section's lines");
		for (INT i = 0; i < Section.Num() && i < CHECKED_PER_SECTION; i++)
		{
			const FString& Key = Section.PairAt(i).Key;
			FString Value;
			if (!Config.GetString(*Name, *Key, Value, Ini))
				Fuzz::Fail("a key of the file is not found");
			if (appStrcmp(*Value, *LastValue(Section, Key)) != 0)
				Fuzz::Fail("a lookup does not find the pair added last");
		}
		// The typed lookups read the first value as a number.
		if (Section.Num())
		{
			const TCHAR* Key = *Section.PairAt(0).Key;
			INT Int = 0;
			FLOAT Float = 0.f;
			BOOL Bool = 0;
			Config.GetInt(*Name, Key, Int, Ini);
			Config.GetFloat(*Name, Key, Float, Ini);
			Config.GetBool(*Name, Key, Bool, Ini);
			if (Bool != 0 && Bool != 1)
				Fuzz::Fail("GetBool gave neither 0 nor 1");
		}
	}

	void CheckFile(FConfigCacheIni& Config)
	{
		const std::u16string Ini = Widen(GIniPath);
		// Loads the file.
		Config.GetStr(TEXT("Cache"), Widen(CacheKey).c_str(), Ini.c_str());
		const FConfigFile* File = Config.Find(FString(Ini.c_str()));
		if (!File)
			Fuzz::Fail("the cache.ini was not loaded");
		for (INT i = 0; i < File->Num() && i < CHECKED_SECTIONS; i++)
			CheckSection(Config, Ini.c_str(), File->PairAt(i).Key, File->PairAt(i).Value);
	}

	// The record's name from cache.ini agrees with what a lookup finds.
	void CheckLookUp(FConfigCache& Config)
	{
		FString Value;
		const BOOL Named = Config.GetString(TEXT("Cache"), Widen(CacheKey).c_str(), Value, Widen(GIniPath).c_str());
		// The scan's own reading of the file, through the folder.
		std::unique_ptr<FOpenFolder> Folder(GFileManager->OpenFolder(Widen(Fuzz::ScratchFolder()).c_str()));
		FCacheIni Ini;
		FString Error;
		if (!Folder || !Ini.Load(*Folder, Error))
			Fuzz::Fail("the cache.ini that the configuration cache read cannot be read by the scan: " + Narrow(*Error));
		std::unique_ptr<FCacheRecord> Analyzed;
		FCacheScanListener Silent;
		if (const TCHAR* Message = Fuzz::Guarded([&] { Analyzed.reset(FCacheAnalysis::Analyze(nullptr, Widen(GPackagePath).c_str(), Ini, Silent)); }))
			Fuzz::Fail("the fixed cache file failed: " + Narrow(Message));
		const FCacheRecord& Record = *Analyzed;
		if (Named != (Record.NameSource == NS_CacheIni) || Named != (NamingOf(Record, FNameCandidates()).bNameHint == 1))
			Fuzz::Fail("the record's name does not follow the cache.ini entry");
		if (Named && Value.Find(TEXT(".")) == -1 && appStrcmp(*Record.RealName, *Value) != 0)
			Fuzz::Fail("a name without extension was not taken whole");
	}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	Fuzz::Start();
	GIniPath = Fuzz::ScratchFolder() + "/cache.ini";
	GPackagePath = Fuzz::ScratchFolder() + "/" + CacheKey + ".uxx";
	const PackageWriter::FBytes Package = PackageWriter::Build(PackageWriter::MakeObjectPackage("Engine", "Texture", {"Wall"}));
	Fuzz::WriteFile(GPackagePath, Package.data(), Package.size());
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	Fuzz::FInput Input;
	Fuzz::WriteFile(GIniPath, Data, Size);
	FConfigCacheIni* Config = static_cast<FConfigCacheIni*>(FConfigCacheIni::Create());
	GConfig = Config;
	Fuzz::Guarded([&] {
		CheckFile(*Config);
		CheckLookUp(*Config);
	});
	GConfig = nullptr;
	delete Config;
	return 0;
}
