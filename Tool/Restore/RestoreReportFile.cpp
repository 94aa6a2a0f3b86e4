#include "RestoreReportFile.h"
#include "RestoreFolders.h"
#include "ToolCommandLine.h"

#include <chrono>
#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>

namespace
{
	// Reports of the largest caches stay far below this; a larger file is
	// no report and is not read through.
	enum { MAX_REPORT_BYTES = 256 * 1024 * 1024, TEMP_NAME_TRIES = 64 };

	BOOL IsNameTaken(DWORD Code)
	{
		return Code == PLAT_ERROR_FILE_EXISTS || Code == PLAT_ERROR_ALREADY_EXISTS;
	}

	// A salt that another run starting at the same moment hardly picks;
	// the exclusive creation settles a clash anyway.
	DWORD TemporarySalt(INT Try)
	{
		const auto Ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
		return (DWORD)Ticks ^ (DWORD)(Ticks >> 32) ^ (DWORD)(Try * 2654435761u);
	}

	FString Widened(const std::string& Ascii)
	{
		FString Text;
		for (char C : Ascii)
		{
			const TCHAR Wide[2] = { (TCHAR)(unsigned char)C, 0 };
			Text += Wide;
		}
		return Text;
	}
}

FRestoreReportFile* FRestoreReportFile::Active = nullptr;

namespace
{
	enum { REPORT_CHUNK_BYTES = 65536 };

	// The bytes of an open file, a chunk at a time: nothing of a large
	// file is held, and an ending request is acted on between chunks.
	class FChunkedFile
	{
	public:
		FChunkedFile(FArchive& InReader) : Reader(InReader), Left(InReader.TotalSize()) {}
		BOOL AtEnd()
		{
			if (Pos < Count)
				return 0;
			if (Left <= 0)
				return 1;
			appDispatchCtrlEvents();
			Count = Left < REPORT_CHUNK_BYTES ? Left : (INT)REPORT_CHUNK_BYTES;
			// A failed read throws, which ends the parse.
			Reader.Serialize(Buffer, Count);
			Left -= Count;
			Pos = 0;
			return 0;
		}
		char Peek() const { return Buffer[Pos]; }
		void Next() { Pos++; }

	private:
		FArchive& Reader;
		INT Left;
		INT Pos = 0, Count = 0;
		char Buffer[REPORT_CHUNK_BYTES];
	};

	// An input iterator over an FChunkedFile for the JSON parser; a null
	// file is the end.
	struct FChunkIterator
	{
		using iterator_category = std::input_iterator_tag;
		using value_type = char;
		using difference_type = std::ptrdiff_t;
		using pointer = const char*;
		using reference = const char&;

		FChunkedFile* File = nullptr;
		BOOL AtEnd() const { return !File || File->AtEnd(); }
		bool operator==(const FChunkIterator& Other) const { return AtEnd() == Other.AtEnd(); }
		bool operator!=(const FChunkIterator& Other) const { return !(*this == Other); }
		char operator*() const { return File->Peek(); }
		FChunkIterator& operator++()
		{
			File->Next();
			return *this;
		}
	};

	// Follows the parse of a whole document, keeping only what tells a
	// report: an object whose last "program" is "vellimor-restore", whose
	// last "files" is an array and whose last "totals" is an object (a
	// later key of the same name counts, as it does for a reader that
	// keeps the document).
	class FReportShape : public nlohmann::json_sax<nlohmann::json>
	{
	public:
		BOOL IsReport() const { return bObject && bProgram && bFiles && bTotals; }

		bool null() override { return Scalar(); }
		bool boolean(bool) override { return Scalar(); }
		bool number_integer(number_integer_t) override { return Scalar(); }
		bool number_unsigned(number_unsigned_t) override { return Scalar(); }
		bool number_float(number_float_t, const string_t&) override { return Scalar(); }
		bool binary(binary_t&) override { return Scalar(); }
		bool string(string_t& Value) override
		{
			if (Depth == 1 && Key == "program")
				bProgram = Value == "vellimor-restore";
			return Scalar();
		}
		bool start_object(std::size_t) override
		{
			if (Depth == 0)
				bObject = 1;
			else if (Depth == 1 && Key == "totals")
				bTotals = 1;
			Depth++;
			return 1;
		}
		bool start_array(std::size_t) override
		{
			if (Depth == 1 && Key == "files")
				bFiles = 1;
			Depth++;
			return Depth > 1;
		}
		bool end_object() override { return Close(); }
		bool end_array() override { return Close(); }
		bool key(string_t& Name) override
		{
			if (Depth != 1)
				return 1;
			Key = Name;
			if (Key == "program")
				bProgram = 0;
			else if (Key == "files")
				bFiles = 0;
			else if (Key == "totals")
				bTotals = 0;
			return 1;
		}
		bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return 0; }

	private:
		INT Depth = 0;
		std::string Key;
		BOOL bObject = 0, bProgram = 0, bFiles = 0, bTotals = 0;

		// A document that is no object is no report.
		bool Scalar() const { return Depth > 0; }
		bool Close()
		{
			Depth--;
			return 1;
		}
	};
}

BOOL IsRestoreReport(const FString& Path, DWORD* ReadError)
{
	DWORD Unused = 0;
	DWORD& Error = ReadError ? *ReadError : Unused;
	Error = 0;
	FArchive* Reader = GFileManager->CreateFileReader(*Path, 0, &GNull);
	if (!Reader)
	{
		Error = appLastErrorCode();
		return 0;
	}
	BOOL Report = 0;
	try
	{
		const INT Size = Reader->TotalSize();
		if (Size < 0)
			Error = appLastErrorCode();
		else if (Size <= MAX_REPORT_BYTES)
		{
			FChunkedFile File(*Reader);
			FReportShape Shape;
			Report = nlohmann::json::sax_parse(FChunkIterator{ &File }, FChunkIterator{}, &Shape) && Shape.IsReport();
		}
	}
	catch (...)
	{
		Report = 0;
		const DWORD Code = appLastThrownError().Code;
		Error = Code ? Code : (DWORD)PLAT_ERROR_ACCESS_DENIED;
	}
	delete Reader;
	return Report;
}

FRestoreReportFile::FRestoreReportFile(const FString& InPath, FEarlierReportCheck InIsEarlier, const TCHAR* InProgram)
	: Path(InPath)
	, IsEarlier(InIsEarlier)
	, Program(InProgram)
	, Folder(appPathFolderPrefix(InPath))
	, bStandardOutput(appStrcmp(*InPath, TEXT("-")) == 0)
	, bReplacesEarlier(0)
	, Writer(nullptr)
{
}

FRestoreReportFile::~FRestoreReportFile()
{
	Abandon();
}

namespace
{
	BOOL IsMissing(DWORD Code)
	{
		return Code == PLAT_ERROR_FILE_NOT_FOUND || Code == PLAT_ERROR_PATH_NOT_FOUND;
	}
}

FString FRestoreReportFile::Refusal(const FCacheFolders& Cache, const FString& CachePath)
{
	if (bStandardOutput)
		return FString();
	const FString FolderPath = Folder.Length() ? Folder : FString(TEXT("."));
	FFileInfo Info;
	// A folder that is not there (or no folder) is left to Begin, which
	// cannot write in it and says why; one that cannot be told apart from
	// the cache's folders is refused.
	FString Untold;
	const BOOL bLooked = GFileManager->GetFileInfo(*FolderPath, Info, 1);
	const BOOL bNoFolder = bLooked ? !Info.bFolder : IsMissing(appLastErrorCode());
	if (!bNoFolder && Cache.Holds(FolderPath, Untold))
	{
		if (Untold.Length())
			return FString::Format(TEXT("the report %s would perhaps lie in the cache folder %s, which is only read: %s"), *Path, *CachePath, *Untold);
		return FString::Format(TEXT("the report %s would lie in the cache folder %s, which is only read"), *Path, *CachePath);
	}
	// A report that is not there yet is made by Begin; one that cannot be
	// looked at may be anything.
	if (!GFileManager->GetFileInfo(*Path, Info, 0))
	{
		const DWORD Code = appLastErrorCode();
		return IsMissing(Code) ? FString() : FString::Format(TEXT("the report %s cannot be looked at: %s"), *Path, appSystemErrorText(Code));
	}
	if (Info.bLink)
		return FString::Format(TEXT("the report %s is a link, which is left as it is: name the file itself"), *Path);
	if (Info.bFolder)
		return FString::Format(TEXT("the report %s is a folder"), *Path);
	if (!Info.bRegular)
		return FString::Format(TEXT("the report %s is no plain file, which is left as it is"), *Path);
	DWORD ReadError = 0;
	const BOOL bEarlier = IsEarlier(Path, &ReadError);
	if (ReadError)
		return FString::Format(TEXT("the report %s cannot be read to tell whether it is an earlier report, so it is left as it is: %s"), *Path, appSystemErrorText(ReadError));
	if (!bEarlier)
		return FString::Format(TEXT("the report %s would replace a file that is no report of %s, which is left as it is"), *Path, Program);
	if (Info.bReadOnly)
		return FString::Format(TEXT("the report %s is an earlier report, but read-only, which is left as it is"), *Path);
	bReplacesEarlier = 1;
	EarlierInfo = Info;
	return FString();
}

BOOL FRestoreReportFile::Begin(FString& Error)
{
	if (bStandardOutput)
		return 1;
	DWORD Code = PLAT_ERROR_FILE_EXISTS;
	for (INT Try = 0; Try < TEMP_NAME_TRIES && IsNameTaken(Code); Try++)
	{
		const FString Name = TempFileName(Folder, TemporarySalt(Try));
		Writer = GFileManager->CreateFileWriter(*Name, FW_CreateNew, &GNull);
		if (Writer)
		{
			Temporary = Name;
			Active = this;
			return 1;
		}
		Code = appLastErrorCode();
	}
	Error = FString::Format(TEXT("the report %s cannot be written: %s"), *Path, appSystemErrorText(Code));
	return 0;
}

BOOL FRestoreReportFile::Finish(const std::string& Text, FString& Error)
{
	if (bStandardOutput)
	{
		ToolPrint(*Widened(Text));
		return 1;
	}
	if (!Writer)
	{
		Error = FString::Format(TEXT("the report %s was not begun"), *Path);
		return 0;
	}
	BOOL Written = 0;
	try
	{
		Writer->Serialize((void*)Text.data(), (INT)Text.size());
		Written = Writer->Close();
	}
	catch (...)
	{
	}
	const DWORD Code = appLastErrorCode();
	delete Writer;
	Writer = nullptr;
	if (!Written)
	{
		Error = FString::Format(TEXT("the report %s could not be written: %s"), *Path, appSystemErrorText(Code));
		const FString Left = Temporary;
		if (const DWORD Stays = Abandon())
			Error += FString::Format(TEXT("; its temporary file %s could not be removed: %s"), *Left, appSystemErrorText(Stays));
		return 0;
	}
	if (!PutInPlace(Error))
	{
		// The text is kept where it is, and said where.
		Temporary = FString();
		Active = nullptr;
		return 0;
	}
	Temporary = FString();
	Active = nullptr;
	return 1;
}

// An earlier report gives way only while it is still the file that was
// checked: looked at again right before, so that what came meanwhile stays.
BOOL FRestoreReportFile::PutInPlace(FString& Error)
{
	FFileInfo Info;
	if (bReplacesEarlier)
	{
		const DWORD Code = GFileManager->ReplaceUnchanged(*Path, *Temporary, EarlierInfo);
		if (Code == 0)
			return 1;
		if (Code == PLAT_ERROR_ALREADY_EXISTS)
			Error = FString::Format(TEXT("the report %s changed during the run and is left as it is; this run's report is %s"), *Path, *Temporary);
		else
			Error = FString::Format(TEXT("the earlier report %s could not be replaced, this run's report is %s: %s"), *Path, *Temporary, appSystemErrorText(Code));
		return 0;
	}
	if (GFileManager->Move(*Path, *Temporary, 0, 0, 0))
		return 1;
	const DWORD Code = appLastErrorCode();
	if (GFileManager->GetFileInfo(*Path, Info, 0))
		Error = FString::Format(TEXT("%s appeared during the run and is left as it is; this run's report is %s"), *Path, *Temporary);
	else
		Error = FString::Format(TEXT("the report could not be put in place as %s, this run's report is %s: %s"), *Path, *Temporary, appSystemErrorText(Code));
	return 0;
}

DWORD FRestoreReportFile::Abandon()
{
	delete Writer;
	Writer = nullptr;
	DWORD Code = 0;
	if (Temporary.Length() && !GFileManager->Delete(*Temporary, 0, 0))
		Code = appLastErrorCode() ? appLastErrorCode() : (DWORD)PLAT_ERROR_ACCESS_DENIED;
	Temporary = FString();
	if (Active == this)
		Active = nullptr;
	return Code;
}

FString FRestoreReportFile::TemporaryName() const
{
	return Temporary.Mid(Folder.Length());
}

void FRestoreReportFile::AbandonActive()
{
	if (Active)
		Active->Abandon();
}
