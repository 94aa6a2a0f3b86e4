// The serialisation stream: raw bytes in or out, a position, and whether
// the stream loads or saves.
#pragma once

#include "FString.h"
#include "Platform.h"
#include "UnName.h"

// An object reference as the system reads it: null, or a marker that
// points at nothing. Callers only test it against null.
struct FObjectRef
{
	const void* Object = nullptr;
	bool IsNull() const { return Object == nullptr; }
};

class FArchive
{
public:
	INT StringLimit = 0;
	INT Version = 0;
	BOOL IsLoading = 0;
	BOOL IsSaving = 0;
	BOOL IsPersistent = 0;

	virtual ~FArchive() {}
	virtual void Serialize(void* /*Data*/, INT /*Length*/) {}
	virtual void SerializeBits(void* Data, INT LengthBits);
	virtual void SerializeInt(DWORD& Value, DWORD /*Max*/) { Serialize(&Value, 4); }
	// The ReservedN operations keep the slot order of the archive interface;
	// nothing calls them.
	virtual void Reserved1(void*) {}
	virtual void CountMemory(INT /*UsedBytes*/, INT /*AllocatedBytes*/) {}
	virtual FArchive& operator<<(FObjectRef& /*Ref*/) { return *this; }
	virtual FArchive& operator<<(FName& /*Name*/) { return *this; }
	virtual INT Reserved2(INT) { return 0; }
	virtual INT Reserved3(INT) { return 0; }
	virtual INT Tell() { return -1; }
	virtual INT TotalSize() { return -1; }
	virtual BOOL AtEnd();
	virtual void Seek(INT /*InPos*/) {}
	virtual void Reserved4(INT) {}
	virtual void Reserved5(INT) {}
	virtual void Precache(INT /*HintCount*/) {}
	virtual void Flush() {}
	// Failures are thrown as they happen, so a closed archive has none left to report.
	virtual BOOL Close() { return 1; }
	virtual BOOL GetError() { return 0; }
	// For an archive on a file: the file's identity, size and last-write time
	// as they were when it was opened. 0 for other archives.
	virtual BOOL GetFileInfo(struct FFileInfo& /*Info*/) { return 0; }

	// Raw little-endian values.
	FArchive& operator<<(BYTE& V) { Serialize(&V, 1); return *this; }
	FArchive& operator<<(WORD& V) { Serialize(&V, 2); return *this; }
	FArchive& operator<<(INT& V) { Serialize(&V, 4); return *this; }
	FArchive& operator<<(DWORD& V) { Serialize(&V, 4); return *this; }
	FArchive& operator<<(FLOAT& V) { Serialize(&V, 4); return *this; }
	FArchive& operator<<(SQWORD& V) { Serialize(&V, 8); return *this; }
	FArchive& operator<<(QWORD& V) { Serialize(&V, 8); return *this; }
	// The counted string form.
	FArchive& operator<<(FString& Str);
};

// Reads one compact index.
INT appReadCompactIndex(FArchive& Ar);

// Refuses an element count read from Ar that is negative or larger than the
// bytes left in the archive (every element takes at least one byte).
void appCheckArrayCount(FArchive& Ar, INT Count);

// Reading an array from a loading archive: the count as a compact index,
// then each element with its own reading operation.
template <typename T>
FArchive& operator<<(FArchive& Ar, TArray<T>& Array)
{
	Ar.CountMemory(Array.Num() * sizeof(T), Array.GetCapacity() * sizeof(T));
	const INT N = appReadCompactIndex(Ar);
	appCheckArrayCount(Ar, N);
	Array.Clear(N);
	for (INT i = 0; i < N; i++)
	{
		const INT Index = Array.AddDefaulted();
		Ar << Array(Index);
	}
	return Ar;
}

// The archive that discards whatever is saved into it.
class FArchiveDummySave : public FArchive
{
public:
	FArchiveDummySave() { IsSaving = 1; }
	~FArchiveDummySave() override {}
};

extern FArchiveDummySave GArchiveDummySave;

// The last error as the system gave it: its Win32 number and the system's
// own error beside it.
FPlatError appLastError();
// Code with the system's own error for it: the last error's when that is
// Code, else the one Code stands for.
FPlatError appErrorOf(DWORD Code);
// The system's own text for the last error, in a static text of 1024.
const TCHAR* appSystemErrorText();
// The system's own text for the error number Code (appErrorOf), in the
// same static text.
const TCHAR* appSystemErrorText(DWORD Code);
const TCHAR* appSystemErrorText(const FPlatError& Error);
// Reason, the program's own words for a failure (as "the disk is full"),
// in a static text of 1024: on a system whose errors are not Win32
// numbers followed by the system's own text for Error.
const TCHAR* appReasonText(const TCHAR* Reason, const FPlatError& Error);
// The number of the last error the system reported.
DWORD appLastErrorCode();
