// A race for the end-to-end tests: while an FFolderSwap lives, a thread
// swaps two names (a folder and a link beside it) in one step, over and
// over, as someone attacking a run would.
#pragma once

#include <atomic>
#include <string>
#include <thread>

class FFolderSwap
{
public:
	// Whether the system can swap two names in one step (Linux's
	// renameat2 with RENAME_EXCHANGE); the reason when it cannot.
	static bool Supported(std::string& Reason);

	// Starts swapping A and B (both must exist); for at most Seconds.
	FFolderSwap(const std::string& InA, const std::string& InB, double Seconds);
	// Stops, and leaves both names as they were at the start.
	~FFolderSwap();
	FFolderSwap(const FFolderSwap&) = delete;
	FFolderSwap& operator=(const FFolderSwap&) = delete;

	// How many swaps were made.
	long Swaps() const { return Count; }

private:
	void Run(double Seconds);

	std::string A, B;
	std::atomic<bool> Stop{ false };
	long Count = 0;
	std::thread Racer;
};
