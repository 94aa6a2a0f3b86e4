// The configuration cache over INI files.
#pragma once

#include "FConfigCache.h"

// One INI file in memory: section name -> section, in the order first met.
class FConfigFile : public TMap<FString, FIniSection>
{
public:
	BOOL Modified = 0;
	BOOL NeverSave = 0;

	// Reads Filename in place of what was held. When it cannot be read
	// whole, 0 comes back with the reason in Error and nothing is held.
	BOOL Read(const TCHAR* Filename, FString& Error);
	void Write(const TCHAR* Filename);
	// Takes the sections and pairs of an INI text.
	void Parse(const FString& Text);
};

class FConfigCacheIni : public FConfigCache, public TMap<FString, FConfigFile>
{
public:
	FString SystemFile;
	FString UserFile;

	static FConfigCache* Create();
	~FConfigCacheIni() override;

	BOOL GetBool(const TCHAR* Section, const TCHAR* Key, BOOL& Value, const TCHAR* Filename) override;
	BOOL GetInt(const TCHAR* Section, const TCHAR* Key, INT& Value, const TCHAR* Filename) override;
	BOOL GetFloat(const TCHAR* Section, const TCHAR* Key, FLOAT& Value, const TCHAR* Filename) override;
	BOOL GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const TCHAR* Filename) override;
	FString GetStr(const TCHAR* Section, const TCHAR* Key, const TCHAR* Filename) override;
	BOOL GetSection(const TCHAR* Section, TArray<FString>& Lines, const TCHAR* Filename) override;
	FIniSection* FindSection(const TCHAR* Section, BOOL Force, BOOL Const, const TCHAR* Filename) override;
	void EmptySection(const TCHAR* Section, const TCHAR* Filename) override;
	void SetBool(const TCHAR* Section, const TCHAR* Key, BOOL Value, const TCHAR* Filename) override;
	void SetInt(const TCHAR* Section, const TCHAR* Key, INT Value, const TCHAR* Filename) override;
	void SetFloat(const TCHAR* Section, const TCHAR* Key, FLOAT Value, const TCHAR* Filename) override;
	void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const TCHAR* Filename) override;
	void Flush(BOOL Read, const TCHAR* Filename) override;
	void Detach(const TCHAR* Filename) override;
	void Exit() override;
	void Dump(FOutputDevice& Ar) override;
	BOOL Load(const TCHAR* Filename, FString& Error) override;

protected:
	FConfigFile* FindFile(const TCHAR* Filename, BOOL CreateIfNotFound);
	// The name a file is held under: ".ini" added when the name has no
	// extension of up to three letters; User.ini and System.ini stand for
	// UserFile and SystemFile.
	FString NormalName(const TCHAR* Filename) const;
};
