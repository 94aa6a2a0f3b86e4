// The command line of the restore program: every option, wrong usage, and
// the help and the version.
#include <gtest/gtest.h>

#include "RestoreOptions.h"
#include "TestEnvironment.h"

namespace
{
// What one parse leaves behind. Parse fills it from words that are already split, and the tests
// then read Options when Command is Run and Error when it is Usage. The error text is kept
// narrowed, so it compares directly with plain string literals.
struct FParsed
{
	ERestoreCommand Command;
	FRestoreOptions Options;
	std::string Error;
};

// Hands the words over as they stand, without a program name before them, so quoting and splitting
// by a shell play no part. ParseRestoreArguments writes into the options of a fresh result, and
// whatever the words leave out keeps its default.
FParsed Parse(const std::vector<std::string>& Words)
{
	TArray<FString> Arguments;
	for (const std::string& Word : Words)
		Arguments.Append(FString(Widen(Word).c_str()));
	FParsed Result;
	FString Error;
	Result.Command = ParseRestoreArguments(Arguments, Result.Options, Error);
	Result.Error = Narrow(Error);
	return Result;
}
} // namespace

TEST(RestoreOptions, ReadsEveryOption)
{
	// Both spellings of an option are mixed on purpose: the value as the next word and the value
	// after "=".
	const FParsed Parsed = Parse({"--dry-run", "--min-rate", "87.5", "--json", "out.json", "--folder", "utx=Tex", "--folder=.uax=Audio/Sfx", "--folder", "UTX=Tex2", "C", "G"});
	ASSERT_EQ(Parsed.Command, ERestoreCommand::Run) << Parsed.Error;
	EXPECT_TRUE(Parsed.Options.bDryRun);
	EXPECT_FLOAT_EQ(Parsed.Options.MinRate, 87.5f);
	EXPECT_TRUE(Parsed.Options.bJson);
	EXPECT_EQ(Narrow(Parsed.Options.JsonPath), "out.json");
	EXPECT_EQ(Narrow(Parsed.Options.Cache), "C");
	EXPECT_EQ(Narrow(Parsed.Options.Game), "G");
	// The last --folder for an extension wins and case does not matter: "utx=Tex" is replaced by
	// "UTX=Tex2".
	EXPECT_EQ(Narrow(Parsed.Options.FolderFor(FString(TEXT("utx")))), "Tex2");
	// The dot in ".uax" is dropped, so the folder is found under "uax".
	EXPECT_EQ(Narrow(Parsed.Options.FolderFor(FString(TEXT("uax")))), "Audio/Sfx");
	// No --folder names "unr", so this is the built-in folder.
	EXPECT_EQ(Narrow(Parsed.Options.FolderFor(FString(TEXT("unr")))), "Maps");

	// Words after "--" are folders even when they look like options, so "--dry-run" becomes the
	// game folder and bDryRun stays off. The rate 0 is the lowest one allowed and must not be
	// taken for a missing value.
	const FParsed Defaults = Parse({"--min-rate=0", "--", "-C", "--dry-run"});
	ASSERT_EQ(Defaults.Command, ERestoreCommand::Run) << Defaults.Error;
	EXPECT_FALSE(Defaults.Options.bDryRun);
	EXPECT_FALSE(Defaults.Options.bJson);
	EXPECT_FLOAT_EQ(Defaults.Options.MinRate, 0.f);
	EXPECT_EQ(Narrow(Defaults.Options.Cache), "-C");
	EXPECT_EQ(Narrow(Defaults.Options.Game), "--dry-run");
	EXPECT_FLOAT_EQ(Parse({"C", "G"}).Options.MinRate, 75.f);

	// GAME alone leaves CACHE to the game's ini; --known gathers folders.
	const FParsed GameAlone = Parse({"--ini", "My.ini", "--known=Backup", "--known", "Server/Maps", "G"});
	ASSERT_EQ(GameAlone.Command, ERestoreCommand::Run) << GameAlone.Error;
	// An empty Cache is how the options say that no CACHE was given.
	EXPECT_EQ(Narrow(GameAlone.Options.Cache), "");
	EXPECT_EQ(Narrow(GameAlone.Options.Game), "G");
	EXPECT_EQ(Narrow(GameAlone.Options.IniPath), "My.ini");
	// Has to stop the test on failure, because the next check reads the second folder.
	ASSERT_EQ(GameAlone.Options.KnownFolders.Num(), 2);
	EXPECT_EQ(Narrow(GameAlone.Options.KnownFolders(1)), "Server/Maps");
}

// An option that wants a value takes the next word whatever it looks like: "-5" is refused as a
// rate, not as an unknown option. At the end of the line there is no next word, which gives "wants
// a value". A missing CACHE is allowed, but an empty one is not.
TEST(RestoreOptions, WrongUsageSaysWhatIsWrong)
{
	const struct
	{
		std::vector<std::string> Words;
		const char* Error;
	} Cases[] = {
		{{}, "GAME is needed (and CACHE unless the game's ini names it)"},
		{{"--dry-run"}, "GAME is needed (and CACHE unless the game's ini names it)"},
		{{"C", "G", "H"}, "one CACHE and one GAME, not 3 folders"},
		{{"--dry", "C", "G"}, "unknown option \"--dry\""},
		{{"-x", "C", "G"}, "unknown option \"-x\""},
		{{"--min-rate", "abc", "C", "G"}, "--min-rate wants a number from 0 to 100, not \"abc\""},
		{{"--min-rate", "101", "C", "G"}, "--min-rate wants a number from 0 to 100, not \"101\""},
		{{"--min-rate", "-5", "C", "G"}, "--min-rate wants a number from 0 to 100, not \"-5\""},
		{{"--min-rate=", "C", "G"}, "--min-rate wants a number from 0 to 100, not \"\""},
		{{"C", "G", "--min-rate"}, "--min-rate wants a value"},
		{{"--json=", "C", "G"}, "--json wants a file name"},
		{{"--folder", "utx", "C", "G"}, "--folder wants EXT=DIR, not \"utx\""},
		{{"--folder", "=Tex", "C", "G"}, "--folder wants EXT=DIR, not \"=Tex\""},
		{{"--folder", "utx=../x", "C", "G"}, "--folder utx=../x: the folder cannot be used (the name holds \"..\")"},
		{{"--folder", "utx=..", "C", "G"}, "--folder utx=..: the folder cannot be used (the name holds \"..\")"},
		{{"--folder", "u/x=Tex", "C", "G"}, "--folder u/x=Tex: the extension cannot be used (the name holds a path separator)"},
		{{"", "G"}, "CACHE and GAME must not be empty"},
		{{""}, "CACHE and GAME must not be empty"},
		{{"--ini=", "G"}, "--ini wants a file name"},
		{{"--known", "", "G"}, "--known wants a folder"},
		{{"G", "--known"}, "--known wants a value"},
	};
	for (const auto& Case : Cases)
	{
		const FParsed Parsed = Parse(Case.Words);
		// The expected error doubles as the label of the case.
		EXPECT_EQ(Parsed.Command, ERestoreCommand::Usage) << Case.Error;
		EXPECT_EQ(Parsed.Error, Case.Error);
	}
}

TEST(RestoreOptions, HelpAndVersionAnywhereBeforeTheEndOfOptions)
{
	// RestoreRequestOf works on the raw words and their count, before any of them is parsed as an
	// option.
	auto Request = [](std::vector<const char16_t*> Words) { return RestoreRequestOf(Words.data(), (INT)Words.size()); };
	EXPECT_EQ(Request({u"--help"}), ERestoreCommand::Help);
	EXPECT_EQ(Request({u"C", u"-h", u"G"}), ERestoreCommand::Help);
	EXPECT_EQ(Request({u"/?"}), ERestoreCommand::Help);
	EXPECT_EQ(Request({u"--dry-run", u"--version"}), ERestoreCommand::Version);
	// Behind "--" the word "--help" is a folder name, so this is an ordinary run.
	EXPECT_EQ(Request({u"--", u"--help", u"G"}), ERestoreCommand::Run);
	EXPECT_EQ(Request({u"C", u"G"}), ERestoreCommand::Run);
	// No words at all is still Run here; it is ParseRestoreArguments that turns the missing GAME
	// into Usage.
	EXPECT_EQ(Request({}), ERestoreCommand::Run);
}
