// The package reader: opens a package, reads its summary and tables into
// memory, and then reads the file through those tables as an archive.
#include "FLinkerLoad.h"
#include "UnObjectData.h"

namespace
{

// The file could not be opened: "File couldn't be read." and the system's
// reason after it ("Permission denied"), when it gave one.
[[noreturn]] void ThrowCannotOpen()
{
	const FPlatError Error = PlatGetLastErrorPair();
	TCHAR Reason[256];
	Reason[0] = 0;
	if (Error.Code)
		PlatSystemErrorText(Error, Reason, ARRAY_COUNT(Reason));
	if (Reason[0])
		appThrowFormatted(TEXT("File couldn't be read. %s"), Reason);
	appThrowFormatted(TEXT("File couldn't be read."));
}

// What a non-null object reference points at. Nothing is ever read from it.
const BYTE GObjectMarker = 0;

void CheckSummary(const FPackageSummary& Summary)
{
	if (Summary.Tag != (DWORD)PACKAGE_FILE_TAG)
		appThrowFormatted(TEXT("Package tag mismatch %i/%i"), (INT)Summary.Tag, (INT)(DWORD)PACKAGE_FILE_TAG);
	const INT Counts[] = { Summary.ImportCount, Summary.ExportCount, Summary.NameCount };
	for (INT Count : Counts)
		if (Count < 0 || Count > (INT)PACKAGE_MAX_COUNT)
			appThrowFormatted(TEXT("Package summary error %i/%i/%i"), Summary.ImportCount, Summary.ExportCount, Summary.NameCount);
}

void ReadNames(FLinkerLoad& Linker)
{
	if (Linker.Summary.NameCount <= 0)
		return;
	Linker.Seek(Linker.Summary.NameOffset);
	Linker.Names.AddDefaulted(Linker.Summary.NameCount);
	for (INT i = 0; i < Linker.Summary.NameCount; i++)
	{
		TCHAR Text[NAME_ENTRY_SIZE];
		DWORD Flags = 0;
		appReadNameEntry(Linker, Text, Flags);
		Linker.Names(i) = FName(Text);
	}
}

// Appends Count zeroed records read from Offset on, each through the linker.
template <typename T>
void ReadTable(FLinkerLoad& Linker, TArray<T>& Table, INT Count, INT Offset)
{
	if (Count <= 0)
		return;
	Linker.Seek(Offset);
	for (INT i = 0; i < Count; i++)
	{
		const INT Index = Table.AddDefaulted();
		Linker << Table(Index);
	}
}

} // namespace

FLinkerLoad::FLinkerLoad()
	: Reader(nullptr)
{
}

FLinkerLoad::~FLinkerLoad()
{
	CloseReader();
}

void FLinkerLoad::CloseReader()
{
	delete Reader;
	Reader = nullptr;
}

void FLinkerLoad::LoadTables(const TCHAR* InFilename)
{
	// The caller may pass our own Filename text.
	const FString Path(InFilename);
	Filename = Path;
	delete Reader;
	Reader = GFileManager->CreateFileReader(*Path, 0, &GNull);
	if (!Reader)
		ThrowCannotOpen();
	IsLoading = 1;
	IsPersistent = 1;
	*Reader << Summary;
	Version = Summary.FileVersion & 0xFFFF;
	CheckSummary(Summary);
	Imports.Clear(Summary.ImportCount);
	Exports.Clear(Summary.ExportCount);
	Names.Clear(Summary.NameCount);
	ReadNames(*this);
	ReadTable(*this, Imports, Summary.ImportCount, Summary.ImportOffset);
	ReadTable(*this, Exports, Summary.ExportCount, Summary.ExportOffset);
}

BOOL FLinkerLoad::GetFileInfo(FFileInfo& Info)
{
	return Reader && Reader->GetFileInfo(Info);
}

void FLinkerLoad::Serialize(void* V, INT Length)
{
	Reader->Serialize(V, Length);
}

INT FLinkerLoad::Tell()
{
	return Reader->Tell();
}

INT FLinkerLoad::TotalSize()
{
	return Reader->TotalSize();
}

void FLinkerLoad::Seek(INT InPos)
{
	Reader->Seek(InPos);
}

FArchive& FLinkerLoad::operator<<(FName& Name)
{
	const INT Index = appReadCompactIndex(*Reader);
	if (Index < 0 || Index >= Names.Num())
		appThrowFormatted(TEXT("Bad name index %i/%i"), Index, Names.Num());
	Name = Names(Index);
	return *this;
}

// Only whether the reference is null matters; its target is checked
// against the tables and then forgotten.
FArchive& FLinkerLoad::operator<<(FObjectRef& Ref)
{
	const INT Index = appReadCompactIndex(*Reader);
	if (Index > 0 && Index - 1 >= Exports.Num())
		appThrowFormatted(TEXT("Invalid Export index %i/%i"), Index - 1, Exports.Num());
	if (Index < 0 && -(Index + 1) >= Imports.Num())
		appThrowFormatted(TEXT("Invalid Import index %i/%i"), -(Index + 1), Imports.Num());
	Ref.Object = Index ? &GObjectMarker : nullptr;
	return *this;
}

void FLinkerLoad::SeekToObjectData(const FExportRecord& Export)
{
	Seek(Export.DataOffset);
	if (Export.ObjectFlags & RF_HasStack)
	{
		FStateFrameRecord Frame;
		*this << Frame;
	}
}

void appLoadPackageSummary(const TCHAR* Filename, FPackageSummary& Summary)
{
	FArchive* Reader = GFileManager->CreateFileReader(Filename, 0, &GNull);
	if (!Reader)
		ThrowCannotOpen();
	try
	{
		*Reader << Summary;
		CheckSummary(Summary);
	}
	catch (...)
	{
		delete Reader;
		throw;
	}
	delete Reader;
}
