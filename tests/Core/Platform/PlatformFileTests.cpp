// Files, attributes, moves, copies and folders with the Windows rules the
// framework relies on, on real temporary folders.
#include "PlatformTestFolder.h"

#include <chrono>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <string>

namespace
{
	// The _WIN32 macro is the same under Wine and on Windows, so the environment has to tell them
	// apart. Only the variable's presence counts, not its value.
	bool RunsUnderWine()
	{
		return std::getenv("VELLIMOR_WINE") != nullptr;
	}

	class PlatformFiles : public FPlatformTempFolder
	{
	protected:
		// Writes Text through the platform layer; the handle is closed.
		bool WriteThrough(const std::string& Name, EPlatCreate Mode, const std::string& Text)
		{
			FPlatFile File = PlatOpenWrite(WPath(Name).c_str(), Mode, 0);
			// Returning before any other platform call leaves the open's error in place for the
			// caller to read with PlatGetLastError. A failed write or close is reported as a test
			// failure instead and still returns true.
			if (!File)
				return false;
			// Starting at -1 shows that PlatWrite itself stored the count, even for an empty text.
			int32_t Done = -1;
			EXPECT_TRUE(PlatWrite(File, Text.data(), static_cast<int32_t>(Text.size()), &Done));
			EXPECT_EQ(Done, static_cast<int32_t>(Text.size()));
			EXPECT_TRUE(PlatClose(File));
			return true;
		}
	};

	TEST_F(PlatformFiles, ReadsThroughBackslashPaths)
	{
		WriteText("sub/data.bin", "0123456789");
		FPlatFile File = PlatOpenRead(WPath("sub\\data.bin").c_str());
		ASSERT_NE(File, nullptr);
		EXPECT_EQ(PlatFileSize(File), 10);
		ASSERT_TRUE(PlatSeek(File, 4));
		char Buffer[16] = {};
		int32_t Done = 0;
		ASSERT_TRUE(PlatRead(File, Buffer, 16, &Done));
		EXPECT_EQ(Done, 6); // a short read at the end is no failure
		// Six of the ten bytes remain after the seek to 4. The zeroed buffer supplies the
		// terminator that this comparison needs.
		EXPECT_STREQ(Buffer, "456789");
		// Reading at the end succeeds too, so a read loop must stop on a count of 0 and not wait
		// for a failure.
		ASSERT_TRUE(PlatRead(File, Buffer, 4, &Done));
		EXPECT_EQ(Done, 0);
		EXPECT_EQ(PlatSeekEnd(File), 10);
		EXPECT_TRUE(PlatClose(File));
	}

	// A missing file and a missing folder on the way to it have different codes, and a folder
	// opened as a file counts as access denied.
	TEST_F(PlatformFiles, OpenReadFailures)
	{
		std::filesystem::create_directory(Native("folder"));
		const struct
		{
			const char* Name;
			uint32_t Error;
		} Cases[] = {
			{ "missing.bin", PLAT_ERROR_FILE_NOT_FOUND },
			{ "nofolder\\missing.bin", PLAT_ERROR_PATH_NOT_FOUND },
			{ "folder", PLAT_ERROR_ACCESS_DENIED },
		};
		for (const auto& Case : Cases)
		{
			// Cleared first, so that a code left by the previous row cannot pass for this one.
			PlatSetLastError(0);
			EXPECT_EQ(PlatOpenRead(WPath(Case.Name).c_str()), nullptr) << Case.Name;
			EXPECT_EQ(PlatGetLastError(), Case.Error) << Case.Name;
		}
		EXPECT_EQ(PlatOpenRead(u""), nullptr);
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_PATH_NOT_FOUND);
	}

	TEST_F(PlatformFiles, NullHandleIsInvalid)
	{
		// The 5 must turn into 0: a failed read resets the count, so a caller never takes an old
		// value for bytes read.
		int32_t Done = 5;
		char Byte;
		EXPECT_FALSE(PlatRead(nullptr, &Byte, 1, &Done));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_INVALID_HANDLE);
		EXPECT_EQ(Done, 0);
		EXPECT_EQ(PlatFileSize(nullptr), -1);
		EXPECT_FALSE(PlatClose(nullptr));
	}

	TEST_F(PlatformFiles, CreateModes)
	{
		ASSERT_TRUE(WriteThrough("f.txt", PLAT_CREATE_ALWAYS, "first version"));
		ASSERT_TRUE(WriteThrough("f.txt", PLAT_CREATE_ALWAYS, "second"));
		// Writing over the old 13 characters without truncating would leave "secondversion".
		EXPECT_EQ(ReadText("f.txt"), "second"); // replaced, not overwritten in place

		EXPECT_FALSE(WriteThrough("f.txt", PLAT_CREATE_NEW, "third"));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_FILE_EXISTS);
		EXPECT_EQ(ReadText("f.txt"), "second");
		ASSERT_TRUE(WriteThrough("g.txt", PLAT_CREATE_NEW, "new"));
		EXPECT_EQ(ReadText("g.txt"), "new");

		// Open-always keeps the content; the caller seeks to the end to append.
		FPlatFile File = PlatOpenWrite(WPath("f.txt").c_str(), PLAT_OPEN_ALWAYS, 1);
		ASSERT_NE(File, nullptr);
		// The position returned is 6, the length of "second", which shows that opening did not
		// truncate the file.
		EXPECT_EQ(PlatSeekEnd(File), 6);
		int32_t Done = 0;
		EXPECT_TRUE(PlatWrite(File, "+", 1, &Done));
		EXPECT_TRUE(PlatClose(File));
		EXPECT_EQ(ReadText("f.txt"), "second+");
		// Open-always also creates a file that is not there.
		ASSERT_TRUE(WriteThrough("h.txt", PLAT_OPEN_ALWAYS, "made"));
		EXPECT_EQ(ReadText("h.txt"), "made");

		EXPECT_FALSE(WriteThrough("nofolder\\x.txt", PLAT_CREATE_ALWAYS, "x"));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_PATH_NOT_FOUND);
	}

	// Read-only is the missing owner write bit; it must hold for root too.
	TEST_F(PlatformFiles, ReadOnlyFilesAreProtected)
	{
		WriteText("ro.txt", "keep");
		MakeReadOnly("ro.txt");
		const std::u16string Ro = WPath("ro.txt");

		EXPECT_EQ(PlatGetAttributes(Ro.c_str()), static_cast<uint32_t>(PLAT_ATTR_READONLY));
		if (RunsUnderWine())
		{
			// Wine leaves the check to the Unix permissions, which let root
			// write anyway. Probe without truncating the file.
			FPlatFile Probe = PlatOpenWrite(Ro.c_str(), PLAT_OPEN_ALWAYS, 0);
			if (Probe)
			{
				// The handle is closed first because GTEST_SKIP returns from the test at once.
				PlatClose(Probe);
				GTEST_SKIP() << "Wine run by root writes read-only files";
			}
		}
		// PLAT_CREATE_NEW is left out, since it refuses any existing file with another error.
		// Create-always would truncate, so the later check for "keep" also proves that the refusal
		// came before any change.
		for (const EPlatCreate Mode : { PLAT_OPEN_ALWAYS, PLAT_CREATE_ALWAYS })
		{
			PlatSetLastError(0);
			EXPECT_EQ(PlatOpenWrite(Ro.c_str(), Mode, 0), nullptr) << Mode;
			EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_ACCESS_DENIED) << Mode;
		}
		// On POSIX, unlinking a file depends on the permissions of its folder, not on its own
		// write bit, so this refusal takes a check of the file itself.
		EXPECT_FALSE(PlatDeleteFile(Ro.c_str()));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_ACCESS_DENIED);
		EXPECT_EQ(ReadText("ro.txt"), "keep");

		WriteText("src.txt", "other");
		// The last argument 0 permits replacing, so the refusal can only come from the read-only
		// state and not from the destination's existence.
		EXPECT_FALSE(PlatCopyFile(WPath("src.txt").c_str(), Ro.c_str(), 0));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_ACCESS_DENIED);
		EXPECT_EQ(ReadText("ro.txt"), "keep");

		// Reading is still allowed.
		FPlatFile File = PlatOpenRead(Ro.c_str());
		EXPECT_NE(File, nullptr);
		PlatClose(File);

		EXPECT_TRUE(PlatSetAttributesNormal(Ro.c_str()));
		EXPECT_EQ(PlatGetAttributes(Ro.c_str()), static_cast<uint32_t>(PLAT_ATTR_NORMAL));
		// The same call failed above; only the attribute has changed since.
		EXPECT_TRUE(PlatDeleteFile(Ro.c_str()));
		EXPECT_FALSE(Exists("ro.txt"));
	}

	TEST_F(PlatformFiles, Attributes)
	{
		WriteText("plain.txt", "x");
		std::filesystem::create_directory(Native("dir"));
		// Attributes are compared as whole values, not as single bits: a plain file is exactly
		// PLAT_ATTR_NORMAL, with no other flag set.
		EXPECT_EQ(PlatGetAttributes(WPath("plain.txt").c_str()), static_cast<uint32_t>(PLAT_ATTR_NORMAL));
		EXPECT_EQ(PlatGetAttributes(WPath("dir").c_str()), static_cast<uint32_t>(PLAT_ATTR_DIRECTORY));
		// Failure shows in the returned value, and the last error then tells a missing file from a
		// missing folder.
		EXPECT_EQ(PlatGetAttributes(WPath("missing").c_str()), static_cast<uint32_t>(PLAT_ATTR_INVALID));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_FILE_NOT_FOUND);
		EXPECT_EQ(PlatGetAttributes(WPath("nodir\\missing").c_str()), static_cast<uint32_t>(PLAT_ATTR_INVALID));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_PATH_NOT_FOUND);
	}

	TEST_F(PlatformFiles, DeleteFile)
	{
		WriteText("a.txt", "x");
		std::filesystem::create_directory(Native("dir"));
		EXPECT_TRUE(PlatDeleteFile(WPath("a.txt").c_str()));
		EXPECT_FALSE(Exists("a.txt"));
		EXPECT_FALSE(PlatDeleteFile(WPath("a.txt").c_str()));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_FILE_NOT_FOUND);
		// A folder is refused as access denied, not reported as missing; removing it is the task
		// of PlatRemoveDirectory.
		EXPECT_FALSE(PlatDeleteFile(WPath("dir").c_str()));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_ACCESS_DENIED);
		EXPECT_TRUE(Exists("dir"));
	}

	TEST_F(PlatformFiles, MoveNeverReplaces)
	{
		WriteText("src.uxx", "payload");
		WriteText("dest.uxx", "existing");
		std::filesystem::create_directory(Native("u"));

		// POSIX rename silently replaces an existing file, so a bare rename would lose "existing"
		// here.
		EXPECT_FALSE(PlatMoveFile(WPath("src.uxx").c_str(), WPath("dest.uxx").c_str()));
		// Moving onto an existing name gives ALREADY_EXISTS, while create-new and a copy that may
		// not replace give FILE_EXISTS; callers that test the code must know which call they made.
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_ALREADY_EXISTS);
		EXPECT_EQ(ReadText("src.uxx"), "payload");
		EXPECT_EQ(ReadText("dest.uxx"), "existing");

		// The destination is the full new file name, not just the folder to move into.
		ASSERT_TRUE(PlatMoveFile(WPath("src.uxx").c_str(), WPath("u\\src.uxx").c_str()));
		EXPECT_FALSE(Exists("src.uxx"));
		EXPECT_EQ(ReadText("u/src.uxx"), "payload");
	}

	TEST_F(PlatformFiles, MoveFailures)
	{
		WriteText("src.uxx", "payload");
		// POSIX rename answers ENOENT for all three rows, so the layer has to find out which part
		// of which path is missing.
		const struct
		{
			const char* Src;
			const char* Dest;
			uint32_t Error;
		} Cases[] = {
			{ "missing.uxx", "there.uxx", PLAT_ERROR_FILE_NOT_FOUND },
			{ "nodir\\missing.uxx", "there.uxx", PLAT_ERROR_PATH_NOT_FOUND },
			{ "src.uxx", "nodir\\src.uxx", PLAT_ERROR_PATH_NOT_FOUND },
		};
		for (const auto& Case : Cases)
		{
			PlatSetLastError(0);
			EXPECT_FALSE(PlatMoveFile(WPath(Case.Src).c_str(), WPath(Case.Dest).c_str())) << Case.Src;
			EXPECT_EQ(PlatGetLastError(), Case.Error) << Case.Src << " -> " << Case.Dest;
		}
		EXPECT_EQ(ReadText("src.uxx"), "payload");
	}

	// The file manager moves to another volume itself; the system's move
	// only says that it cannot.
	TEST_F(PlatformFiles, MoveAcrossFileSystemsIsRefused)
	{
#ifdef _WIN32
		// Wine by default maps drive Z: to the Unix root, which makes this the same folder as the
		// POSIX path below. Where it does not exist, the test is skipped.
		const std::filesystem::path Shm = "Z:\\dev\\shm";
#else
		const std::filesystem::path Shm = "/dev/shm";
#endif
		std::error_code Error;
		if (!std::filesystem::is_directory(Shm, Error))
			GTEST_SKIP() << "SKIPPED: no /dev/shm";
		const std::filesystem::path Other = Shm / ("vellimor-plat-" + Root.filename().string());
		// This is also false, without an error, when the folder already exists, so a leftover one
		// skips the test and is not deleted by it.
		if (!std::filesystem::create_directory(Other, Error))
			GTEST_SKIP() << "SKIPPED: cannot write /dev/shm";
		WriteText("big.uxx", "payload");
		const std::u16string Away = Wide((Other / "big.uxx").string());
		const bool Moved = PlatMoveFile(WPath("big.uxx").c_str(), Away.c_str()) != 0;
		// Read before the next platform call, which would overwrite it.
		const uint32_t Code = PlatGetLastError();
		// Tried only after a refused move, because a successful one has already taken the source
		// away.
		const bool Replaced = !Moved && PlatReplaceFile(WPath("big.uxx").c_str(), Away.c_str()) != 0;
		const uint32_t ReplaceCode = PlatGetLastError();
		// Cleaning up comes before the skip and the checks, so the folder outside the fixture's
		// own is removed on each path from here. The codes to compare are already saved.
		std::filesystem::remove_all(Other, Error);
		if (Moved)
			GTEST_SKIP() << "SKIPPED: /dev/shm lies on the same volume as the temporary folder";
		EXPECT_EQ(Code, static_cast<uint32_t>(PLAT_ERROR_NOT_SAME_DEVICE));
		EXPECT_FALSE(Replaced);
		EXPECT_EQ(ReplaceCode, static_cast<uint32_t>(PLAT_ERROR_NOT_SAME_DEVICE));
		EXPECT_EQ(ReadText("big.uxx"), "payload");
	}

	TEST_F(PlatformFiles, ReplaceFile)
	{
		WriteText("src.uxx", "new");
		WriteText("dest.uxx", "old");
		ASSERT_TRUE(PlatReplaceFile(WPath("src.uxx").c_str(), WPath("dest.uxx").c_str()));
		EXPECT_FALSE(Exists("src.uxx"));
		EXPECT_EQ(ReadText("dest.uxx"), "new");

		// Neither a read-only file nor a folder is replaced (Wine run by
		// root replaces read-only files; the file manager checks itself).
		WriteText("src.uxx", "new");
		WriteText("ro.uxx", "old");
		MakeReadOnly("ro.uxx");
		std::filesystem::create_directory(Native("dir"));
		// Both refusals use the same source file, so the first must leave it in place for the
		// second; the check after the loop confirms that it is still there.
		for (const char* Dest : { "dir", "ro.uxx" })
		{
			// The read-only case is left out under Wine whether or not the user is root; the
			// folder case still runs.
			if (RunsUnderWine() && std::string(Dest) == "ro.uxx")
				continue;
			PlatSetLastError(0);
			EXPECT_FALSE(PlatReplaceFile(WPath("src.uxx").c_str(), WPath(Dest).c_str())) << Dest;
			EXPECT_EQ(PlatGetLastError(), static_cast<uint32_t>(PLAT_ERROR_ACCESS_DENIED)) << Dest;
		}
		EXPECT_EQ(ReadText("src.uxx"), "new");
		EXPECT_EQ(ReadText("ro.uxx"), "old");
		EXPECT_TRUE(std::filesystem::is_directory(Native("dir")));
	}

	TEST_F(PlatformFiles, FlushAndCopyTime)
	{
		WriteText("old.uxx", "a");
		// Two days back, so that equal times at the end cannot come from both files being written
		// at the same moment.
		std::filesystem::last_write_time(Native("old.uxx"), std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
		ASSERT_TRUE(WriteThrough("new.uxx", PLAT_CREATE_NEW, "b"));
		FPlatFile From = PlatOpenRead(WPath("old.uxx").c_str());
		// Open-always gives a writable handle to the existing file without truncating it.
		FPlatFile To = PlatOpenWrite(WPath("new.uxx").c_str(), PLAT_OPEN_ALWAYS, 0);
		ASSERT_TRUE(From && To);
		EXPECT_TRUE(PlatFlushFile(To));
		EXPECT_TRUE(PlatCopyFileTime(From, To));
		EXPECT_TRUE(PlatClose(From));
		EXPECT_TRUE(PlatClose(To));
		// Compared after both handles are closed, so the copied time must also survive the closing
		// of the written file.
		EXPECT_EQ(std::filesystem::last_write_time(Native("new.uxx")), std::filesystem::last_write_time(Native("old.uxx")));
		EXPECT_FALSE(PlatFlushFile(nullptr));
		EXPECT_EQ(PlatGetLastError(), static_cast<uint32_t>(PLAT_ERROR_INVALID_HANDLE));
	}

	TEST_F(PlatformFiles, CopyFile)
	{
		// The length 3 is given because a plain literal would end at the zero byte. The old
		// destination is longer, so a copy that did not truncate it would leave a visible tail.
		WriteText("src.bin", std::string("a\0b", 3));
		WriteText("dest.bin", "old content");
		// A last argument of 1 forbids replacing; it does not hinder a copy to a new name, as the
		// one to "new.bin" shows.
		EXPECT_FALSE(PlatCopyFile(WPath("src.bin").c_str(), WPath("dest.bin").c_str(), 1));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_FILE_EXISTS);
		EXPECT_EQ(ReadText("dest.bin"), "old content");

		EXPECT_TRUE(PlatCopyFile(WPath("src.bin").c_str(), WPath("dest.bin").c_str(), 0));
		EXPECT_EQ(ReadText("dest.bin"), std::string("a\0b", 3));
		EXPECT_TRUE(PlatCopyFile(WPath("src.bin").c_str(), WPath("new.bin").c_str(), 1));
		EXPECT_EQ(ReadText("new.bin"), std::string("a\0b", 3));
		EXPECT_EQ(ReadText("src.bin"), std::string("a\0b", 3));

		// The read-only state travels with the copy.
		MakeReadOnly("src.bin");
		EXPECT_TRUE(PlatCopyFile(WPath("src.bin").c_str(), WPath("ro.bin").c_str(), 1));
		EXPECT_EQ(PlatGetAttributes(WPath("ro.bin").c_str()), static_cast<uint32_t>(PLAT_ATTR_READONLY));

		EXPECT_FALSE(PlatCopyFile(WPath("missing").c_str(), WPath("x").c_str(), 0));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_FILE_NOT_FOUND);
	}

	TEST_F(PlatformFiles, CopyOntoItselfKeepsTheFile)
	{
		WriteText("same.bin", "precious");
		// Both arguments name one file, the second built with '/', so comparing the texts is not
		// enough to notice it. Opening the destination for replacement would empty the source
		// before it was read. Only the refusal and the content are checked, not the error code.
		EXPECT_FALSE(PlatCopyFile(WPath("same.bin").c_str(), WPath("same.bin", '/').c_str(), 0));
		EXPECT_EQ(ReadText("same.bin"), "precious");
	}

	TEST_F(PlatformFiles, Directories)
	{
		const std::u16string Dir = WPath("made");
		EXPECT_TRUE(PlatCreateDirectory(Dir.c_str()));
		EXPECT_EQ(PlatGetAttributes(Dir.c_str()), static_cast<uint32_t>(PLAT_ATTR_DIRECTORY));
		EXPECT_FALSE(PlatCreateDirectory(Dir.c_str()));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_ALREADY_EXISTS);
		// Just one level is created; a missing parent is an error, not made on the way.
		EXPECT_FALSE(PlatCreateDirectory(WPath("nodir\\made").c_str()));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_PATH_NOT_FOUND);

		WriteText("made/file.txt", "x");
		// Removal is not recursive: one file inside is enough to refuse it.
		EXPECT_FALSE(PlatRemoveDirectory(Dir.c_str()));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_DIR_NOT_EMPTY);
		std::filesystem::remove(Native("made/file.txt"));
		EXPECT_TRUE(PlatRemoveDirectory(Dir.c_str()));
		EXPECT_FALSE(Exists("made"));
		EXPECT_FALSE(PlatRemoveDirectory(Dir.c_str()));
		// When only the last name is missing the code is FILE_NOT_FOUND, even for a folder;
		// PATH_NOT_FOUND means that a parent is missing.
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_FILE_NOT_FOUND);
	}

	TEST_F(PlatformFiles, CurrentDirectory)
	{
		char16_t Saved[4096];
		// The current folder belongs to the whole process, so it is saved here and put back on the
		// last line. Later tests would otherwise resolve relative paths in this test's temporary
		// folder.
		ASSERT_GT(PlatGetCurrentDirectory(Saved, 4096), 0u);

		std::filesystem::create_directory(Native("cwd"));
		ASSERT_TRUE(PlatSetCurrentDirectory(WPath("cwd").c_str()));
		char16_t Current[4096];
		const uint32_t Length = PlatGetCurrentDirectory(Current, 4096);
		// The returned length does not count the terminating zero.
		EXPECT_EQ(Length, std::char_traits<char16_t>::length(Current));
		// The system may report the folder with symbolic links resolved, so the expected path is
		// made canonical as well.
		EXPECT_EQ(std::filesystem::path(Narrow(Current)), std::filesystem::canonical(Native("cwd")));
		EXPECT_EQ(PlatGetCurrentDirectory(Current, 2), 0u); // too small: no partial path

		// Relative paths now start here.
		WriteText("cwd/rel.txt", "r");
		EXPECT_EQ(PlatGetAttributes(u"rel.txt"), static_cast<uint32_t>(PLAT_ATTR_NORMAL));

		// An empty path is an error and does not mean "stay here".
		EXPECT_FALSE(PlatSetCurrentDirectory(u""));
		EXPECT_FALSE(PlatSetCurrentDirectory(WPath("missing").c_str()));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_FILE_NOT_FOUND);
		ASSERT_TRUE(PlatSetCurrentDirectory(Saved));
	}

	TEST_F(PlatformFiles, NonAsciiNames)
	{
		// The bytes C3 A9 are one accented letter in UTF-8. The name goes through the layer in
		// 16-bit form, and reading it back finds the file only if the conversion there and back
		// keeps it.
		const std::string Name = "caf\xC3\xA9.uxx";
		ASSERT_TRUE(WriteThrough(Name, PLAT_CREATE_ALWAYS, "utf8"));
		EXPECT_EQ(ReadText(Name), "utf8");
	}

	// A failed call keeps the system's own error beside its Win32 number,
	// and its text is the system's: errno and strerror on POSIX, the Win32
	// number and its message on Windows.
	TEST_F(PlatformFiles, AFailureKeepsTheSystemsOwnError)
	{
		ASSERT_TRUE(WriteThrough("plain", PLAT_CREATE_NEW, "x"));
		// "plain" is a file, so using it as a folder fails. Win32 has PATH_NOT_FOUND for this,
		// while POSIX has the more exact ENOTDIR.
		EXPECT_FALSE(PlatCreateDirectory(WPath("plain/sub").c_str()));
		const FPlatError Error = PlatGetLastErrorPair();
		EXPECT_EQ(Error.Code, (uint32_t)PLAT_ERROR_PATH_NOT_FOUND);
		char16_t Text[256];
		PlatSystemErrorText(Error, Text, 256);
#ifndef _WIN32
		EXPECT_EQ(Error.System, ENOTDIR);
		EXPECT_EQ(std::u16string(Text), u"Not a directory");
		// A number set by hand takes the system's error that stands for it.
		const struct
		{
			uint32_t Code;
			int Errno;
			std::u16string Text;
		} Cases[] = {
			{ PLAT_ERROR_ACCESS_DENIED, EACCES, u"Permission denied" },
			{ PLAT_ERROR_WRITE_PROTECT, EROFS, u"Read-only file system" },
			{ PLAT_ERROR_DISK_FULL, ENOSPC, u"No space left on device" },
			{ PLAT_ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG, u"File name too long" },
			{ PLAT_ERROR_PATH_NOT_FOUND, ENOENT, u"No such file or directory" },
		};
		for (const auto& Case : Cases)
		{
			PlatSetLastError(Case.Code);
			// The same Win32 code can stand beside different system errors: PATH_NOT_FOUND came
			// with ENOTDIR from the failed call above, but set by hand it gives ENOENT. The text
			// must therefore be made from the pair, not from the code alone.
			EXPECT_EQ(PlatGetLastErrorPair().System, Case.Errno) << Case.Code;
			PlatSystemErrorText(PlatGetLastErrorPair(), Text, 256);
			EXPECT_EQ(std::u16string(Text), Case.Text) << Case.Code;
		}
		// Without a system error the Win32 text stands in.
		PlatSystemErrorText({ PLAT_ERROR_HANDLE_EOF, 0 }, Text, 256);
		EXPECT_EQ(std::u16string(Text), u"Reached the end of the file.");
#else
		// On Windows both halves hold the same number, so the text must equal the one
		// PlatErrorText gives for it.
		EXPECT_EQ(Error.System, (int32_t)PLAT_ERROR_PATH_NOT_FOUND);
		char16_t Win32[256];
		PlatErrorText(PLAT_ERROR_PATH_NOT_FOUND, Win32, 256);
		EXPECT_EQ(std::u16string(Text), std::u16string(Win32));
#endif
	}
}
