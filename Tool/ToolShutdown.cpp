#include "ToolShutdown.h"
#include "Core.h"
#include "FOutputDeviceAnsiError.h"

void ToolReportFailure(const TCHAR* Message)
{
	if (!GCriticalError && Message)
		appAppendErrorHistory(Message);
	GCatchFatalErrors = 0;
	if (GError)
		GError->HandleError();
}

void ToolShutDown()
{
	if (GConfig)
	{
		GConfig->Exit();
		delete GConfig;
		GConfig = nullptr;
	}
	FName::StaticShutdown();
	GLog->TearDown();
	GLog = nullptr;
	// The log set the console's title; the console gets its own back.
	PlatRestoreConsoleTitle();
}
