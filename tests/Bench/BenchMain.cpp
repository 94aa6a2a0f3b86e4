// The benchmark: writes caches of the given sizes, runs the tool and the
// floor program on copies of them, and prints the times, the memory and how
// they grow; the same for the restore program, which copies a cache of
// each size into a game that already holds as many packages. ./bench in
// the project folder builds and calls it.
//
//	vellimor-bench --tool PATH --floor PATH [--restore PATH] [--runs N]
//	               [--report PATH] [--shape clean|hostile|both|restore|report|all] [--work FOLDER] SIZE...
//
// Each figure is the median of N rounds; a round runs every cache once, so
// that the machine's load at one time weighs on every size alike. The
// programs' fixed run time (start-up, the sort's pause at its end) is
// measured on a one-file cache in the same rounds and subtracted.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchCaches.h"

namespace fs = std::filesystem;
using CacheFixtures::FCacheCounts;

namespace
{

typedef std::chrono::steady_clock FClock;

double SecondsSince(FClock::time_point Start)
{
	return std::chrono::duration<double>(FClock::now() - Start).count();
}

struct FOptions
{
	std::string Tool, Floor, Restore, Report, Work;
	int Runs = 3;
	std::vector<std::string> Shapes = {"clean", "hostile", "restore", "report"};
	std::vector<int> Sizes;
};

// One run of the tool: the wall time, when each phase heading reached its
// output, and the peak resident memory. For the restore program Read is
// when the files were found, Check when the first was copied and Dump when
// the summary began.
struct FToolRun
{
	double Wall = 0, Read = -1, Check = -1, Dump = -1;
	double PeakMB = 0;
	int Status = 0;
};

// The output texts that mark the phases of a run.
struct FHeading
{
	const char* Text;
	double FToolRun::*Time;
};

// The figures of one cache size, each the median of the runs.
struct FFigures
{
	double Wall = 0, Start = 0, Read = 0, CrossRef = 0, Dumping = 0, Floor = 0, PeakMB = 0, DryRun = 0;
	// Of each round's work against that round's floor: the disk's flushes
	// vary from one minute to the next, and a round runs both together.
	double WorkPerFloor = 0;
	FCacheCounts Counts;
	double Work(const FFigures& Fixed) const { return Wall - Fixed.Wall; }
};

double Median(std::vector<double> Values)
{
	std::sort(Values.begin(), Values.end());
	return Values.empty() ? 0 : Values[Values.size() / 2];
}

[[noreturn]] void Fail(const std::string& Message)
{
	throw std::runtime_error(Message);
}

// Starts Program with Arguments in Folder, its output into OutFd; returns the pid.
pid_t Start(const std::string& Program, const std::vector<std::string>& Arguments, const std::string& Folder, int OutFd)
{
	std::vector<char*> Argv;
	Argv.push_back(const_cast<char*>(Program.c_str()));
	for (const std::string& Argument : Arguments)
		Argv.push_back(const_cast<char*>(Argument.c_str()));
	Argv.push_back(nullptr);
	const pid_t Pid = fork();
	if (Pid < 0)
		Fail("fork failed");
	if (Pid == 0)
	{
		if (chdir(Folder.c_str()) != 0)
			_exit(126);
		dup2(OutFd, 1);
		dup2(OutFd, 2);
		execv(Program.c_str(), Argv.data());
		_exit(127);
	}
	return Pid;
}

int WaitFor(pid_t Pid, rusage& Usage)
{
	int Status = 0;
	if (wait4(Pid, &Status, 0, &Usage) != Pid)
		Fail("wait4 failed");
	return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

// The high-water mark of the resident memory of Pid's own image, in KB; 0
// when it cannot be read. The rusage of a child would also count what the
// benchmark itself had resident when it forked it.
long ReadPeakKB(pid_t Pid)
{
	FILE* Status = std::fopen(("/proc/" + std::to_string(Pid) + "/status").c_str(), "r");
	if (!Status)
		return 0;
	char Line[256];
	long Peak = 0;
	while (std::fgets(Line, sizeof Line, Status))
		if (std::strncmp(Line, "VmHWM:", 6) == 0)
			Peak = std::strtol(Line + 6, nullptr, 10);
	std::fclose(Status);
	return Peak;
}

const FHeading GSortHeadings[] = {
	{"Reading cache files:", &FToolRun::Read},
	{"Checking for cross references:", &FToolRun::Check},
	{"Dumping output:", &FToolRun::Dump},
};
const FHeading GReportHeadings[] = {
	{"Reporting on ", &FToolRun::Read},
	{"Found ", &FToolRun::Check},
	{"Wrote ", &FToolRun::Dump},
};
const FHeading GRestoreHeadings[] = {
	{"Found ", &FToolRun::Read},
	{"copied: ", &FToolRun::Check},
	{"Summary", &FToolRun::Dump},
};

template <size_t N>
FToolRun RunProgram(const std::string& Program, const std::vector<std::string>& Arguments, const std::string& Folder, const FHeading (&Headings)[N])
{
	int Pipe[2];
	if (pipe(Pipe) != 0)
		Fail("pipe failed");
	FToolRun Run;
	const FClock::time_point Began = FClock::now();
	const pid_t Pid = Start(Program, Arguments, Folder, Pipe[1]);
	close(Pipe[1]);

	std::string Tail;
	char Buffer[1 << 16];
	long PeakKB = 0;
	// Read every 2 ms rather than as each line comes: a reader that waits in
	// the pipe would be woken for every progress line the tool flushes, and
	// the tool would pay for those wake-ups as no console or file makes it pay.
	// The memory is looked at every 20 ms, also while the tool prints nothing
	// (as in its pause at the end, when its peak is behind it).
	for (;;)
	{
		pollfd Wait = { Pipe[0], POLLIN, 0 };
		const int Ready = poll(&Wait, 1, 20);
		PeakKB = std::max(PeakKB, ReadPeakKB(Pid));
		if (Ready <= 0)
			continue;
		const ssize_t Got = read(Pipe[0], Buffer, sizeof Buffer);
		if (Got <= 0)
			break;
		const double Now = SecondsSince(Began);
		Tail.append(Buffer, (size_t)Got);
		for (const auto& Heading : Headings)
			if (Run.*Heading.Time < 0 && Tail.find(Heading.Text) != std::string::npos)
				Run.*Heading.Time = Now;
		if (Tail.size() > 64)
			Tail.erase(0, Tail.size() - 64);
		usleep(2000);
	}
	close(Pipe[0]);
	rusage Usage{};
	Run.Status = WaitFor(Pid, Usage);
	Run.Wall = SecondsSince(Began);
	Run.PeakMB = (double)(PeakKB ? PeakKB : Usage.ru_maxrss) / 1024.0;
	if (Run.Read < 0 || Run.Check < 0 || Run.Dump < 0)
		Fail(Program + " did not print its phase headings in " + Folder);
	return Run;
}

FToolRun RunTool(const std::string& Tool, const std::string& Folder)
{
	return RunProgram(Tool, {"Cache"}, Folder, GSortHeadings);
}

double RunFloor(const std::string& Floor, const std::vector<std::string>& Arguments, const std::string& Folder)
{
	const int Null = open("/dev/null", O_WRONLY);
	const FClock::time_point Began = FClock::now();
	const pid_t Pid = Start(Floor, Arguments, Folder, Null);
	close(Null);
	rusage Usage{};
	const int Status = WaitFor(Pid, Usage);
	const double Wall = SecondsSince(Began);
	if (Status != 0)
		Fail("the floor program failed in " + Folder);
	return Wall;
}

// A copy of the tree Master in Folder, made of hard links, so that runs
// start from the same files in the page cache. Neither program changes a
// file: the sort moves them, restore only adds.
void LinkTree(const std::string& Master, const std::string& Folder)
{
	fs::remove_all(Folder);
	fs::create_directories(Folder);
	for (const auto& Entry : fs::recursive_directory_iterator(Master))
	{
		const fs::path Target = Folder / fs::relative(Entry.path(), Master);
		if (Entry.is_directory())
			fs::create_directories(Target);
		else
			fs::create_hard_link(Entry.path(), Target);
	}
}

// A cache of the sort is Master itself; a restore master holds Cache and Game.
void LinkCopy(const std::string& Shape, const std::string& Master, const std::string& Folder)
{
	LinkTree(Master, Shape == "restore" ? Folder : Folder + "/Cache");
}

FCacheCounts WriteCache(const std::string& Shape, const std::string& Folder, int Size)
{
	fs::remove_all(Folder);
	if (Shape == "restore")
		return CacheFixtures::WriteRestoreGame(Folder, Size);
	return Shape == "hostile" ? CacheFixtures::WriteHostileCache(Folder, Size) : CacheFixtures::WriteCleanCache(Folder, Size);
}

// The runs of one cache: its figures before the medians.
struct FSeries
{
	std::string Shape;
	std::string Master;
	FCacheCounts Counts;
	std::vector<double> Wall, Start, Read, CrossRef, Dumping, Floor, Peak, DryRun;
};

size_t CountFiles(const std::string& Folder)
{
	size_t Count = 0;
	for (const auto& Entry : fs::recursive_directory_iterator(Folder))
		Count += Entry.is_regular_file();
	return Count;
}

// The restore program on a fresh copy of the game, which must end up with
// every cache file copied; the one-file game also gets a dry run of GAME
// alone, the start-up and the ini with it.
FToolRun RunRestore(const FOptions& Options, FSeries& Series, const std::string& RunFolder, double& DryWall)
{
	const size_t Before = CountFiles(RunFolder + "/Game");
	if (Series.Counts.Files == 1)
	{
		const FClock::time_point Began = FClock::now();
		const int Null = open("/dev/null", O_WRONLY);
		const pid_t Pid = Start(Options.Restore, {"--dry-run", "Game"}, RunFolder, Null);
		close(Null);
		rusage Usage{};
		if (WaitFor(Pid, Usage) != 0)
			Fail("the dry run of the restore program failed on " + Series.Master);
		DryWall = SecondsSince(Began);
	}
	const FToolRun Run = RunProgram(Options.Restore, {"Cache", "Game"}, RunFolder, GRestoreHeadings);
	if (Run.Status == 0 && CountFiles(RunFolder + "/Game") != Before + (size_t)Series.Counts.Files)
		Fail("the restore program did not copy every file of " + Series.Master);
	return Run;
}

// One run of the floor and one of the program on a fresh copy of the cache;
// a warm-up run (Count false) fills the page cache and is not counted.
void RunOnce(const FOptions& Options, FSeries& Series, bool Count)
{
	const std::string RunFolder = Options.Work + "/run";
	const bool bRestore = Series.Shape == "restore";
	LinkCopy(Series.Shape, Series.Master, RunFolder);
	const double FloorWall = bRestore ? RunFloor(Options.Floor, {"--copy", "Cache", "Game/Floor"}, RunFolder) : RunFloor(Options.Floor, {RunFolder + "/Cache"}, RunFolder);
	LinkCopy(Series.Shape, Series.Master, RunFolder);
	double DryWall = 0;
	const FToolRun Run = bRestore ? RunRestore(Options, Series, RunFolder, DryWall) : RunTool(Options.Tool, RunFolder);
	fs::remove_all(RunFolder);
	if (Run.Status != 0)
		Fail((bRestore ? Options.Restore : Options.Tool) + " ended with " + std::to_string(Run.Status) + " on " + Series.Master);
	if (!Count)
		return;
	Series.DryRun.push_back(DryWall);
	Series.Floor.push_back(FloorWall);
	Series.Wall.push_back(Run.Wall);
	Series.Start.push_back(Run.Read);
	Series.Read.push_back(Run.Check - Run.Read);
	Series.CrossRef.push_back(Run.Dump - Run.Check);
	Series.Dumping.push_back(Run.Wall - Run.Dump);
	Series.Peak.push_back(Run.PeakMB);
}

FFigures Medians(const FSeries& Series, const FFigures* Fixed)
{
	FFigures Figures;
	Figures.Counts = Series.Counts;
	Figures.Wall = Median(Series.Wall);
	Figures.Start = Median(Series.Start);
	Figures.Read = Median(Series.Read);
	Figures.CrossRef = Median(Series.CrossRef);
	Figures.Dumping = Median(Series.Dumping);
	Figures.Floor = Median(Series.Floor);
	Figures.PeakMB = Median(Series.Peak);
	Figures.DryRun = Median(Series.DryRun);
	if (Fixed)
	{
		std::vector<double> Ratios;
		for (size_t i = 0; i < Series.Wall.size(); i++)
			Ratios.push_back(Series.Floor[i] > 0 ? (Series.Wall[i] - Fixed->Wall) / Series.Floor[i] : NAN);
		Figures.WorkPerFloor = Median(Ratios);
		// Each phase less its one-file share, so that the phases add up to the work.
		Figures.Start -= Fixed->Start;
		Figures.Read -= Fixed->Read;
		Figures.CrossRef -= Fixed->CrossRef;
		Figures.Dumping -= Fixed->Dumping;
	}
	return Figures;
}

// What the records must hold: each file's name list, its import records
// (class package, class, outer, name) and export records (class, parent,
// outer, name, flags, data size and offset), and one name-table entry (index,
// flags, chain link, 16-bit text) per distinct name.
double TablesMB(const FCacheCounts& Counts)
{
	const double Bytes = Counts.Names * 4.0 + Counts.Imports * 16.0 + Counts.Exports * 28.0
		+ Counts.DistinctNames * (16.0 + 2.0) + Counts.DistinctNameBytes * 2.0;
	return Bytes / (1024.0 * 1024.0);
}

double Exponent(double SmallValue, double LargeValue, int SmallSize, int LargeSize)
{
	if (SmallValue <= 0 || LargeValue <= 0)
		return NAN;
	return std::log(LargeValue / SmallValue) / std::log((double)LargeSize / (double)SmallSize);
}

void PrintShape(const std::string& Shape, const std::vector<int>& Sizes, const std::vector<FFigures>& All, const FFigures& Fixed)
{
	std::printf("\n%s caches (seconds; phases and work less the one-file run; memory in MB)\n", Shape.c_str());
	std::printf("%7s %8s %8s %7s %7s %7s %7s %8s %7s %10s %8s %8s %10s\n", "files", "cache", "wall", "start", "read",
		"xref", "dump", "work", "floor", "work/floor", "peak", "tables", "mem/tables");
	for (size_t i = 0; i < Sizes.size(); i++)
	{
		const FFigures& F = All[i];
		const double Work = F.Work(Fixed), Tables = TablesMB(F.Counts);
		// The memory the records take: the peak less the one-file run's.
		const double Memory = F.PeakMB - Fixed.PeakMB;
		std::printf("%7d %8.1f %8.3f %7.3f %7.3f %7.3f %7.3f %8.3f %7.3f %10.2f %8.1f %8.1f %10.2f\n", Sizes[i],
			F.Counts.Bytes / (1024.0 * 1024.0), F.Wall, F.Start, F.Read, F.CrossRef, F.Dumping, Work, F.Floor,
			F.Floor > 0 ? Work / F.Floor : NAN, F.PeakMB, Tables, Tables > 0 ? Memory / Tables : NAN);
	}
	auto PrintGrowth = [&](size_t From, size_t To)
	{
		std::printf("growth %d -> %d files: work exponent %.2f (floor %.2f), peak memory exponent %.2f (above the one-file run's %.1f MB)\n",
			Sizes[From], Sizes[To], Exponent(All[From].Work(Fixed), All[To].Work(Fixed), Sizes[From], Sizes[To]),
			Exponent(All[From].Floor, All[To].Floor, Sizes[From], Sizes[To]),
			Exponent(All[From].PeakMB - Fixed.PeakMB, All[To].PeakMB - Fixed.PeakMB, Sizes[From], Sizes[To]), Fixed.PeakMB);
	};
	for (size_t i = 1; i < Sizes.size(); i++)
		PrintGrowth(i - 1, i);
	if (Sizes.size() > 2)
		PrintGrowth(0, Sizes.size() - 1);
}

// Text as a whole number of at least Min; anything else is refused, so a
// mistyped value never runs the benchmark with another one.
int WholeNumber(const std::string& Text, const std::string& What, int Min)
{
	if (Text.empty() || Text.size() > 9 || Text.find_first_not_of("0123456789") != std::string::npos || std::atoi(Text.c_str()) < Min)
		Fail(What + " wants a whole number of at least " + std::to_string(Min) + ", not \"" + Text + "\"");
	return std::atoi(Text.c_str());
}

void PrintRestore(const std::vector<int>& Sizes, const std::vector<FFigures>& All, const FFigures& Fixed)
{
	std::printf("\nrestore: N cache files, every one named, into a game that already holds N other packages (seconds; phases and work less the one-file run)\n");
	std::printf("one-file restore (subtracted): wall %.3f s (start %.3f, scan %.3f, copy %.3f, summary and exit %.3f), peak %.1f MB; dry run of GAME alone on one file %.3f s\n",
		Fixed.Wall, Fixed.Start, Fixed.Read, Fixed.CrossRef, Fixed.Dumping, Fixed.PeakMB, Fixed.DryRun);
	std::printf("%7s %8s %8s %7s %7s %7s %8s %7s %10s %8s\n", "files", "cache", "wall", "start", "scan", "copy", "work", "floor", "work/floor", "peak");
	for (size_t i = 0; i < Sizes.size(); i++)
	{
		const FFigures& F = All[i];
		std::printf("%7d %8.1f %8.3f %7.3f %7.3f %7.3f %8.3f %7.3f %10.2f %8.1f\n", Sizes[i], F.Counts.Bytes / (1024.0 * 1024.0), F.Wall, F.Start, F.Read,
			F.CrossRef + F.Dumping, F.Work(Fixed), F.Floor, F.WorkPerFloor, F.PeakMB);
	}
	std::printf("(work/floor: the median of each round's work against its own floor)\n");
	auto Growth = [&](size_t From, size_t To)
	{
		return Exponent(All[From].Work(Fixed), All[To].Work(Fixed), Sizes[From], Sizes[To]);
	};
	for (size_t i = 1; i < Sizes.size(); i++)
		std::printf("restore growth %d -> %d files: work exponent %.2f (floor %.2f)\n", Sizes[i - 1], Sizes[i], Growth(i - 1, i),
			Exponent(All[i - 1].Floor, All[i].Floor, Sizes[i - 1], Sizes[i]));
	if (Sizes.size() > 1)
	{
		const FFigures& Last = All.back();
		std::printf("restore at %d files: work / floor %.2f (goal: at most 2), work exponent %d -> %d files %.2f (goal: at most 1.1)\n", Sizes.back(),
			Last.WorkPerFloor, Sizes.front(), Sizes.back(), Growth(0, Sizes.size() - 1));
	}
}

// The report program against the sort on the same caches: both on fresh
// copies in the same rounds, each less its own run on a one-file cache.
void RunReportBench(const FOptions& Options)
{
	struct FReportSeries
	{
		int Size;
		std::string Master;
		FCacheCounts Counts;
		std::vector<double> Sort, Report, PageMB, Peak;
	};
	std::vector<FReportSeries> All;
	std::vector<int> Sizes = Options.Sizes;
	Sizes.insert(Sizes.begin(), 1);
	for (int Size : Sizes)
	{
		FReportSeries Series{Size, Options.Work + "/report-" + std::to_string(Size), {}, {}, {}, {}, {}};
		std::fprintf(stderr, "bench: writing a report cache of %d files...\n", Size);
		fs::remove_all(Series.Master);
		Series.Counts = CacheFixtures::WriteReportCache(Series.Master, Size);
		All.push_back(Series);
	}
	const std::string RunFolder = Options.Work + "/run";
	for (int Round = -1; Round < Options.Runs; Round++)
	{
		std::fprintf(stderr, "bench: report %s...\n", Round < 0 ? "warm-up round" : ("round " + std::to_string(Round + 1)).c_str());
		for (FReportSeries& Series : All)
		{
			LinkTree(Series.Master, RunFolder + "/Cache");
			const FToolRun Sort = RunTool(Options.Tool, RunFolder);
			LinkTree(Series.Master, RunFolder + "/Cache");
			const FToolRun Report = RunProgram(Options.Report, {"-o", "page.html", "Cache"}, RunFolder, GReportHeadings);
			const double PageMB = fs::exists(RunFolder + "/page.html") ? (double)fs::file_size(RunFolder + "/page.html") / (1024.0 * 1024.0) : 0;
			fs::remove_all(RunFolder);
			if (Sort.Status != 0 || Report.Status != 0)
				Fail("the sort or the report failed on " + Series.Master);
			if (Round < 0)
				continue;
			Series.Sort.push_back(Sort.Wall);
			Series.Report.push_back(Report.Wall);
			Series.PageMB.push_back(PageMB);
			Series.Peak.push_back(Report.PeakMB);
		}
	}
	for (const FReportSeries& Series : All)
		fs::remove_all(Series.Master);
	const double SortFixed = Median(All[0].Sort), ReportFixed = Median(All[0].Report);
	std::printf("\nreport: N cache files, a third of them textures with all their mip levels (P8, DXT1, DXT3, DXT5), on %u processors;"
		" the sort and the report on the same cache (seconds; work is the wall time less the one-file run's: sort %.3f, report %.3f)\n",
		std::max(1u, std::thread::hardware_concurrency()), SortFixed, ReportFixed);
	std::printf("%7s %8s %10s %10s %11s %10s %12s %11s %8s %8s\n", "files", "cache", "sort wall", "report wall", "wall ratio", "sort work", "report work",
		"work ratio", "page", "peak");
	for (size_t i = 1; i < All.size(); i++)
	{
		const double SortWall = Median(All[i].Sort), ReportWall = Median(All[i].Report);
		const double SortWork = SortWall - SortFixed, ReportWork = ReportWall - ReportFixed;
		std::printf("%7d %8.1f %10.3f %10.3f %11.2f %10.3f %12.3f %11.2f %8.1f %8.1f\n", All[i].Size, All[i].Counts.Bytes / (1024.0 * 1024.0), SortWall,
			ReportWall, ReportWall / SortWall, SortWork, ReportWork, SortWork > 0 ? ReportWork / SortWork : NAN, Median(All[i].PageMB), Median(All[i].Peak));
	}
	const FReportSeries& Last = All.back();
	std::printf("report at %d files: report / sort %.2f by wall time (goal: at most 3), %.2f by work\n", Last.Size,
		Median(Last.Report) / Median(Last.Sort), (Median(Last.Report) - ReportFixed) / std::max(1e-9, Median(Last.Sort) - SortFixed));
}

FOptions ParseOptions(int argc, char** argv)
{
	FOptions Options;
	for (int i = 1; i < argc; i++)
	{
		const std::string Arg = argv[i];
		auto Value = [&]() -> std::string
		{
			if (i + 1 >= argc)
				Fail(Arg + " needs a value");
			return argv[++i];
		};
		if (Arg == "--tool")
			Options.Tool = fs::absolute(Value()).string();
		else if (Arg == "--floor")
			Options.Floor = fs::absolute(Value()).string();
		else if (Arg == "--restore")
			Options.Restore = fs::absolute(Value()).string();
		else if (Arg == "--report")
			Options.Report = fs::absolute(Value()).string();
		else if (Arg == "--work")
			Options.Work = fs::absolute(Value()).string();
		else if (Arg == "--runs")
			Options.Runs = WholeNumber(Value(), "--runs", 1);
		else if (Arg == "--shape")
		{
			const std::string Shape = Value();
			if (Shape == "both")
				Options.Shapes = {"clean", "hostile"};
			else if (Shape == "all")
				Options.Shapes = {"clean", "hostile", "restore", "report"};
			else if (Shape == "clean" || Shape == "hostile" || Shape == "restore" || Shape == "report")
				Options.Shapes = {Shape};
			else
				Fail("unknown shape " + Shape);
		}
		else if (!Arg.empty() && Arg.find_first_not_of("0123456789") == std::string::npos)
			Options.Sizes.push_back(WholeNumber(Arg, "a SIZE", 2));
		else
			Fail("unknown argument " + Arg);
	}
	if (Options.Tool.empty() || Options.Floor.empty())
		Fail("--tool and --floor are required");
	if (Options.Restore.empty() && std::find(Options.Shapes.begin(), Options.Shapes.end(), "restore") != Options.Shapes.end())
		Fail("--restore is required for the restore benchmark");
	if (Options.Report.empty() && std::find(Options.Shapes.begin(), Options.Shapes.end(), "report") != Options.Shapes.end())
		Fail("--report is required for the report benchmark");
	if (Options.Sizes.empty())
		Options.Sizes = {5000, 10000, 20000};
	std::sort(Options.Sizes.begin(), Options.Sizes.end());
	return Options;
}

} // namespace

int main(int argc, char** argv)
{
	std::setvbuf(stdout, nullptr, _IOLBF, 0);
	try
	{
		FOptions Options = ParseOptions(argc, argv);
		bool OwnWork = false;
		if (Options.Work.empty())
		{
			char Template[] = "/tmp/vellimor-bench-XXXXXX";
			if (!mkdtemp(Template))
				Fail("cannot make a work folder");
			Options.Work = Template;
			OwnWork = true;
		}
		fs::create_directories(Options.Work);
		std::printf("Vellimor benchmark: %d round(s) over every cache after a warm-up round, medians; work folder %s\n",
			Options.Runs, Options.Work.c_str());

		// Every cache is written first; then each round runs the one-file
		// cache and every other once, so that a change in the machine's load
		// during the benchmark touches every size alike.
		std::vector<FSeries> All;
		auto Add = [&](const std::string& Shape, int Size)
		{
			FSeries Series;
			Series.Shape = Shape;
			Series.Master = Options.Work + "/" + Shape + "-" + std::to_string(Size);
			std::fprintf(stderr, "bench: writing a %s cache of %d files...\n", Shape.c_str(), Size);
			Series.Counts = WriteCache(Shape, Series.Master, Size);
			All.push_back(Series);
		};
		// The report shape runs apart, after the others.
		const bool bReport = std::find(Options.Shapes.begin(), Options.Shapes.end(), "report") != Options.Shapes.end();
		if (bReport)
			Options.Shapes.erase(std::find(Options.Shapes.begin(), Options.Shapes.end(), "report"));
		const bool bRestore = std::find(Options.Shapes.begin(), Options.Shapes.end(), "restore") != Options.Shapes.end();
		const bool bSort = Options.Shapes.size() > (bRestore ? 1u : 0u);
		if (bSort)
			Add("clean", 1);
		if (bRestore)
			Add("restore", 1);
		for (const std::string& Shape : Options.Shapes)
			for (int Size : Options.Sizes)
				Add(Shape, Size);
		for (int Round = -1; Round < Options.Runs; Round++)
		{
			std::fprintf(stderr, "bench: %s...\n", Round < 0 ? "warm-up round" : ("round " + std::to_string(Round + 1)).c_str());
			for (FSeries& Series : All)
				RunOnce(Options, Series, Round >= 0);
		}
		for (const FSeries& Series : All)
			fs::remove_all(Series.Master);

		size_t Next = 0;
		const FFigures Fixed = bSort ? Medians(All[Next++], nullptr) : FFigures();
		const FFigures RestoreFixed = bRestore ? Medians(All[Next++], nullptr) : FFigures();
		if (bSort)
			std::printf("one-file run (subtracted): wall %.3f s (start %.3f, read %.3f, xref %.3f, dump and exit %.3f), peak %.1f MB\n",
				Fixed.Wall, Fixed.Start, Fixed.Read, Fixed.CrossRef, Fixed.Dumping, Fixed.PeakMB);
		std::map<std::string, std::vector<FFigures>> Results;
		for (const std::string& Shape : Options.Shapes)
		{
			const FFigures& ShapeFixed = Shape == "restore" ? RestoreFixed : Fixed;
			for (size_t i = 0; i < Options.Sizes.size(); i++)
				Results[Shape].push_back(Medians(All[Next++], &ShapeFixed));
			if (Shape == "restore")
				PrintRestore(Options.Sizes, Results[Shape], ShapeFixed);
			else
				PrintShape(Shape, Options.Sizes, Results[Shape], ShapeFixed);
		}
		if (Results.count("clean") && Results.count("hostile"))
		{
			std::printf("\n");
			for (size_t i = 0; i < Options.Sizes.size(); i++)
			{
				const double Clean = Results["clean"][i].Work(Fixed), Hostile = Results["hostile"][i].Work(Fixed);
				std::printf("hostile / clean work at %d files: %.2f\n", Options.Sizes[i], Clean > 0 ? Hostile / Clean : NAN);
			}
		}
		if (bReport)
			RunReportBench(Options);
		if (OwnWork)
			fs::remove_all(Options.Work);
	}
	catch (const std::exception& Error)
	{
		std::fprintf(stderr, "vellimor-bench: %s\n", Error.what());
		return 1;
	}
	return 0;
}
