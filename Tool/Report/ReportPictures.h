// The PNG files of the pictures, made on every core while the packages are
// still being read: each picture has its own slot in the facts, so the page
// is the same whatever the number of threads.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include "ReportEntry.h"
#include "TexturePicture.h"

class FPictureEncoder
{
public:
	// Threads: how many encode at once; 0 for one per processor (at most
	// MAX_THREADS), 1 to encode on the calling thread as pictures come.
	explicit FPictureEncoder(INT Threads = 0);
	// Waits for the pictures given.
	~FPictureEncoder();
	FPictureEncoder(const FPictureEncoder&) = delete;
	FPictureEncoder& operator=(const FPictureEncoder&) = delete;

	// Encodes the decoded Picture into Into.Png (or says why in Into.Why);
	// Into must stay where it is until Finish. Waits while many pictures
	// are pending, so that the decoded ones held stay few.
	void Add(std::unique_ptr<FTexturePicture> Picture, FReportPicture& Into);
	// Returns when every picture given is encoded.
	void Finish();

	enum { MAX_THREADS = 16, PENDING_PER_THREAD = 4 };

private:
	struct FJob
	{
		std::unique_ptr<FTexturePicture> Picture;
		FReportPicture* Into;
	};
	std::vector<std::thread> Workers;
	std::mutex Lock;
	// Each wakes only those who wait for it: a worker per new picture, the
	// reader when there is room again, Finish when all are done.
	std::condition_variable WorkReady, RoomReady, AllDone;
	std::deque<FJob> Pending;
	INT Busy = 0;
	BYTE bEnding = 0;

	static void Encode(FJob& Job);
	void Work();
};
