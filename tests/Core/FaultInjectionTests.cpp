// Every step of the file manager's moves and copies, failed in turn by the
// platform switch: whatever step fails, no content is lost, no partial file
// appears under a real name, no temporary copy stays, and the failure is
// reported with the system's error.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include "TestEnvironment.h"
#include "PlatformFaults.h"
#include "TreeDamage.h"

namespace fs = std::filesystem;

namespace
{
	void MakeFile(const std::string& Path, const std::string& Content)
	{
		fs::create_directories(fs::path(Path).parent_path());
		std::ofstream Out(Path, std::ios::binary);
		Out << Content;
	}

	// More than two chunks of a copy, so that a write or read in the middle
	// can fail too.
	std::string Payload()
	{
		std::string Bytes(70000, '\0');
		for (size_t i = 0; i < Bytes.size(); i++)
			Bytes[i] = static_cast<char>(i * 7 + i / 251);
		return Bytes;
	}

	// Errors that no fallback of the code under test uses, so a reported
	// number shows that the system's error came through.
	const uint32_t LOCKED = PLAT_ERROR_SHARING_VIOLATION;
	const uint32_t DEVICE = 1117; // an I/O device error
	const uint32_t TAKEN = PLAT_ERROR_FILE_EXISTS;
}

TEST(PlatFaults, FailsTheNthCallOfAKindAndPutsTheTableBack)
{
	FTempFolder Folder;
	MakeFile(Folder / "file", "bytes");
	const std::u16string Path = Widen(Folder / "file");
	{
		FPlatFaults Faults({ { PCK_OpenRead, 2, LOCKED }, { PCK_Close, 1, DEVICE } });
		FPlatFile First = PlatOpenRead(Path.c_str());
		ASSERT_NE(First, nullptr);
		EXPECT_EQ(PlatOpenRead(Path.c_str()), nullptr);
		EXPECT_EQ(PlatGetLastError(), LOCKED);
		EXPECT_EQ(PlatClose(First), 0);
		EXPECT_EQ(PlatGetLastError(), DEVICE);
		EXPECT_EQ(Faults.Count(PCK_OpenRead), 2);
		EXPECT_EQ(Faults.Count(PCK_Close), 1);
		EXPECT_TRUE(Faults.Fired({ PCK_OpenRead, 2, LOCKED }));
		EXPECT_FALSE(Faults.Fired({ PCK_OpenRead, 3, LOCKED }));
		EXPECT_EQ(Faults.Sequence(), (std::vector<EPlatCallKind>{ PCK_OpenRead, PCK_OpenRead, PCK_Close }));
		EXPECT_EQ(CountsBefore(Faults.Sequence(), { PCK_Close, 1, 0 })[PCK_OpenRead], 2);
		EXPECT_EQ(CountsBefore(Faults.Sequence(), { PCK_OpenRead, 2, 0 })[PCK_OpenRead], 1);
	}
	EXPECT_EQ(std::memcmp(&GPlatFileCalls, &PlatRealFileCalls(), sizeof(FPlatFileCalls)), 0);
	// The failed close closed the file: it can go at once, on Windows too.
	EXPECT_TRUE(PlatDeleteFile(Path.c_str()));
}

// Every call of the table can be made to fail: it returns its failure,
// sets both errors, is counted, and leaves nothing done.
TEST(PlatFaults, EveryKindFailsWithItsErrorAndIsCounted)
{
	FTempFolder Folder;
	MakeFile(Folder / "file", "bytes");
	MakeFile(Folder / "dir/inside", "x");
	const std::u16string File = Widen(Folder / "file"), Other = Widen(Folder / "other"), Sub = Widen(Folder / "sub");
	const std::u16string All = Widen(Folder / "*"), Dir = Widen(Folder / "dir");
	FPlatFile In = PlatOpenRead(File.c_str());
	FPlatFile Out = PlatOpenWrite(Other.c_str(), PLAT_CREATE_NEW, 0);
	ASSERT_TRUE(In && Out);
	FPlatFindData Data;
	FPlatFind Find = PlatFindFirst(All.c_str(), &Data);
	ASSERT_NE(Find, nullptr);
	FPlatFileInfo Info;
	BYTE Buffer[8];
	char16_t Text[4096];
	INT Done = 1;
	const std::u16string Top = Widen(Folder.Path());
	FPlatFolder Held = PlatOpenFolder(nullptr, Top.c_str(), 1);
	ASSERT_NE(Held, nullptr);
	const std::map<EPlatCallKind, std::function<bool()>> Fails = {
		{ PCK_OpenRead, [&] { return PlatOpenRead(File.c_str()) == nullptr; } },
		{ PCK_OpenWrite, [&] { return PlatOpenWrite(Sub.c_str(), PLAT_CREATE_NEW, 0) == nullptr; } },
		{ PCK_OpenExisting, [&] { return PlatOpenExisting(File.c_str()) == nullptr; } },
		{ PCK_SetEndOfFile, [&] { return !PlatSetEndOfFile(Out); } },
		{ PCK_Read, [&] { Done = 1; return !PlatRead(In, Buffer, sizeof(Buffer), &Done) && Done == 0; } },
		{ PCK_Write, [&] { Done = 1; return !PlatWrite(Out, Buffer, 1, &Done) && Done == 0; } },
		{ PCK_Seek, [&] { return !PlatSeek(In, 1); } },
		{ PCK_SeekEnd, [&] { return PlatSeekEnd(In) == -1; } },
		{ PCK_FileSize, [&] { return PlatFileSize(In) == -1; } },
		{ PCK_FlushFile, [&] { return !PlatFlushFile(Out); } },
		{ PCK_WriteBack, [&] { return !PlatWriteBack(Out, 0, 1); } },
		{ PCK_CopyFileTime, [&] { return !PlatCopyFileTime(In, Out); } },
		{ PCK_Close, [&] { return !PlatClose(PlatOpenRead(File.c_str())); } },
		{ PCK_GetFileInfo, [&] { return !PlatGetFileInfo(In, &Info); } },
		{ PCK_GetPathInfo, [&] { return !PlatGetPathInfo(File.c_str(), 0, &Info); } },
		{ PCK_GetAttributes, [&] { return PlatGetAttributes(File.c_str()) == PLAT_ATTR_INVALID; } },
		{ PCK_SetAttributesNormal, [&] { return !PlatSetAttributesNormal(File.c_str()); } },
		{ PCK_DeleteFile, [&] { return !PlatDeleteFile(File.c_str()); } },
		{ PCK_MoveFile, [&] { return !PlatMoveFile(File.c_str(), Sub.c_str()); } },
		{ PCK_ReplaceFile, [&] { return !PlatReplaceFile(File.c_str(), Other.c_str()); } },
		{ PCK_CopyFile, [&] { return !PlatCopyFile(File.c_str(), Sub.c_str(), 1); } },
		{ PCK_CreateDirectory, [&] { return !PlatCreateDirectory(Sub.c_str()); } },
		{ PCK_RemoveDirectory, [&] { return !PlatRemoveDirectory(Dir.c_str()) && PlatGetLastError() != PLAT_ERROR_DIR_NOT_EMPTY; } },
		{ PCK_SetCurrentDirectory, [&] { return !PlatSetCurrentDirectory(Dir.c_str()); } },
		{ PCK_GetCurrentDirectory, [&] { return PlatGetCurrentDirectory(Text, 4096) == 0; } },
		{ PCK_FindFirst, [&] { return PlatFindFirst(All.c_str(), &Data) == nullptr; } },
		{ PCK_FindNext, [&] { return !PlatFindNext(Find, &Data); } },
		{ PCK_FindClose, [&] { return !PlatFindClose(PlatFindFirst(All.c_str(), &Data)); } },
		{ PCK_ConsoleWrite, [&] { return !PlatConsoleWrite(u""); } },
		{ PCK_ErrorConsoleWrite, [&] { return !PlatErrorConsoleWrite(u""); } },
		{ PCK_ConsoleFlush, [&] { return !PlatConsoleFlush(); } },
		{ PCK_SetConsoleTitle, [&] { return !PlatSetConsoleTitle(u"Title"); } },
		{ PCK_RestoreConsoleTitle, [&] { return !PlatRestoreConsoleTitle(); } },
		{ PCK_OpenFolder, [&] { return PlatOpenFolder(Held, u"dir", 0) == nullptr; } },
		{ PCK_CloseFolder, [&] { return !PlatCloseFolder(PlatOpenFolder(Held, u"dir", 0)); } },
		{ PCK_GetInfoAt, [&] { return !PlatGetInfoAt(Held, u"file", 0, &Info); } },
		{ PCK_CreateFolderAt, [&] { return !PlatCreateFolderAt(Held, u"sub"); } },
		{ PCK_OpenReadAt, [&] { return PlatOpenReadAt(Held, u"file") == nullptr; } },
		{ PCK_CreateFileAt, [&] { return PlatCreateFileAt(Held, u"sub") == nullptr; } },
		{ PCK_MoveFileAt, [&] { return !PlatMoveFileAt(Held, u"file", Held, u"sub"); } },
		{ PCK_ReplaceFileAt, [&] { return !PlatReplaceFileAt(Held, u"file", Held, u"other"); } },
		{ PCK_DeleteFileAt, [&] { return !PlatDeleteFileAt(Held, u"file"); } },
		{ PCK_FindFirstAt, [&] { return PlatFindFirstAt(Held, u"*", &Data) == nullptr; } },
	};
	EXPECT_EQ(Fails.size(), size_t(PCK_Count)) << "a call of the table is not tried";
	const FTreeContents Before = ReadTreeContents(Folder.Path());
	for (const auto& Case : Fails)
	{
		SCOPED_TRACE(PlatCallKindName(Case.first));
		FPlatFaults Faults({ { Case.first, 1, PLAT_ERROR_DISK_FULL } });
		EXPECT_TRUE(Case.second());
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_DISK_FULL);
		EXPECT_EQ(PlatGetLastErrorPair().System, PlatSystemErrorFor(PLAT_ERROR_DISK_FULL));
		EXPECT_EQ(Faults.Count(Case.first), 1);
	}
	EXPECT_EQ(ReadTreeContents(Folder.Path()), Before) << "nothing was made, moved or deleted";
	// Only the failing call: the next one does its work.
	{
		FPlatFaults Faults({ { PCK_Read, 1, DEVICE } });
		EXPECT_FALSE(PlatRead(In, Buffer, sizeof(Buffer), &Done));
		EXPECT_TRUE(PlatRead(In, Buffer, sizeof(Buffer), &Done));
		EXPECT_EQ(Done, 5);
	}
	PlatFindClose(Find);
	PlatClose(In);
	PlatClose(Out);
	PlatCloseFolder(Held);
}

// A fault may give the system's error itself, such as a file system that
// is read-only where the Win32 number only says "access denied". On
// Windows the system's error is the Win32 number.
TEST(PlatFaults, AFaultCarriesTheSystemsOwnError)
{
	FTempFolder Folder;
	const std::u16string Sub = Widen(Folder / "sub");
	const int32_t ReadOnly = PlatSystemErrorFor(PLAT_ERROR_WRITE_PROTECT);
	FPlatFaults Faults({ { PCK_CreateDirectory, 1, PLAT_ERROR_ACCESS_DENIED, ReadOnly } });
	EXPECT_FALSE(PlatCreateDirectory(Sub.c_str()));
	const FPlatError Error = PlatGetLastErrorPair();
	EXPECT_EQ(Error.Code, PLAT_ERROR_ACCESS_DENIED);
	const bool Windows = PlatSystemErrorFor(PLAT_ERROR_ACCESS_DENIED) == int32_t(PLAT_ERROR_ACCESS_DENIED);
	EXPECT_EQ(Error.System, Windows ? int32_t(PLAT_ERROR_ACCESS_DENIED) : ReadOnly);
	ASSERT_EQ(Faults.Steps().size(), 1u);
	EXPECT_EQ(Faults.Steps()[0].Subject, Narrow(Sub.c_str()));
}

// ---------------------------------------------------------------------------
// The file manager's moves and its copy without replacing.

namespace
{
	enum EFileOp
	{
		OP_MoveSameVolume,
		OP_MoveAcrossVolumes,   // the rename reports another volume: copy, then delete
		OP_MoveOntoSameBytes,   // the destination holds the same bytes: replaced
		OP_MoveOntoSameBytesAcrossVolumes, // ... on another volume: the source goes
		OP_CopyNew,
	};

	const char* OpName(EFileOp Op)
	{
		switch (Op)
		{
		case OP_MoveSameVolume: return "move";
		case OP_MoveAcrossVolumes: return "move across volumes";
		case OP_MoveOntoSameBytes: return "move onto the same bytes";
		case OP_MoveOntoSameBytesAcrossVolumes: return "move onto the same bytes across volumes";
		case OP_CopyNew: return "copy without replacing";
		}
		return "?";
	}

	// Faults that every run of the operation has, to take its path: two
	// volumes are simulated by the rename that says so.
	std::vector<FPlatFault> SetupOf(EFileOp Op)
	{
		const FPlatFault OtherVolume = { PCK_MoveFile, 1, PLAT_ERROR_NOT_SAME_DEVICE };
		switch (Op)
		{
		case OP_MoveAcrossVolumes: return { OtherVolume };
		case OP_MoveOntoSameBytesAcrossVolumes: return { OtherVolume, { PCK_ReplaceFile, 1, PLAT_ERROR_NOT_SAME_DEVICE } };
		default: return {};
		}
	}

	// What an operation came to.
	struct FFileOutcome
	{
		bool Done = false;
		uint32_t Reported = 0; // the error of the failure (Move: of its warning)
		ECopyResult Copy = CR_Ok;
		std::string Log;
	};

	// A source, a bystander beside the destination, and for the moves onto
	// an existing file the destination with the same bytes.
	class FFileOpFixture
	{
	public:
		FTempFolder Folder;
		const std::string Src = Folder / "a/src.bin";
		const std::string Dest = Folder / "b/dest.bin";

		explicit FFileOpFixture(EFileOp InOp)
			: Op(InOp)
		{
			MakeFile(Src, Payload());
			MakeFile(Folder / "b/other.bin", "another file");
			if (Op == OP_MoveOntoSameBytes || Op == OP_MoveOntoSameBytesAcrossVolumes)
				MakeFile(Dest, Payload());
			// The copy is of the file as it was read, before any fault.
			EXPECT_TRUE(GFileManager->GetFileInfo(Widen(Src).c_str(), Read));
		}

		FFileOutcome Run()
		{
			FRecordingDevice Log;
			GLog->AddDevice(&Log);
			FFileOutcome Outcome;
			if (Op == OP_CopyNew)
			{
				const FCopyResult Copy = GFileManager->CopyNew(Widen(Dest).c_str(), Widen(Src).c_str(), &Read);
				Outcome.Done = Copy.Ok();
				Outcome.Reported = Copy.Error;
				Outcome.Copy = Copy.Result;
			}
			else
			{
				Outcome.Done = GFileManager->Move(Widen(Dest).c_str(), Widen(Src).c_str(), 1, 0, 0) != 0;
				const size_t Open = Log.Lines.rfind('(');
				if (Open != std::string::npos)
					Outcome.Reported = static_cast<uint32_t>(std::stoul(Log.Lines.substr(Open + 1)));
			}
			GLog->RemoveDevice(&Log);
			Outcome.Log = Log.Lines;
			return Outcome;
		}

		std::string MoveWarning(uint32_t Code) const
		{
			return "Warning: Error moving file '" + Src + "' to '" + Dest + "' " + ErrorNumberText(Code) + "\n";
		}

	private:
		EFileOp Op;
		FFileInfo Read;
	};

	struct FCountedRun
	{
		FTreeContents After;
	};

	// The operation without a fault of its own: the tree it leaves.
	FCountedRun CountRun(EFileOp Op)
	{
		FFileOpFixture Fixture(Op);
		FCountedRun Counted;
		{
			FPlatFaults Faults(SetupOf(Op));
			const FFileOutcome Outcome = Fixture.Run();
			EXPECT_TRUE(Outcome.Done) << OpName(Op) << ": " << Outcome.Log;
		}
		Counted.After = ReadTreeContents(Fixture.Folder.Path());
		return Counted;
	}

	// Whether a failure of Op may be reported as a taken name rather than
	// the error itself: the destination gives way only to the same bytes,
	// and when they cannot be compared the name counts as taken.
	bool ComparesBytes(EFileOp Op)
	{
		return Op == OP_MoveOntoSameBytes || Op == OP_MoveOntoSameBytesAcrossVolumes;
	}

	// One run of Op with Fault (and the operation's own setup): the tree is
	// either as the clean run left it or as it was, done exactly when it is
	// as the clean run left it, and a failure reported with its error.
	// Returns whether the run reached the call Fault aims at.
	bool RunFailingStep(EFileOp Op, const FPlatFault& Fault, const FCountedRun& Clean)
	{
		FFileOpFixture Fixture(Op);
		const FTreeContents Before = ReadTreeContents(Fixture.Folder.Path());
		std::vector<FPlatFault> Faults = SetupOf(Op);
		for (const FPlatFault& Setup : Faults)
			if (Setup.Kind == Fault.Kind && Setup.Nth == Fault.Nth)
				return true; // that call fails already
		Faults.push_back(Fault);
		FFileOutcome Outcome;
		std::string Subject;
		{
			FPlatFaults Switch(Faults);
			Outcome = Fixture.Run();
			const FPlatStep* Step = Switch.StepOf(Fault);
			if (!Step)
				return false;
			Subject = Step->Subject;
		}
		SCOPED_TRACE(std::string(OpName(Op)) + ", " + DescribeFault(Fault) + " on " + Subject);
		const FTreeContents After = ReadTreeContents(Fixture.Folder.Path());
		EXPECT_EQ(TreeDamage(Before, After), std::vector<std::string>{});
		EXPECT_TRUE(After == Before || After == Clean.After);
		EXPECT_EQ(Outcome.Done, After == Clean.After) << Outcome.Log;
		if (Outcome.Done)
		{
			EXPECT_EQ(Outcome.Log, "");
			EXPECT_EQ(Outcome.Copy, CR_Ok);
			return true;
		}
		const bool Taken = ComparesBytes(Op) && Outcome.Reported == PLAT_ERROR_ALREADY_EXISTS;
		EXPECT_TRUE(Outcome.Reported == Fault.Error || Taken) << Outcome.Reported << "\n" << Outcome.Log;
		if (Op == OP_CopyNew)
		{
			EXPECT_NE(Outcome.Copy, CR_Ok);
			EXPECT_EQ(Outcome.Log, "");
		}
		else
		{
			EXPECT_EQ(Outcome.Log, Fixture.MoveWarning(Outcome.Reported));
		}
		return true;
	}
}

// Every call of every move and copy fails in turn, for each kind the
// first, the second, ... until the operation makes no more.
TEST(FileManagerFaults, EveryStepOfEveryMoveAndCopyFailsSafely)
{
	for (const EFileOp Op : { OP_MoveSameVolume, OP_MoveAcrossVolumes, OP_MoveOntoSameBytes, OP_MoveOntoSameBytesAcrossVolumes, OP_CopyNew })
	{
		const FCountedRun Clean = CountRun(Op);
		FailEachCall([&](const FPlatFault& Fault) { return RunFailingStep(Op, Fault, Clean); }, PlainFaultError);
	}
}

// Another run holds the temporary name of a copy: the next one is taken.
TEST(FileManagerFaults, ATakenTemporaryNameIsPassedOver)
{
	FFileOpFixture Fixture(OP_CopyNew);
	FFileOutcome Outcome;
	{
		FPlatFaults Switch({ { PCK_OpenWrite, 1, TAKEN } });
		Outcome = Fixture.Run();
		EXPECT_EQ(Switch.Count(PCK_OpenWrite), 2);
	}
	EXPECT_TRUE(Outcome.Done);
	EXPECT_EQ(Outcome.Copy, CR_Ok);
}

// When the temporary copy cannot be removed either, it stays under its
// temporary name only: nothing partial has a real name.
TEST(FileManagerFaults, ACopyThatCannotBeRemovedStaysUnderItsTemporaryName)
{
	FFileOpFixture Fixture(OP_CopyNew);
	const FTreeContents Before = ReadTreeContents(Fixture.Folder.Path());
	FFileOutcome Outcome;
	{
		FPlatFaults Switch({ { PCK_Write, 2, DEVICE }, { PCK_DeleteFile, 1, LOCKED } });
		Outcome = Fixture.Run();
		EXPECT_EQ(Switch.Count(PCK_DeleteFile), 1);
	}
	EXPECT_EQ(Outcome.Copy, CR_DestFailed);
	EXPECT_EQ(Outcome.Reported, DEVICE);
	const std::vector<std::string> Damage = TreeDamage(Before, ReadTreeContents(Fixture.Folder.Path()));
	ASSERT_EQ(Damage.size(), 1u);
	EXPECT_EQ(Damage[0].compare(0, 23, "temporary file left: b/"), 0) << Damage[0];
}

// ---------------------------------------------------------------------------
// The log file.

namespace
{
	// Closes the log file and forgets that it was ever opened.
	void ForgetLogFile()
	{
		delete GLogFile.Writer;
		GLogFile.Writer = nullptr;
		GLogFile.WasOpened = 0;
		GLogFile.OpenFailed = 0;
		GLogFile.OpenError = 0;
		GLogFile.OpenRefusal = nullptr;
		GLogFile.CloseError = 0;
		GLogFile.CopyToDebugger = 0;
	}

	std::string LogLine(int Index)
	{
		char Text[80];
		std::snprintf(Text, sizeof(Text), "line %03d of the run, long enough to fill the buffer", Index);
		return Text;
	}

	// Where a failure of the log file shows: the message that stops the run,
	// or the device's error numbers, for the program to report.
	struct FLogOutcome
	{
		std::string Thrown; // "" when nothing stopped the run
		DWORD OpenError = 0;
		DWORD CloseError = 0;
		std::string File;   // the log file's bytes; "<none>" when there is none
		std::string Refusal; // why an earlier log file was left as it is
	};

	// A run as the programs log: lines enough to fill the writer's buffer
	// twice, a flush, the last lines and the shut-down. A failure that is
	// thrown stops the run, which then shuts down as the programs do.
	FLogOutcome RunLog(const FTempFolder& Folder)
	{
		const fs::path Saved = fs::current_path();
		fs::current_path(Folder.Path());
		ForgetLogFile();
		FLogOutcome Outcome;
		Outcome.Thrown = ThrownMessage([] {
			GLogFile.Log(TEXT("first"));
			for (INT i = 0; i < 120; i++)
				GLogFile.Log(Widen(LogLine(i)).c_str());
			GLogFile.Flush();
			GLogFile.Log(TEXT("last"));
		});
		GLogFile.TearDown();
		Outcome.OpenError = GLogFile.OpenError;
		Outcome.CloseError = GLogFile.CloseError;
		Outcome.Refusal = GLogFile.OpenRefusal ? Narrow(GLogFile.OpenRefusal) : "";
		ForgetLogFile();
		fs::current_path(Saved);
		std::ifstream In(Folder / "Vellimor.log", std::ios::binary);
		Outcome.File = In ? std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()) : "<none>";
		return Outcome;
	}

	// Whether the first Count lines of the run are in the log file, whole
	// and in order.
	bool HoldsLines(const std::string& File, int Count)
	{
		const std::string E = GNativeLineEnd;
		size_t At = File.find(E + "Log: first" + E);
		for (int i = 0; i < Count && At != std::string::npos; i++)
			At = File.find(E + "Log: " + LogLine(i) + E, At);
		return At != std::string::npos;
	}

	// How many of the run's numbered lines File holds whole and in order
	// after the first line: -1 when not even that.
	int WholeLines(const std::string& File)
	{
		const std::string E = GNativeLineEnd;
		size_t At = File.find(E + "Log: first" + E);
		if (At == std::string::npos)
			return -1;
		int Count = 0;
		while (Count < 120 && (At = File.find(E + "Log: " + LogLine(Count) + E, At)) != std::string::npos)
			Count++;
		return Count;
	}
}

// Every call of the log file fails in turn (for each kind the first, the
// second, ... until the run makes no more), with no log file before the run
// or with an earlier log (Earlier) in its place: the failure is reported
// with its error, once, and what was written before it stays in the file;
// a log file that could not be opened leaves the earlier one as it was.
static void FailEveryStepOfTheLogFile(const std::string& Earlier)
{
	const auto Prepare = [&](const FTempFolder& Folder) {
		if (!Earlier.empty())
			MakeFile(Folder / "Vellimor.log", Earlier);
	};
	{
		FTempFolder Folder;
		Prepare(Folder);
		const FLogOutcome Clean = RunLog(Folder);
		EXPECT_EQ(Clean.Thrown + std::to_string(Clean.OpenError) + std::to_string(Clean.CloseError), "00");
		EXPECT_TRUE(HoldsLines(Clean.File, 120));
	}
	FailEachCall([&](const FPlatFault& Fault) {
		FTempFolder Folder;
		Prepare(Folder);
		FLogOutcome Outcome;
		std::string Subject;
		{
			FPlatFaults Switch({ Fault });
			Outcome = RunLog(Folder);
			const FPlatStep* Step = Switch.StepOf(Fault);
			if (!Step)
				return false;
			Subject = Step->Subject;
		}
		SCOPED_TRACE(DescribeFault(Fault) + " on " + Subject);
		const std::string Number = "(" + std::to_string(Fault.Error) + ")";
		const bool Thrown = Outcome.Thrown == "Write to file failed: " + Narrow(appSystemErrorText(Fault.Error)) + " " + Number;
		const bool Opened = Outcome.OpenError == 0;
		const bool Closed = Outcome.CloseError == 0;
		// Said in one way, with the error: the message that stops the run,
		// or the device's error for the program to report. A failure that
		// changes nothing (a look that finds no earlier file) is no error.
		const int Reports = (Thrown ? 1 : 0) + (Outcome.OpenError == Fault.Error ? 1 : 0) + (Outcome.CloseError == Fault.Error ? 1 : 0);
		EXPECT_TRUE(Outcome.Thrown.empty() || Thrown) << Outcome.Thrown;
		EXPECT_TRUE(Opened || Outcome.OpenError == Fault.Error) << Outcome.OpenError;
		EXPECT_TRUE(Closed || Outcome.CloseError == Fault.Error) << Outcome.CloseError;
		if (Reports == 0)
		{
			EXPECT_TRUE(HoldsLines(Outcome.File, 120)) << Outcome.File;
		}
		else
		{
			EXPECT_EQ(Reports, 1);
		}
		// What was written before the failure stays, whole and in order.
		if (Outcome.OpenError)
		{
			EXPECT_EQ(Outcome.File, Earlier.empty() ? "<none>" : Earlier);
		}
		else
		{
			EXPECT_GE(WholeLines(Outcome.File), Thrown ? 0 : 120) << Outcome.File;
		}
		return true;
	}, PlainFaultError);
}

TEST(LogFileFaults, EveryStepOfTheLogFileFailsVisibly)
{
	FailEveryStepOfTheLogFile("");
}

TEST(LogFileFaults, EveryStepOfReplacingAnEarlierLogFailsVisibly)
{
	FailEveryStepOfTheLogFile("Log: Log file open, 12/21/26 10:00:00" + std::string(GNativeLineEnd) + "Log: an earlier run" + GNativeLineEnd);
}

namespace
{
	enum ESwapAt { SWAP_BEFORE_OPEN, SWAP_BEFORE_EMPTYING };

	// Puts a second name of a kept file in the log file's place (the log file
	// itself moved aside), as another process could do at any moment.
	struct FLogSwap
	{
		ESwapAt At;
		bool Hard;
		fs::path Folder;
		bool Tried = false;
		bool Swapped = false;

		void Now()
		{
			if (Tried)
				return;
			Tried = true;
			std::error_code Moved, Linked;
			fs::rename(Folder / "Vellimor.log", Folder / "aside.log", Moved);
			if (Moved)
				return;
			if (Hard)
				fs::create_hard_link(Folder / "kept.log", Folder / "Vellimor.log", Linked);
			else
				fs::create_symlink("kept.log", Folder / "Vellimor.log", Linked);
			Swapped = !Linked;
		}
	};
	FLogSwap* GLogSwap = nullptr;

	FPlatFile SwappingOpenExisting(const char16_t* Path)
	{
		if (GLogSwap->At == SWAP_BEFORE_OPEN)
			GLogSwap->Now();
		return PlatRealFileCalls().OpenExisting(Path);
	}

	int SwappingSetEndOfFile(FPlatFile File)
	{
		if (GLogSwap->At == SWAP_BEFORE_EMPTYING)
			GLogSwap->Now();
		return PlatRealFileCalls().SetEndOfFile(File);
	}
}

// The earlier log file is looked at, opened and emptied as one file: a
// second name of a kept file put in its place after the look is refused,
// one put there after the open is never reached; the kept file keeps its
// content either way.
TEST(LogFileFaults, ALogFileSwappedDuringItsOpeningNeverEmptiesAnotherFile)
{
	const std::string E = GNativeLineEnd;
	const std::string Earlier = "Log: Log file open, 12/21/26 10:00:00" + E + "Log: an earlier run" + E;
	// A log the user keeps under another name: it reads as a log, and only
	// its second name tells it from the earlier log file.
	const std::string Kept = "Log: Log file open, 01/02/26 03:04:05" + E + "Log: the run I keep" + E;
	struct FCase
	{
		const char* Name;
		ESwapAt At;
		bool Hard;
	};
	const FCase Cases[] = {
		{ "hard link before the open", SWAP_BEFORE_OPEN, true },
		{ "symbolic link before the open", SWAP_BEFORE_OPEN, false },
		{ "hard link before the emptying", SWAP_BEFORE_EMPTYING, true },
		{ "symbolic link before the emptying", SWAP_BEFORE_EMPTYING, false },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FTempFolder Folder;
		MakeFile(Folder / "Vellimor.log", Earlier);
		MakeFile(Folder / "kept.log", Kept);
		FLogSwap Swap{ Case.At, Case.Hard, Folder.Path() };
		const FPlatFileCalls Saved = GPlatFileCalls;
		GPlatFileCalls.OpenExisting = SwappingOpenExisting;
		GPlatFileCalls.SetEndOfFile = SwappingSetEndOfFile;
		GLogSwap = &Swap;
		const FLogOutcome Outcome = RunLog(Folder);
		GPlatFileCalls = Saved;
		GLogSwap = nullptr;
		EXPECT_TRUE(Swap.Tried);
		std::ifstream In(Folder / "kept.log", std::ios::binary);
		EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()), Kept);
		if (!Swap.Swapped)
		{
			// Windows keeps an open file from being moved, and may not
			// allow a symbolic link.
#ifndef _WIN32
			ADD_FAILURE() << "the log file could not be swapped";
#endif
			continue;
		}
		if (Case.At == SWAP_BEFORE_OPEN)
		{
			EXPECT_NE(Outcome.OpenError, 0u);
			EXPECT_EQ(Outcome.Refusal, Case.Hard ? "changed while it was looked at, and is left as it is" : "");
			std::ifstream Aside(Folder / "aside.log", std::ios::binary);
			EXPECT_EQ(std::string(std::istreambuf_iterator<char>(Aside), std::istreambuf_iterator<char>()), Earlier);
		}
		else
		{
			// The run goes on in the earlier log file it checked, now under
			// the other name.
			EXPECT_EQ(Outcome.OpenError, 0u);
			std::ifstream Aside(Folder / "aside.log", std::ios::binary);
			EXPECT_TRUE(HoldsLines(std::string(std::istreambuf_iterator<char>(Aside), std::istreambuf_iterator<char>()), 120));
		}
	}
}
