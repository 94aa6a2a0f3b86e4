/*
 * Keeps exchanging two paths on a thread of its own, each time with one system call, until the
 * time is up or the object is destroyed.
 */
#include "FolderSwap.h"

#include <chrono>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace
{
	bool Exchange(const std::string& A, const std::string& B)
	{
#if defined(__linux__) && defined(SYS_renameat2)
		const unsigned RenameExchange = 2; // RENAME_EXCHANGE
		return syscall(SYS_renameat2, AT_FDCWD, A.c_str(), AT_FDCWD, B.c_str(), RenameExchange) == 0;
#else
		(void)A;
		(void)B;
		return false;
#endif
	}
}

bool FFolderSwap::Supported(std::string& Reason)
{
#if defined(__linux__) && defined(SYS_renameat2)
	Reason.clear();
	return true;
#else
	Reason = "SKIPPED: swapping two names in one step needs Linux (renameat2)";
	return false;
#endif
}

// Racer is the last member declared, so the paths, Stop and Count are ready before its thread uses
// them.
FFolderSwap::FFolderSwap(const std::string& InA, const std::string& InB, double Seconds)
	: A(InA)
	, B(InB)
	, Racer([this, Seconds] { Run(Seconds); })
{
}

FFolderSwap::~FFolderSwap()
{
	Stop = true;
	// Count is final only after the join; after 3 swaps, for example, a fourth puts the names
	// back.
	Racer.join();
	// An odd number of swaps leaves the names exchanged.
	if (Count % 2)
		Exchange(A, B);
}

void FFolderSwap::Run(double Seconds)
{
	const auto End = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
	// A failed exchange is not counted and is tried again at once, which keeps the parity of Count
	// true.
	while (!Stop && std::chrono::steady_clock::now() < End)
		if (Exchange(A, B))
			Count++;
}
