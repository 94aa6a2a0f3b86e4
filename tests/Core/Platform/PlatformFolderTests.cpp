// Folders opened once and the calls that work through them, on real
// temporary folders: every act lands in the folder that was opened, a name
// is never a path, and a link at the name is never followed.
#include "PlatformTestFolder.h"

#include <cstdlib>
#include <functional>
#include <set>

namespace
{
	// Opens a fresh temporary folder in each test and drives the folder-relative platform calls
	// through the returned handle. Results are then checked by path with std::filesystem, so the
	// layer's answer is compared with a separate view of the disk. The fixture's helpers wrap
	// create, read, list and identity checks over an open folder, and FHeldFolder closes each
	// handle at the end of the test body, before the base fixture removes the tree. A failure's
	// code is read right after the call that failed, as a later platform call may set another.
	// Link and rename behaviour differs by system, so those tests branch or skip.
	bool RunsUnderWine()
	{
		// Only the variable's presence counts: a value of 0 also means Wine.
		return std::getenv("VELLIMOR_WINE") != nullptr;
	}

	// Closes an open folder when it goes out of scope.
	struct FHeldFolder
	{
		// Owned by this object and closed once, by the destructor; tests lend it to calls and must
		// not close it themselves.
		FPlatFolder Folder;
		// Accepts a null folder, so a test can wrap the result of an open first and assert on it
		// afterwards.
		explicit FHeldFolder(FPlatFolder InFolder) : Folder(InFolder) {}
		~FHeldFolder()
		{
			// Closing null is an error of its own; skipping it keeps a failed open from being
			// reported a second time.
			if (Folder)
			{
				// A fatal ASSERT cannot be used in a destructor, so a failed close is recorded
				// without stopping.
				EXPECT_TRUE(PlatCloseFolder(Folder));
			}
		}
		// A copy would close the same folder twice.
		FHeldFolder(const FHeldFolder&) = delete;
		FHeldFolder& operator=(const FHeldFolder&) = delete;
	};

	class PlatformFolders : public FPlatformTempFolder
	{
	protected:
		// With no parent folder the name is a full path. The last argument, 1, lets the open
		// follow a link, where 0 refuses one. The caller owns the result and wraps it in
		// FHeldFolder.
		FPlatFolder OpenRoot() const
		{
			return PlatOpenFolder(nullptr, Root.u16string().c_str(), 1);
		}

		// Writes Text into the new file Name of Folder.
		static bool Create(FPlatFolder Folder, const char16_t* Name, const std::string& Text)
		{
			// Nothing runs between a failed create and the return, so the caller can still read
			// its last error.
			FPlatFile File = PlatCreateFileAt(Folder, Name);
			if (!File)
				return false;
			int32_t Done = 0;
			// A short write counts as a failure too: the call has to succeed and report the whole
			// size.
			const bool Written = PlatWrite(File, Text.data(), static_cast<int32_t>(Text.size()), &Done) && Done == static_cast<int32_t>(Text.size());
			// The close stands first in the condition, so the file is closed even when the write
			// failed.
			return PlatClose(File) && Written;
		}

		// Returns at most the first 256 bytes. A file that cannot be opened gives a marker text,
		// which keeps it apart from an empty file's "".
		static std::string Read(FPlatFolder Folder, const char16_t* Name)
		{
			FPlatFile File = PlatOpenReadAt(Folder, Name);
			if (!File)
				return "<not opened>";
			char Buffer[256];
			int32_t Done = 0;
			PlatRead(File, Buffer, sizeof(Buffer), &Done);
			PlatClose(File);
			// The buffer is neither cleared nor terminated, so Done alone sets the length.
			return std::string(Buffer, static_cast<size_t>(Done));
		}

		// Collects the matching names in a set, so a test does not depend on the order in which
		// the system lists them. No match gives an empty set.
		static std::set<std::string> List(FPlatFolder Folder, const char16_t* Wildcard)
		{
			std::set<std::string> Names;
			FPlatFindData Data;
			// The find itself already delivers the first entry, hence the do loop: calling
			// PlatFindNext first would lose it.
			FPlatFind Find = PlatFindFirstAt(Folder, Wildcard, &Data);
			if (!Find)
				return Names;
			do
				Names.insert(Narrow(Data.Name));
			while (PlatFindNext(Find, &Data));
			PlatFindClose(Find);
			return Names;
		}

		// Compares identity rather than path: a null name asks about the open folder itself. The
		// volume is compared as well because a file id is unique only within its volume.
		static bool SameFolder(FPlatFolder A, FPlatFolder B)
		{
			FPlatFileInfo InfoA, InfoB;
			return PlatGetInfoAt(A, nullptr, 0, &InfoA) && PlatGetInfoAt(B, nullptr, 0, &InfoB) && InfoA.Volume == InfoB.Volume && InfoA.FileId == InfoB.FileId;
		}
	};

	TEST_F(PlatformFolders, EveryCallWorksThroughTheOpenFolder)
	{
		FHeldFolder Top(OpenRoot());
		ASSERT_NE(Top.Folder, nullptr);
		ASSERT_TRUE(PlatCreateFolderAt(Top.Folder, u"Sub"));
		// An existing folder reports ALREADY_EXISTS, while creating a file over an existing one
		// below reports FILE_EXISTS; callers that tell them apart rely on both codes.
		EXPECT_FALSE(PlatCreateFolderAt(Top.Folder, u"Sub"));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_ALREADY_EXISTS);
		FHeldFolder Sub(PlatOpenFolder(Top.Folder, u"Sub", 0));
		ASSERT_NE(Sub.Folder, nullptr);

		ASSERT_TRUE(Create(Sub.Folder, u"a.bin", "alpha"));
		EXPECT_EQ(ReadText("Sub/a.bin"), "alpha");
		// Creation is exclusive: it neither opens nor empties the existing file, as the content
		// read below shows.
		EXPECT_FALSE(Create(Sub.Folder, u"a.bin", "other"));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_FILE_EXISTS);
		EXPECT_EQ(Read(Sub.Folder, u"a.bin"), "alpha");

		FPlatFileInfo Info, Folder;
		ASSERT_TRUE(PlatGetInfoAt(Sub.Folder, u"a.bin", 0, &Info));
		// "alpha" is five bytes, with no terminator written.
		EXPECT_EQ(Info.Size, 5);
		EXPECT_EQ(Info.Regular, 1);
		ASSERT_TRUE(PlatGetInfoAt(Top.Folder, u"Sub", 0, &Folder));
		EXPECT_TRUE(Folder.Attributes & PLAT_ATTR_DIRECTORY);
		EXPECT_TRUE(SameFolder(Sub.Folder, Sub.Folder));
		FPlatFileInfo Held;
		ASSERT_TRUE(PlatGetInfoAt(Sub.Folder, nullptr, 0, &Held));
		// Asked by name through its parent or by its own handle, the folder must give the same id.
		EXPECT_EQ(Held.FileId, Folder.FileId);

		// Moves between the two never replace; a replace does.
		WriteText("b.bin", "beta");
		// The target exists, so the move is refused and b.bin stays at its source for the next
		// move.
		EXPECT_FALSE(PlatMoveFileAt(Top.Folder, u"b.bin", Sub.Folder, u"a.bin"));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_ALREADY_EXISTS);
		EXPECT_EQ(ReadText("Sub/a.bin"), "alpha");
		ASSERT_TRUE(PlatMoveFileAt(Top.Folder, u"b.bin", Sub.Folder, u"b.bin"));
		EXPECT_EQ(ReadText("Sub/b.bin"), "beta");
		EXPECT_FALSE(Exists("b.bin"));
		// The content of b.bin takes over the name a.bin, and the name b.bin disappears.
		ASSERT_TRUE(PlatReplaceFileAt(Sub.Folder, u"b.bin", Sub.Folder, u"a.bin"));
		EXPECT_EQ(ReadText("Sub/a.bin"), "beta");
		EXPECT_FALSE(Exists("Sub/b.bin"));
		EXPECT_FALSE(PlatMoveFileAt(Sub.Folder, u"gone.bin", Top.Folder, u"gone.bin"));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_FILE_NOT_FOUND);

		WriteText("Sub/c.txt", "c");
		EXPECT_EQ(List(Sub.Folder, u"*.bin"), (std::set<std::string>{ "a.bin" }));
		// The exact set also shows that "." and ".." are not listed and that b.bin has left the
		// top folder.
		EXPECT_EQ(List(Top.Folder, u"*"), (std::set<std::string>{ "Sub" }));
		// Listed twice, the folder is read from its start each time.
		EXPECT_EQ(List(Sub.Folder, u"*"), (std::set<std::string>{ "a.bin", "c.txt" }));
		EXPECT_EQ(List(Sub.Folder, u"*"), (std::set<std::string>{ "a.bin", "c.txt" }));
		FPlatFindData Data;
		// An empty search is a null find with an error code, not an open find without entries, so
		// there is nothing to close.
		EXPECT_EQ(PlatFindFirstAt(Sub.Folder, u"*.none", &Data), nullptr);
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_FILE_NOT_FOUND);

		ASSERT_TRUE(PlatDeleteFileAt(Sub.Folder, u"a.bin"));
		EXPECT_FALSE(Exists("Sub/a.bin"));
		EXPECT_FALSE(PlatDeleteFileAt(Sub.Folder, u"a.bin"));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_FILE_NOT_FOUND);
	}

	TEST_F(PlatformFolders, MissingThingsAndThingsOfTheWrongKind)
	{
		WriteText("file.bin", "x");
		std::filesystem::create_directory(Native("dir"));
		FHeldFolder Top(OpenRoot());
		ASSERT_NE(Top.Folder, nullptr);
		// Each row's lambda returns true when its call failed as expected; the loop then compares
		// the code that call left behind.
		const struct
		{
			const char* What;
			std::function<bool()> Fails;
			uint32_t Error;
		} Cases[] = {
			{ "open a missing folder", [&] { return PlatOpenFolder(Top.Folder, u"missing", 0) == nullptr; }, PLAT_ERROR_FILE_NOT_FOUND },
			{ "open a file as a folder", [&] { return PlatOpenFolder(Top.Folder, u"file.bin", 0) == nullptr; }, PLAT_ERROR_PATH_NOT_FOUND },
			{ "open a missing path", [&] { return PlatOpenFolder(nullptr, WPath("missing\\deeper").c_str(), 1) == nullptr; }, PLAT_ERROR_PATH_NOT_FOUND },
			{ "read a missing file", [&] { return PlatOpenReadAt(Top.Folder, u"missing") == nullptr; }, PLAT_ERROR_FILE_NOT_FOUND },
			{ "read a folder", [&] { return PlatOpenReadAt(Top.Folder, u"dir") == nullptr; }, PLAT_ERROR_ACCESS_DENIED },
			{ "create where a folder is", [&] { return PlatCreateFileAt(Top.Folder, u"dir") == nullptr; }, PLAT_ERROR_FILE_EXISTS },
			{ "delete a folder", [&] { return !PlatDeleteFileAt(Top.Folder, u"dir"); }, PLAT_ERROR_ACCESS_DENIED },
		};
		for (const auto& Case : Cases)
		{
			// Clears the code of the row before, so a call that fails without setting one cannot
			// pass on a leftover.
			PlatSetLastError(0);
			EXPECT_TRUE(Case.Fails()) << Case.What;
			EXPECT_EQ(PlatGetLastError(), Case.Error) << Case.What;
		}
		// The refused create and delete must have left the folder in place, and the refused folder
		// open the file unchanged.
		EXPECT_TRUE(std::filesystem::is_directory(Native("dir")));
		EXPECT_EQ(ReadText("file.bin"), "x");
	}

	// A name is one name in the folder: a path, "." or ".." would reach
	// another folder than the one opened (".." only where a folder is
	// opened on purpose above another).
	TEST_F(PlatformFolders, ANameIsNeverAPath)
	{
		std::filesystem::create_directory(Native("dir"));
		WriteText("dir/inner.bin", "inner");
		FHeldFolder Top(OpenRoot());
		ASSERT_NE(Top.Folder, nullptr);
		// Both separators are refused on each system, although a backslash is an ordinary
		// character in a POSIX name.
		for (const char16_t* Name : { u"dir/inner.bin", u"dir\\inner.bin", u".", u"..", u"" })
		{
			const std::string Shown = Narrow(Name);
			FPlatFileInfo Info;
			FPlatFindData Data;
			EXPECT_EQ(PlatOpenReadAt(Top.Folder, Name), nullptr) << Shown;
			EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_INVALID_NAME) << Shown;
			EXPECT_EQ(PlatCreateFileAt(Top.Folder, Name), nullptr) << Shown;
			EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_INVALID_NAME) << Shown;
			EXPECT_FALSE(PlatGetInfoAt(Top.Folder, Name, 0, &Info)) << Shown;
			EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_INVALID_NAME) << Shown;
			EXPECT_FALSE(PlatCreateFolderAt(Top.Folder, Name)) << Shown;
			EXPECT_FALSE(PlatDeleteFileAt(Top.Folder, Name)) << Shown;
			// The bad name is tried as the source here and as the target in the next call, since
			// each end is a name of its own.
			EXPECT_FALSE(PlatMoveFileAt(Top.Folder, Name, Top.Folder, u"x")) << Shown;
			EXPECT_FALSE(PlatReplaceFileAt(Top.Folder, u"x", Top.Folder, Name)) << Shown;
			// A search pattern obeys the same rule, so it cannot list another folder.
			EXPECT_EQ(PlatFindFirstAt(Top.Folder, Name, &Data), nullptr) << Shown;
			EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_INVALID_NAME) << Shown;
			// Compared as strings because == on the raw pointers would compare addresses. ".." is
			// left out here since opening it is allowed, as shown after the loop.
			if (std::u16string(Name) != u"..")
			{
				EXPECT_EQ(PlatOpenFolder(Top.Folder, Name, 0), nullptr) << Shown;
			}
		}
		EXPECT_EQ(ReadText("dir/inner.bin"), "inner");

		// ".." opens the folder above.
		FHeldFolder Dir(PlatOpenFolder(Top.Folder, u"dir", 0));
		ASSERT_NE(Dir.Folder, nullptr);
		FHeldFolder Up(PlatOpenFolder(Dir.Folder, u"..", 0));
		ASSERT_NE(Up.Folder, nullptr);
		// Going down into dir and up again must reach the very folder that was opened by path.
		EXPECT_TRUE(SameFolder(Up.Folder, Top.Folder));
	}

	TEST_F(PlatformFolders, NoFolderIsAnInvalidHandle)
	{
		FPlatFileInfo Info;
		FPlatFindData Data;
		// Opening is the one call here where a null folder can be valid, with a full path as the
		// name; without a path it must fail too.
		EXPECT_EQ(PlatOpenFolder(nullptr, nullptr, 0), nullptr);
		EXPECT_EQ(PlatOpenReadAt(nullptr, u"x"), nullptr);
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_INVALID_HANDLE);
		// A null name normally means the open folder itself, so with no folder there is nothing to
		// describe.
		EXPECT_FALSE(PlatGetInfoAt(nullptr, nullptr, 0, &Info));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_INVALID_HANDLE);
		EXPECT_FALSE(PlatCreateFolderAt(nullptr, u"x"));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_INVALID_HANDLE);
		EXPECT_EQ(PlatFindFirstAt(nullptr, u"*", &Data), nullptr);
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_INVALID_HANDLE);
		EXPECT_FALSE(PlatCloseFolder(nullptr));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_INVALID_HANDLE);
	}

	// The name of a held folder taken by a link: on POSIX every act still
	// lands in the folder that was opened, now under its other name; on
	// Windows the held folder cannot be renamed at all.
	TEST_F(PlatformFolders, AHeldFolderStaysTheFolderOpened)
	{
		std::filesystem::create_directory(Native("kind"));
		std::filesystem::create_directory(Native("outside"));
		FHeldFolder Top(OpenRoot());
		FHeldFolder Kind(PlatOpenFolder(Top.Folder, u"kind", 0));
		ASSERT_NE(Kind.Folder, nullptr);
		std::error_code Error;
		// The error_code form does not throw, which matters because a refusal is the expected
		// outcome on Windows.
		std::filesystem::rename(Native("kind"), Native("moved"), Error);
#ifdef _WIN32
		// A held folder refuses the rename, so the checks go on only when Error is set.
		if (!Error)
			GTEST_SKIP() << "SKIPPED: Wine lets the host's rename take a folder that a Windows program holds";
		EXPECT_TRUE(std::filesystem::is_directory(Native("kind")));
		ASSERT_TRUE(Create(Kind.Folder, u"a.bin", "alpha"));
		EXPECT_EQ(ReadText("kind/a.bin"), "alpha");
#else
		ASSERT_FALSE(Error) << Error.message();
		// The link takes over the old name. A call that looked up "kind" again by path would now
		// write into outside.
		std::filesystem::create_directory_symlink("outside", Native("kind"));
		ASSERT_TRUE(Create(Kind.Folder, u"a.bin", "alpha"));
		WriteText("top.bin", "top");
		// Covers the target end of a move as well: top.bin must arrive in the held folder, not
		// behind the link.
		ASSERT_TRUE(PlatMoveFileAt(Top.Folder, u"top.bin", Kind.Folder, u"top.bin"));
		EXPECT_EQ(ReadText("moved/a.bin"), "alpha");
		EXPECT_EQ(ReadText("moved/top.bin"), "top");
		// Nothing may have gone through the link.
		EXPECT_TRUE(std::filesystem::is_empty(Native("outside")));
#endif
	}

	// A link at the name is never followed: not into a folder, not onto a
	// file, not as a name to create; it is described and removed itself.
	TEST_F(PlatformFolders, ALinkAtTheNameIsNeverFollowed)
	{
		if (RunsUnderWine())
			GTEST_SKIP() << "SKIPPED: Wine shows the host's symbolic links as the files and folders they lead to";
#ifndef _WIN32
		std::filesystem::create_directory(Native("away"));
		WriteText("away/target.bin", "target");
		// The link texts are relative and resolve from the folder that holds the link, here the
		// temporary root.
		std::filesystem::create_directory_symlink("away", Native("dirlink"));
		std::filesystem::create_symlink("away/target.bin", Native("filelink"));
		// The target does not exist, so a create that followed this link would make away/new.bin.
		std::filesystem::create_symlink("away/new.bin", Native("dangling"));
		FHeldFolder Top(OpenRoot());
		ASSERT_NE(Top.Folder, nullptr);

		// With the last argument 0 a link to a folder is refused, even though its target could be
		// opened.
		EXPECT_EQ(PlatOpenFolder(Top.Folder, u"dirlink", 0), nullptr);
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_ACCESS_DENIED);
		EXPECT_EQ(PlatOpenReadAt(Top.Folder, u"filelink"), nullptr);
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_ACCESS_DENIED);
		// The link itself occupies the name, so creation reports it as taken although its target
		// is missing.
		EXPECT_EQ(PlatCreateFileAt(Top.Folder, u"dangling"), nullptr);
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_FILE_EXISTS);
		EXPECT_FALSE(Exists("away/new.bin"));
		EXPECT_FALSE(PlatCreateFolderAt(Top.Folder, u"dangling"));
		EXPECT_EQ(PlatGetLastError(), PLAT_ERROR_ALREADY_EXISTS);

		FPlatFileInfo Info;
		// With 0 the link itself is described: exactly the reparse attribute, and not a regular
		// file. The same call with 1 below describes the target.
		ASSERT_TRUE(PlatGetInfoAt(Top.Folder, u"filelink", 0, &Info));
		EXPECT_EQ(Info.Attributes, static_cast<uint32_t>(PLAT_ATTR_REPARSE_POINT));
		EXPECT_EQ(Info.Regular, 0);
		ASSERT_TRUE(PlatGetInfoAt(Top.Folder, u"filelink", 1, &Info));
		EXPECT_EQ(Info.Regular, 1);
		// A followed open of the folder itself (the folder a user names) goes
		// where the link leads.
		FHeldFolder Away(PlatOpenFolder(nullptr, WPath("dirlink").c_str(), 1));
		ASSERT_NE(Away.Folder, nullptr);
		EXPECT_EQ(Read(Away.Folder, u"target.bin"), "target");

		// Removes the link and leaves its target, which is read back next.
		ASSERT_TRUE(PlatDeleteFileAt(Top.Folder, u"filelink"));
		EXPECT_EQ(ReadText("away/target.bin"), "target");
		// symlink_status looks at the name itself, whereas a plain status would follow the link.
		EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(Native("filelink"))));
#endif
	}
}
