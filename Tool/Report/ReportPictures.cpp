/*
 * Encodes decoded pictures to PNG on worker threads fed from a bounded queue. Add queues a job,
 * Work takes it and Encode fills the picture's slot without holding the lock. Pending, Busy and
 * bEnding are shared under Lock.
 */
#include "ReportPictures.h"
#include "PngImage.h"

FPictureEncoder::FPictureEncoder(INT Threads)
{
	if (Threads <= 0)
	{
		// The processor count may come back as 0 when it is not known, which is taken as one.
		const unsigned Processors = std::thread::hardware_concurrency();
		Threads = Processors == 0 ? 1 : Processors > MAX_THREADS ? (INT)MAX_THREADS : (INT)Processors;
	}
	// One thread reads; with one processor it also encodes.
	for (INT i = 0; Threads > 1 && i < Threads; i++)
		Workers.emplace_back([this] { Work(); });
}

FPictureEncoder::~FPictureEncoder()
{
	Finish();
	{
		std::lock_guard<std::mutex> Guard(Lock);
		bEnding = 1;
	}
	WorkReady.notify_all();
	for (std::thread& Worker : Workers)
		Worker.join();
}

void FPictureEncoder::Encode(FJob& Job)
{
	// Nothing may leave a worker thread: a failure is the picture's reason.
	BOOL Encoded = 0;
	try
	{
		TArray<BYTE> Png;
		if (appEncodePng(Job.Picture->Image, Png))
		{
			Job.Into->Png.assign(Png.GetData(), Png.GetData() + Png.Num());
			Encoded = 1;
		}
	}
	catch (...)
	{
	}
	if (!Encoded)
		Job.Into->Why = TEXT("the picture could not be encoded");
	Job.Picture.reset();
}

void FPictureEncoder::Add(std::unique_ptr<FTexturePicture> Picture, FReportPicture& Into)
{
	FJob Job{ std::move(Picture), &Into };
	if (Workers.empty())
	{
		Encode(Job);
		return;
	}
	std::unique_lock<std::mutex> Guard(Lock);
	// With 8 workers, Add blocks while 32 jobs are waiting.
	RoomReady.wait(Guard, [this] { return Pending.size() < Workers.size() * PENDING_PER_THREAD; });
	Pending.push_back(std::move(Job));
	Guard.unlock();
	WorkReady.notify_one();
}

void FPictureEncoder::Finish()
{
	std::unique_lock<std::mutex> Guard(Lock);
	AllDone.wait(Guard, [this] { return Pending.empty() && Busy == 0; });
}

void FPictureEncoder::Work()
{
	std::unique_lock<std::mutex> Guard(Lock);
	for (;;)
	{
		WorkReady.wait(Guard, [this] { return bEnding || !Pending.empty(); });
		// Reached with an empty queue only when ending, so jobs still queued are encoded before a
		// worker leaves.
		if (Pending.empty())
			return;
		FJob Job = std::move(Pending.front());
		Pending.pop_front();
		// Raised under the same lock as the removal, so Finish cannot see an empty queue while
		// this job is still unfinished.
		Busy++;
		Guard.unlock();
		RoomReady.notify_one();
		Encode(Job);
		Guard.lock();
		Busy--;
		if (Pending.empty() && Busy == 0)
			AllDone.notify_all();
	}
}
