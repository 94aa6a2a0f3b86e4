// The file-manager globals: the stand-by manager, the manager of the
// running system, and the pointer to the one in use.
#include "FFileManagerWindows.h"
#include "FOutputDeviceAnsiError.h"

FFileManagerError GFileManagerError;
FFileManagerWindows GFileManagerWindows;
// Points at the stand-by manager until start-up installs the real one.
FFileManager* GFileManager = &GFileManagerError;

FArchive* FFileManagerError::CreateFileReader(const TCHAR*, DWORD, FOutputDevice*)
{
	appErrorf(TEXT("Called FFileManagerError::CreateFileReader"));
}

FArchive* FFileManagerError::CreateFileWriter(const TCHAR*, DWORD, FOutputDevice*)
{
	appErrorf(TEXT("Called FFileManagerError::CreateFileWriter"));
}
