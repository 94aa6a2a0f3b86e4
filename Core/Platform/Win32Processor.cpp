// The multimedia timer and the processor queries on Windows (x86).
#include "Win32Internal.h"

#include <intrin.h>
#include <mmsystem.h>
#include <xmmintrin.h>

// The count wraps to 0 after 2^32 milliseconds, about 49.7 days, so intervals must be taken as
// unsigned differences.
uint32_t PlatTimeMilliseconds()
{
	return timeGetTime();
}

// Each call needs a matching PlatTimerEndPeriod with the same value.
void PlatTimerBeginPeriod(uint32_t Milliseconds)
{
	timeBeginPeriod(Milliseconds);
}

void PlatTimerEndPeriod(uint32_t Milliseconds)
{
	timeEndPeriod(Milliseconds);
}

uint64_t PlatReadCycles()
{
	return __rdtsc();
}

void PlatCpuId(uint32_t Leaf, uint32_t* A, uint32_t* B, uint32_t* C, uint32_t* D)
{
	int Regs[4] = { 0, 0, 0, 0 };
	// Subleaf 0 is passed explicitly, since some leaves also read ECX.
	__cpuidex(Regs, static_cast<int>(Leaf), 0);
	if (A)
		*A = static_cast<uint32_t>(Regs[0]);
	if (B)
		*B = static_cast<uint32_t>(Regs[1]);
	if (C)
		*C = static_cast<uint32_t>(Regs[2]);
	if (D)
		*D = static_cast<uint32_t>(Regs[3]);
}

float PlatReciprocalSqrtEstimate(float X)
{
	return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(X)));
}
