// The end of a run, the same for both programs: the report of a failure
// that stopped it, and the framework's shut-down in its fixed order.
#pragma once

#include "CoreTypes.h"

// Prints the error history and the exit notice on the console. Message, a
// text that was thrown without a fatal error recording it (null when
// something else was thrown), goes into the history first, so the report
// says what stopped the run.
void ToolReportFailure(const TCHAR* Message);

// Flushes and frees the configuration cache, shuts the name table down,
// tears the log down and gives the console its title back; nothing may log
// afterwards.
void ToolShutDown();
