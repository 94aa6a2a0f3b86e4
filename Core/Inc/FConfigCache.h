// Typed access to INI files.
#pragma once

#include "TMap.h"

class FOutputDevice;

// One section: key -> value, repeated keys allowed, the last added wins.
class FIniSection : public TMap<FString, FString>
{
};

class FConfigCache
{
public:
	virtual BOOL GetBool(const TCHAR* Section, const TCHAR* Key, BOOL& Value, const TCHAR* Filename = nullptr) = 0;
	virtual BOOL GetInt(const TCHAR* Section, const TCHAR* Key, INT& Value, const TCHAR* Filename = nullptr) = 0;
	virtual BOOL GetFloat(const TCHAR* Section, const TCHAR* Key, FLOAT& Value, const TCHAR* Filename = nullptr) = 0;
	virtual BOOL GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const TCHAR* Filename = nullptr) = 0;
	virtual FString GetStr(const TCHAR* Section, const TCHAR* Key, const TCHAR* Filename = nullptr) = 0;
	virtual BOOL GetSection(const TCHAR* Section, TArray<FString>& Lines, const TCHAR* Filename = nullptr) = 0;
	virtual FIniSection* FindSection(const TCHAR* Section, BOOL Force = 0, BOOL Const = 1, const TCHAR* Filename = nullptr) = 0;
	virtual void EmptySection(const TCHAR* Section, const TCHAR* Filename = nullptr) = 0;
	virtual void SetBool(const TCHAR* Section, const TCHAR* Key, BOOL Value, const TCHAR* Filename = nullptr) = 0;
	virtual void SetInt(const TCHAR* Section, const TCHAR* Key, INT Value, const TCHAR* Filename = nullptr) = 0;
	virtual void SetFloat(const TCHAR* Section, const TCHAR* Key, FLOAT Value, const TCHAR* Filename = nullptr) = 0;
	virtual void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const TCHAR* Filename = nullptr) = 0;
	virtual void Flush(BOOL Read, const TCHAR* Filename = nullptr) = 0;
	// Kept for the slot order of the interface; nothing calls it.
	virtual void Reserved(const TCHAR* /*Filename*/) {}
	virtual void Detach(const TCHAR* Filename) = 0;
	virtual void Exit() = 0;
	virtual void Dump(FOutputDevice& Ar) = 0;
	// Loads Filename now, unless it is held already, so that a file which
	// cannot be read is told apart from one without the value: 0 then, with
	// the reason in Error (a lookup finds nothing in such a file).
	virtual BOOL Load(const TCHAR* Filename, FString& Error) = 0;
	virtual ~FConfigCache() {}
};

extern FConfigCache* GConfig;
