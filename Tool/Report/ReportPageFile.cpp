/*
 * Defines the opening bytes of a page and recognises a file by comparing its start with them.
 */
#include "ReportPageFile.h"
#include <cstring>

const char* const GReportPageOpening =
	"<!DOCTYPE html>\n"
	"<html lang=\"en\">\n"
	"<head>\n"
	"<meta charset=\"utf-8\">\n"
	"<meta name=\"generator\" content=\"vellimor-report\">\n";

BOOL IsReportPage(const FString& Path, DWORD* ReadError)
{
	*ReadError = 0;
	FArchive* Reader = GFileManager->CreateFileReader(*Path, 0, &GNull);
	if (!Reader)
	{
		*ReadError = appLastErrorCode();
		return 0;
	}
	// A file shorter than the opening is no page, and that is not a read error. The limit of 256
	// keeps the read inside the buffer.
	const INT Wanted = (INT)std::strlen(GReportPageOpening);
	BOOL Page = 0;
	try
	{
		const INT Size = Reader->TotalSize();
		if (Size < 0)
			*ReadError = appLastErrorCode();
		else if (Size >= Wanted && Wanted <= 256)
		{
			char Opening[256];
			Reader->Serialize(Opening, Wanted);
			Page = std::memcmp(Opening, GReportPageOpening, Wanted) == 0;
		}
	}
	catch (...)
	{
		// A failure without a code still has to differ from 0, which means the file was read.
		const DWORD Code = appLastThrownError().Code;
		*ReadError = Code ? Code : (DWORD)PLAT_ERROR_ACCESS_DENIED;
	}
	delete Reader;
	return Page;
}
