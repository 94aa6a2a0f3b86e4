// The sort's command line read into its options and its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include "SortCommandLine.h"
#include "TestEnvironment.h"
#include "TestText.h"

namespace
{
// Reads Words as the command line, the tail being them joined by blanks,
// as the POSIX back end makes it. An error's word points into Words.
FSortCommandLine Parse(const std::vector<std::u16string>& Words)
{
	std::u16string Tail;
	for (size_t i = 0; i < Words.size(); i++)
		Tail += (i ? u" " : u"") + Words[i];
	// The words go in beside the tail because the tail does not show where a word ends: "--log",
	// "a b.log", "My" joins to "--log a b.log My", yet the log path must come out as "a b.log".
	std::vector<const char16_t*> Pointers;
	for (const std::u16string& Word : Words)
		Pointers.push_back(Word.c_str());
	FSortCommandLine Result;
	ParseSortCommandLine(Tail.c_str(), (uint32_t)Tail.size(), Pointers.data(), (INT)Pointers.size(), Result);
	return Result;
}

std::string Shown8(const char16_t* Text)
{
	// Each UTF-16 unit is narrowed to one char, which suits the ASCII words used here; a null
	// pointer is shown as such instead of being read.
	return Text ? std::string(Text, Text + std::char_traits<char16_t>::length(Text)) : "(null)";
}
} // namespace

// Options are taken up to "--" or the first word that is not one, and the rest of the line is the
// folder, blanks included. So "C1 --log x.log" is a folder and sets no log, and "/?" asks for help
// only when it stands alone.
TEST(SortCommandLine, OptionsComeFirstAndTheFolderIsTheRest)
{
	const struct
	{
		std::vector<std::u16string> Words;
		ESortCommand Command;
		std::string Folder;
		std::string Log;
	} Cases[] = {
		{{}, ESortCommand::Run, "", ""},
		{{u"My", u"Cache"}, ESortCommand::Run, "My Cache", ""},
		{{u"\"My Cache\""}, ESortCommand::Run, "My Cache", ""},
		{{u"C1", u"-CPUSPEED=1000"}, ESortCommand::Run, "C1 -CPUSPEED=1000", ""},
		{{u"--log", u"a b.log", u"My", u"Cache"}, ESortCommand::Run, "My Cache", "a b.log"},
		{{u"--log=x.log", u"C1"}, ESortCommand::Run, "C1", "x.log"},
		{{u"--log", u"x.log", u"--log", u"y.log"}, ESortCommand::Run, "", "y.log"},
		{{u"--", u"-odd"}, ESortCommand::Run, "-odd", ""},
		{{u"--log", u"x.log", u"--", u"--log"}, ESortCommand::Run, "--log", "x.log"},
		{{u"-"}, ESortCommand::Run, "-", ""},
		{{u"./-odd"}, ESortCommand::Run, "./-odd", ""},
		{{u"C1", u"--log", u"x.log"}, ESortCommand::Run, "C1 --log x.log", ""},
		{{u"--help"}, ESortCommand::Help, "", ""},
		{{u"--log", u"x.log", u"-h"}, ESortCommand::Help, "", "x.log"},
		{{u"/?"}, ESortCommand::Help, "/?", ""},
		{{u"--version"}, ESortCommand::Version, "", ""},
		{{u"/?", u"x"}, ESortCommand::Run, "/? x", ""},
		{{u"--quiet"}, ESortCommand::Usage, "--quiet", ""},
		{{u"--log"}, ESortCommand::Usage, "", ""},
		{{u"--log="}, ESortCommand::Usage, "", ""},
		{{u"--log", u""}, ESortCommand::Usage, "", ""},
		{{u"--logfile", u"x"}, ESortCommand::Usage, "--logfile x", ""},
		{{u"--log", u"x.log", u"-q", u"C1"}, ESortCommand::Usage, "-q C1", "x.log"},
	};
	for (const auto& Case : Cases)
	{
		// Brackets keep the word borders visible in a failure message: [--log][a b.log].
		std::string Shown;
		for (const std::u16string& Word : Case.Words)
			Shown += "[" + Shown8(Word.c_str()) + "]";
		const FSortCommandLine Result = Parse(Case.Words);
		EXPECT_EQ(Result.Command, Case.Command) << Shown;
		// Folder counts only for a run, while the log path is compared for every command: a log
		// named before a wrong option must still be reported.
		if (Result.Command == ESortCommand::Run)
		{
			EXPECT_EQ(Shown8(Result.Folder), Case.Folder) << Shown;
			// The length leaves out the terminator and any quotes removed: "My Cache" gives 8,
			// quoted or not.
			EXPECT_EQ(Result.FolderLength, Case.Folder.size()) << Shown;
		}
		EXPECT_EQ(Shown8(Result.LogPath), Case.Log) << Shown;
	}
}

TEST(SortCommandLine, DryRunIsAnOption)
{
	EXPECT_FALSE(Parse({u"cache"}).bDryRun);
	const FSortCommandLine Dry = Parse({u"--dry-run", u"--log", u"x.log", u"My", u"Cache"});
	EXPECT_EQ(Dry.Command, ESortCommand::Run);
	EXPECT_TRUE(Dry.bDryRun);
	EXPECT_EQ(Shown8(Dry.Folder), "My Cache");
	// After the folder has begun it is part of the folder.
	const FSortCommandLine Late = Parse({u"cache", u"--dry-run"});
	EXPECT_FALSE(Late.bDryRun);
	EXPECT_EQ(Shown8(Late.Folder), "cache --dry-run");
	// The option takes no value, so the form with "=" is an unknown word, not a dry run.
	EXPECT_EQ(Parse({u"--dry-run=1"}).Command, ESortCommand::Usage);
}

TEST(SortCommandLine, WrongUsageNamesTheWord)
{
	// The word named is the caller's: the words must outlive the result.
	const std::vector<std::u16string> Words = {u"--log", u"x.log", u"--quiet", u"C1"};
	const FSortCommandLine Unknown = Parse(Words);
	ASSERT_EQ(Unknown.Command, ESortCommand::Usage);
	EXPECT_EQ(Shown8(Unknown.Error), "unknown option");
	EXPECT_EQ(Shown8(Unknown.ErrorWord), "--quiet");
	// These words are gone once the statement ends, so nothing read from Missing below may point
	// into them.
	const FSortCommandLine Missing = Parse({u"--log"});
	ASSERT_EQ(Missing.Command, ESortCommand::Usage);
	EXPECT_EQ(Shown8(Missing.Error), "--log wants a file name");
	EXPECT_EQ(Missing.ErrorWord, nullptr);
}

TEST(SortCommandLine, AnUnknownWordIsTheFolderWhenThatFolderIsThere)
{
	FTempFolder Work;
	// The name starts like an option and holds a blank, so it is found only if the rest of the
	// line is looked up as a whole.
	std::filesystem::create_directory(Work / "-odd two");
	const std::filesystem::path Saved = std::filesystem::current_path();
	std::filesystem::current_path(Work.Path());
	// With an option in front, the lookup must start at the first word after it.
	for (const std::u16string Option : {u"", u"--log=x.log"})
	{
		std::vector<std::u16string> Words;
		if (!Option.empty())
			Words.push_back(Option);
		Words.push_back(u"-odd");
		Words.push_back(u"two");
		const FSortCommandLine Result = Parse(Words);
		EXPECT_EQ(Result.Command, ESortCommand::Run) << Shown8(Option.c_str());
		EXPECT_EQ(Shown8(Result.Folder), "-odd two");
	}
	// "-odd" alone names no folder here, so it stays an unknown option.
	EXPECT_EQ(Parse({u"-odd"}).Command, ESortCommand::Usage);
	// The working directory belongs to the whole process, so it is put back for the tests that run
	// later.
	std::filesystem::current_path(Saved);
}

TEST(SortCommandLine, AFolderLongerThanTheBufferKeepsItsWholeLength)
{
	const std::u16string Long(SORT_PATH_SIZE + 10, u'x');
	for (const std::vector<std::u16string>& Words : {std::vector<std::u16string>{Long}, std::vector<std::u16string>{u"--", Long, u"y"}})
	{
		const FSortCommandLine Result = Parse(Words);
		EXPECT_EQ(Result.Command, ESortCommand::Run);
		// At least, not equal: the second list also has " y" after the long word, two units more.
		EXPECT_GE(Result.FolderLength, (uint32_t)Long.size());
		// The text kept is cut to fit, so only FolderLength tells a caller that the folder was too
		// long.
		EXPECT_LT(std::char_traits<char16_t>::length(Result.Folder), (size_t)SORT_PATH_SIZE);
	}
	// A log path that is too long is refused as wrong usage, where a folder is still a run.
	const FSortCommandLine LongLog = Parse({u"--log", Long});
	EXPECT_EQ(LongLog.Command, ESortCommand::Usage);
}
