// The millisecond timer and the processor queries on POSIX. Off x86 the
// identification is made up so that start-up finds a vendor text and the
// SSE bit it insists on.
#include "PosixInternal.h"

#include <cmath>
#include <cstring>
#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#define VELLIMOR_POSIX_X86 1
#include <cpuid.h>
#include <x86intrin.h>
#include <xmmintrin.h>
#else
#define VELLIMOR_POSIX_X86 0
#include <sys/utsname.h>
#endif

uint32_t PlatTimeMilliseconds()
{
	struct timespec Now;
	clock_gettime(CLOCK_MONOTONIC, &Now);
	const uint64_t Milliseconds = static_cast<uint64_t>(Now.tv_sec) * 1000 + static_cast<uint64_t>(Now.tv_nsec) / 1000000;
	return static_cast<uint32_t>(Milliseconds);
}

void PlatTimerBeginPeriod(uint32_t /*Milliseconds*/)
{
	// The monotonic clock needs no resolution request.
}

void PlatTimerEndPeriod(uint32_t /*Milliseconds*/)
{
}

uint64_t PlatReadCycles()
{
#if VELLIMOR_POSIX_X86
	return __rdtsc();
#else
	struct timespec Now;
#if defined(CLOCK_MONOTONIC_RAW)
	clock_gettime(CLOCK_MONOTONIC_RAW, &Now);
#else
	clock_gettime(CLOCK_MONOTONIC, &Now);
#endif
	return static_cast<uint64_t>(Now.tv_sec) * 1000000000u + static_cast<uint64_t>(Now.tv_nsec);
#endif
}

void PlatCpuId(uint32_t Leaf, uint32_t* A, uint32_t* B, uint32_t* C, uint32_t* D)
{
	unsigned int Regs[4] = { 0, 0, 0, 0 };
#if VELLIMOR_POSIX_X86
#if defined(__i386__)
	if (__get_cpuid_max(0, nullptr) != 0) // very old processors lack the instruction
#endif
		__cpuid_count(Leaf, 0, Regs[0], Regs[1], Regs[2], Regs[3]);
#else
	if (Leaf == 0)
	{
		// The machine name as the vendor text: 12 characters, blank-padded,
		// packed as the instruction packs it (B, then D, then C).
		char Vendor[12];
		memset(Vendor, ' ', sizeof(Vendor));
		struct utsname Machine;
		if (uname(&Machine) == 0)
			memcpy(Vendor, Machine.machine, strnlen(Machine.machine, sizeof(Vendor)));
		Regs[0] = 1; // highest leaf
		for (int i = 0; i < 12; i++)
		{
			const int Reg = i < 4 ? 1 : i < 8 ? 3 : 2;
			Regs[Reg] |= static_cast<unsigned int>(static_cast<unsigned char>(Vendor[i])) << (8 * (i % 4));
		}
	}
	else if (Leaf == 1)
		Regs[3] = 0x02000000; // SSE
#endif
	if (A)
		*A = Regs[0];
	if (B)
		*B = Regs[1];
	if (C)
		*C = Regs[2];
	if (D)
		*D = Regs[3];
}

float PlatReciprocalSqrtEstimate(float X)
{
#if VELLIMOR_POSIX_X86
	return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(X)));
#else
	return 1.0f / std::sqrt(X);
#endif
}
