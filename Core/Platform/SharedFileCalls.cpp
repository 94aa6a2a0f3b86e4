// The table that every call of PlatformCalls.inc goes through, and the
// Plat calls that look their function up in it.
#include "SharedPlatform.h"

namespace
{
	const FPlatFileCalls GRealCalls = {
#define PLAT_CALL(Return, Name, Parameters, Arguments, Failed, Form) PlatReal##Name,
#include "PlatformCalls.inc"
	};
}

// Constant-initialised: calls made before main find it filled.
FPlatFileCalls GPlatFileCalls = GRealCalls;

#define PLAT_CALL(Return, Name, Parameters, Arguments, Failed, Form) \
	Return Plat##Name Parameters { return GPlatFileCalls.Name Arguments; }
#include "PlatformCalls.inc"
