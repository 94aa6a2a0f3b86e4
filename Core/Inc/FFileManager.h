// Access to files and folders.
#pragma once

#include "FString.h"

class FArchive;
class FOutputDevice;

enum EFileRead
{
	FR_NoFail = 0x01,
};

enum EFileWrite
{
	FW_NoFail = 0x01,
	FW_CreateNew = 0x02,
	FW_EvenIfReadOnly = 0x04,
	FW_Append = 0x10,
	FW_AllowRead = 0x20,
};

enum ECopyResult
{
	CR_Ok = 0,
	CR_Failed = 1,
	CR_SourceFailed = 2,
	CR_DestFailed = 3,
	CR_Cancelled = 6,
};

class FCopyMonitor
{
public:
	virtual BOOL Update(FLOAT Fraction) = 0;
};

class FFileManager
{
public:
	virtual void Init(BOOL Startup) = 0;
	virtual FArchive* CreateFileReader(const TCHAR* Filename, DWORD ReadFlags = 0, FOutputDevice* Error = nullptr) = 0;
	virtual FArchive* CreateFileWriter(const TCHAR* Filename, DWORD WriteFlags = 0, FOutputDevice* Error = nullptr) = 0;
	virtual INT FileSize(const TCHAR* Filename) = 0;
	virtual BOOL IsReadOnly(const TCHAR* Filename) = 0;
	virtual BOOL Delete(const TCHAR* Filename, BOOL RequireExists = 0, BOOL EvenReadOnly = 0) = 0;
	virtual DWORD Copy(const TCHAR* Dest, const TCHAR* Src, BOOL Replace = 1, BOOL EvenIfReadOnly = 0, BOOL Attributes = 0, DWORD Compress = 0, FCopyMonitor* Monitor = nullptr) = 0;
	virtual BOOL Move(const TCHAR* Dest, const TCHAR* Src, BOOL Replace = 1, BOOL EvenIfReadOnly = 0, BOOL Attributes = 0) = 0;
	virtual BOOL MakeDirectory(const TCHAR* Path, BOOL Tree = 0) = 0;
	virtual BOOL DeleteDirectory(const TCHAR* Path, BOOL RequireExists = 0, BOOL Tree = 0) = 0;
	virtual void FindFiles(TArray<FString>& Result, const TCHAR* Pattern, BOOL Files, BOOL Directories) = 0;
	virtual BOOL SetDefaultDirectory() = 0;
	virtual FString GetDefaultDirectory() = 0;
};

// Fails every request; GFileManager points at it before start-up.
class FFileManagerError : public FFileManager
{
public:
	void Init(BOOL) override {}
	FArchive* CreateFileReader(const TCHAR* Filename, DWORD ReadFlags, FOutputDevice* Error) override;
	FArchive* CreateFileWriter(const TCHAR* Filename, DWORD WriteFlags, FOutputDevice* Error) override;
	INT FileSize(const TCHAR*) override { return -1; }
	BOOL IsReadOnly(const TCHAR*) override { return 0; }
	BOOL Delete(const TCHAR*, BOOL, BOOL) override { return 0; }
	DWORD Copy(const TCHAR*, const TCHAR*, BOOL, BOOL, BOOL, DWORD, FCopyMonitor*) override { return CR_Failed; }
	BOOL Move(const TCHAR*, const TCHAR*, BOOL, BOOL, BOOL) override { return 0; }
	BOOL MakeDirectory(const TCHAR*, BOOL) override { return 0; }
	BOOL DeleteDirectory(const TCHAR*, BOOL, BOOL) override { return 0; }
	void FindFiles(TArray<FString>&, const TCHAR*, BOOL, BOOL) override {}
	BOOL SetDefaultDirectory() override { return 0; }
	FString GetDefaultDirectory() override { return FString(); }
};

extern FFileManager* GFileManager;
extern FFileManagerError GFileManagerError;
