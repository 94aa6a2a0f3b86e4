// The report program's command line.
#include <gtest/gtest.h>

#include <vector>
#include "ReportOptions.h"
#include "TestEnvironment.h"

namespace
{
	// Runs one command line through ParseReportArguments, widening the words on the way in and
	// narrowing the message on the way out. Error is overwritten on each call, so a failed ASSERT
	// can print the message of its own parse.
	EReportCommand Parse(const std::vector<std::string>& Words, FReportOptions& Options, std::string& Error)
	{
		TArray<FString> Arguments;
		for (const std::string& Word : Words)
			Arguments.Append(FString(Widen(Word).c_str()));
		FString Text;
		const EReportCommand Command = ParseReportArguments(Arguments, Options, Text);
		Error = Narrow(Text);
		return Command;
	}
}

TEST(ReportOptions, FoldersAndOptionsAreTaken)
{
	FReportOptions Options;
	std::string Error;
	// A value may follow a long option after = or as the next word, and both forms of --known add
	// to one list in order. After -- the word -cache is a folder although it starts with a dash.
	ASSERT_EQ(Parse({"-o", "out.html", "--known=known1", "--ini", "my.ini", "--known", "known2", "--", "-cache", "game"}, Options, Error), EReportCommand::Run) << Error;
	EXPECT_EQ(Narrow(Options.OutputPath), "out.html");
	EXPECT_EQ(Narrow(Options.IniPath), "my.ini");
	ASSERT_EQ(Options.KnownFolders.Num(), 2);
	EXPECT_EQ(Narrow(Options.KnownFolders(0)), "known1");
	EXPECT_EQ(Narrow(Options.KnownFolders(1)), "known2");
	ASSERT_EQ(Options.Folders.Num(), 2);
	EXPECT_EQ(Narrow(Options.Folders(0)), "-cache");
	EXPECT_EQ(Narrow(Options.Folders(1)), "game");

	FReportOptions Default;
	ASSERT_EQ(Parse({"cache"}, Default, Error), EReportCommand::Run);
	EXPECT_EQ(Narrow(Default.OutputPath), "vellimor-report.html");
	// A lone dash is the value of -o here, not an option of its own.
	ASSERT_EQ(Parse({"-o", "-", "cache"}, Default, Error), EReportCommand::Run);
	EXPECT_EQ(Narrow(Default.OutputPath), "-");
}

TEST(ReportOptions, WrongUsageSaysWhy)
{
	// The whole message is compared, so rewording one in the parser fails here. -o takes its value
	// only as the next word: -o=x and -ox are both unknown options, while --ini= is a known option
	// with an empty value.
	const struct
	{
		std::vector<std::string> Words;
		const char* Error;
	} Cases[] = {
		{{}, "CACHE or GAME is needed"},
		{{"a", "b", "c"}, "one CACHE and one GAME, not 3 folders"},
		{{"--frob", "cache"}, "unknown option \"--frob\""},
		{{"-o=x", "cache"}, "unknown option \"-o=x\""},
		{{"-ox", "cache"}, "unknown option \"-ox\""},
		{{"cache", "-o"}, "-o wants a value"},
		{{"cache", "--ini"}, "--ini wants a value"},
		{{"--ini=", "cache"}, "--ini wants a file name"},
		{{"--known", "", "cache"}, "--known wants a folder"},
		{{"", "game"}, "CACHE and GAME must not be empty"},
	};
	for (const auto& Case : Cases)
	{
		// Fresh options for each case, so that no folder of one case can count in the next.
		FReportOptions Options;
		std::string Error;
		EXPECT_EQ(Parse(Case.Words, Options, Error), EReportCommand::Usage) << Case.Error;
		EXPECT_EQ(Error, Case.Error);
	}
}

TEST(ReportOptions, HelpAndVersionAreSeenBeforeTheRest)
{
	// The request is read from the plain argument array, without a parse: -h counts even behind a
	// folder, and --version wins although --frob is unknown. Behind -- the word --help is an
	// ordinary one, so the answer is Run.
	const TCHAR* Help[] = { TEXT("cache"), TEXT("-h") };
	const TCHAR* Version[] = { TEXT("--version"), TEXT("--frob") };
	const TCHAR* AfterEnd[] = { TEXT("--"), TEXT("--help") };
	EXPECT_EQ(ReportRequestOf(Help, 2), EReportCommand::Help);
	EXPECT_EQ(ReportRequestOf(Version, 2), EReportCommand::Version);
	EXPECT_EQ(ReportRequestOf(AfterEnd, 2), EReportCommand::Run);
}
