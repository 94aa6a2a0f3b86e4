// What restore tells from the finished entries and the facts of a run: each
// file's line, the outcomes counted once, and the summary and the JSON
// report made from the same counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "FFeedbackContextAnsi.h"
#include "RestoreJson.h"
#include "RestoreSummary.h"
#include "TestEnvironment.h"

namespace
{
	// Widens a literal into the string type that the entries and facts hold. The tests build
	// finished entries by hand with the helpers here, without any cache or game folder. The same
	// entries then feed the line of each file and the counts, and the counts go on to the summary
	// and the JSON report.
	FString Text(const char* Ascii)
	{
		return FString(Widen(Ascii).c_str());
	}

	// Makes a finished entry from its outcome. Only RO_Unreadable counts as not read; it keeps the
	// default name and extension unless the caller blanks them. The extra info starts with a
	// space, which is why the line of an unnamed file reads "extrainfo: Leaf". The needs start
	// empty and are added by Needing.
	FRestoreEntry Entry(ERestoreOutcome Outcome, const char* Name = "Walls", const char* Extension = "utx", const char* Destination = "", const char* Detail = "")
	{
		FPlannedFile File;
		File.RelativePath = Text("A.uxx");
		File.bRead = Outcome != RO_Unreadable;
		File.Name = Text(Name);
		File.Extension = Text(Extension);
		File.NameSource = NS_CacheIni;
		File.ExtraInfo = Text(" Leaf");
		FPlacement Placement;
		Placement.Outcome = Outcome;
		Placement.Destination = Text(Destination);
		Placement.Detail = Text(Detail);
		return FRestoreEntry(File, Placement, TArray<FString>());
	}

	// Takes the entry by value, so it can wrap a call of Entry inside a table and return the
	// changed copy.
	FRestoreEntry Needing(FRestoreEntry Entry, std::initializer_list<const char*> Needs)
	{
		for (const char* Need : Needs)
			Entry.NeedsNotInGame.Append(Text(Need));
		return Entry;
	}

	// Changes the source of the name together with the rate, so that the line reads "cross
	// reference, rate ..." instead of "cache.ini".
	FRestoreEntry Rated(FRestoreEntry Entry, FLOAT Rate)
	{
		Entry.NameSource = NS_CrossReference;
		Entry.bHasRate = 1;
		Entry.Rate = Rate;
		return Entry;
	}

	// Stands in for the program's output and gathers what is printed, one line feed after each
	// line. Progress messages are dropped, as they are no part of the summary.
	class FLines : public FFeedbackContextAnsi
	{
	public:
		std::string Lines;
		void Serialize(const TCHAR* Line, EHardcodedName Event) override
		{
			if (Event != HN_Progress)
				Lines += Narrow(Line) + "\n";
		}
	};
}

// The detail and the needs share one pair of brackets, joined by "; " when both are there. A rate
// is shown with one decimal, so 83.333 becomes 83.3, while the minimum of 75 is printed without
// any.
TEST(RestoreReport, EachOutcomeHasTheLineOfItsKind)
{
	const struct
	{
		FRestoreEntry Entry;
		// Turns "copied" into "would copy". The last row is a dry run too, and "already there"
		// keeps its words.
		BOOL bDryRun;
		const char* Line;
	} Cases[] = {
		{Entry(RO_Copied, "Walls", "utx", "Textures/Walls.utx"), 0, "copied: A.uxx -> Textures/Walls.utx [cache.ini]"},
		{Entry(RO_Copied, "Walls", "utx", "Textures/Walls.utx"), 1, "would copy: A.uxx -> Textures/Walls.utx [cache.ini]"},
		{Rated(Entry(RO_AlreadyThere, "Walls", "utx", "Textures/Walls.utx", "as Textures/walls.utx"), 83.333f), 0, "already there: A.uxx -> Textures/Walls.utx [cross reference, rate 83.3] (as Textures/walls.utx)"},
		{Entry(RO_AlreadyInstalled, "Walls", "utx", "Textures/Walls.utx", "as Maps/W.utx"), 0, "already installed: A.uxx -> Textures/Walls.utx [cache.ini] (as Maps/W.utx)"},
		{Entry(RO_AlreadyInstalled, "", "utx", "", "as Maps/W.utx"), 0, "already installed: A.uxx (as Maps/W.utx)"},
		{Entry(RO_Conflict, "Walls", "utx", "Textures/Walls.utx", "planned in this run"), 0, "conflict: A.uxx -> Textures/Walls.utx [cache.ini] (planned in this run)"},
		{Entry(RO_CopyFailed, "Walls", "utx", "Textures/Walls.utx", "the disk is full"), 0, "copy failed: A.uxx -> Textures/Walls.utx [cache.ini] (the disk is full)"},
		{Entry(RO_SourceChanged, "Walls", "utx", "Textures/Walls.utx"), 0, "changed since it was read: A.uxx -> Textures/Walls.utx [cache.ini]"},
		{Rated(Entry(RO_BelowRate), 50.f), 0, "below rate: A.uxx might be Walls.utx [cross reference, rate 50.0, below 75]"},
		{Entry(RO_Unnamed, "", "unr"), 0, "unnamed: A.uxx (ext: unr extrainfo: Leaf)"},
		{Entry(RO_Unreadable, "", "", "", "ReadFile beyond EOF"), 0, "unreadable: A.uxx (ReadFile beyond EOF)"},
		{Entry(RO_RefusedName, "CON", "utx", "", "\"CON.utx\": the name is a reserved device name"), 0, "refused name: A.uxx (\"CON.utx\": the name is a reserved device name)"},
		{Needing(Entry(RO_Copied, "Arena", "unr", "Maps/Arena.unr"), {"FooTex"}), 0, "copied: A.uxx -> Maps/Arena.unr [cache.ini] (needs FooTex: not in the game)"},
		{Needing(Entry(RO_Copied, "Arena", "unr", "Maps/Arena.unr"), {"FooTex", "BarSnd"}), 1, "would copy: A.uxx -> Maps/Arena.unr [cache.ini] (needs FooTex, BarSnd: not in the game)"},
		{Needing(Entry(RO_AlreadyInstalled, "", "unr", "", "as Maps/A.unr"), {"FooTex"}), 0, "already installed: A.uxx (as Maps/A.unr; needs FooTex: not in the game)"},
		{Needing(Entry(RO_AlreadyThere, "Arena", "unr", "Maps/Arena.unr", "planned in this run"), {"FooTex"}), 1, "already there: A.uxx -> Maps/Arena.unr [cache.ini] (planned in this run; needs FooTex: not in the game)"},
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(Narrow(RestoreLineOf(Case.Entry, Case.bDryRun, 75.f)), Case.Line);
}

// Seven entries give five columns. "xyz" is met first but comes after "u" and "utx", which have
// fixed places. An empty extension is counted under ".", and a file that was not read under "-",
// even though its entry here carries "utx".
TEST(RestoreReport, OutcomesAreCountedOncePerColumnAndInAll)
{
	TArray<FRestoreEntry> Entries;
	Entries.Append(Entry(RO_Copied, "Odd", "xyz"));
	Entries.Append(Entry(RO_Unreadable));
	Entries.Append(Entry(RO_Copied, "A", "utx"));
	Entries.Append(Entry(RO_Conflict, "B", "utx"));
	Entries.Append(Entry(RO_Unnamed, "", "u"));
	Entries.Append(Entry(RO_RefusedName, "C", ""));
	Entries.Append(Entry(RO_Copied, "D", "utx"));
	const FRestoreCounts Counts = CountOutcomes(Entries);
	// The kinds' extensions first, then the others as met, "-" last.
	std::vector<std::string> Columns;
	for (INT i = 0; i < Counts.Columns.Num(); i++)
		Columns.push_back(Narrow(Counts.Columns(i)));
	EXPECT_EQ(Columns, (std::vector<std::string>{"u", "utx", "xyz", ".", "-"}));
	const struct
	{
		ERestoreOutcome Outcome;
		// For RO_Copied the cells 0, 2, 1, 0, 0, 3 are A and D under "utx", Odd under "xyz", and 3
		// in all.
		std::vector<INT> Cells; // per column, then in all
	} Rows[] = {
		{RO_Copied, {0, 2, 1, 0, 0, 3}},
		{RO_Conflict, {0, 1, 0, 0, 0, 1}},
		{RO_Unnamed, {1, 0, 0, 0, 0, 1}},
		{RO_RefusedName, {0, 0, 0, 1, 0, 1}},
		{RO_Unreadable, {0, 0, 0, 0, 1, 1}},
		{RO_CopyFailed, {0, 0, 0, 0, 0, 0}},
		{RO_Count, {1, 3, 1, 1, 1, 7}},
	};
	// The row RO_Count holds the totals of the columns: 1 + 3 + 1 + 1 + 1 = 7.
	for (const auto& Row : Rows)
	{
		std::vector<INT> Cells;
		// Runs one step past the last column on purpose; that step asks for column -1, which means
		// all columns together.
		for (INT Column = 0; Column <= Counts.Columns.Num(); Column++)
			Cells.push_back(Counts.Of(Row.Outcome, Column < Counts.Columns.Num() ? Column : -1));
		EXPECT_EQ(Cells, Row.Cells) << Narrow(OutcomeName(Row.Outcome));
	}
	EXPECT_EQ(Counts.Files(), 7);
}

// Both reports are given the same counts and facts, so a number that differs between them comes
// from the way one of them writes it.
TEST(RestoreReport, TheSummaryAndTheJsonTellTheSameCountsAndFacts)
{
	TArray<FRestoreEntry> Entries;
	// Two needs on one file: the reports count packages with an unmet need, not the needs, so both
	// say 1.
	Entries.Append(Needing(Entry(RO_Copied, "A", "utx", "Textures/A.utx"), {"FooTex", "BarSnd"}));
	Entries.Append(Entry(RO_CopyFailed, "B", "utx", "Textures/B.utx", "the disk is full"));
	Entries.Append(Entry(RO_Unreadable));
	FRestoreFacts Facts;
	Facts.Cache = Text("Cache");
	Facts.Game = Text("Game");
	Facts.MinRate = 75.f;
	Facts.IniPath = Text("Game/System/Game.ini");
	Facts.bHasPurgeCacheDays = 1;
	Facts.PurgeCacheDays = 30;
	// The number for the known folders is not set, and the summary shows it as 0.
	Facts.PassedOverInGame = 2;
	Facts.TemporaryFiles.Append(Text("Textures/.vr12345678.tmp"));
	const FRestoreCounts Counts = CountOutcomes(Entries);

	FLines Lines;
	// PrintRestoreSummary writes to the global GFeedback. The old one must be back before this
	// test ends, because Lines is a local object and the global would otherwise point at a dead
	// one.
	FFeedbackContext* Saved = GFeedback;
	GFeedback = &Lines;
	PrintRestoreSummary(Counts, Facts);
	GFeedback = Saved;
	// The whole text is compared, with column widths and line order. Outcomes that did not occur
	// keep their row of zeros, while extensions that did not occur get no column.
	EXPECT_EQ(Lines.Lines,
		"Summary: 3 cache files\n"
		"outcome                      utx     - total\n"
		"copied                         1     0     1\n"
		"already there                  0     0     0\n"
		"already installed              0     0     0\n"
		"conflict                       0     0     0\n"
		"below rate                     0     0     0\n"
		"unnamed                        0     0     0\n"
		"unreadable                     0     1     1\n"
		"refused name                   0     0     0\n"
		"copy failed                    1     0     1\n"
		"total                          2     1     3\n"
		"Packages that need one the game does not have (in none of its folders, no stock package, not restored in this run; see \"needs\" above): 1\n"
		"Temporary files of a copy in the game folders, left by an interrupted run or one still going (left as they are): 1\n"
		"  Textures/.vr12345678.tmp\n"
		"Passed over, as they cannot be read as packages (left as they are): 2 files in the game's folders, 0 in the known folders\n"
		"The game deletes cache files unused for 30 days (PurgeCacheDays=30 in [Core.System] of Game/System/Game.ini); PurgeCacheDays=0 there keeps them\n");

	// Text that is not valid JSON makes parse throw, which fails the test before any value is
	// compared.
	const nlohmann::json Json = nlohmann::json::parse(RestoreReportText(Entries, Counts, Facts, 0));
	EXPECT_EQ(Json["totals"]["copied"], 1);
	EXPECT_EQ(Json["totals"]["copy failed"], 1);
	EXPECT_EQ(Json["totals"]["total"], 3);
	EXPECT_EQ(Json["totalsByExtension"]["utx"]["total"], 2);
	// The unreadable file sits under "-" here as well, so "utx" has a total of 2 and not 3.
	EXPECT_EQ(Json["totalsByExtension"]["-"]["unreadable"], 1);
	EXPECT_EQ(Json["files"].size(), 3u);
	// The files keep the order of the entries, so index 1 is the one whose copy failed.
	EXPECT_EQ(Json["files"][1]["detail"], "the disk is full");
	EXPECT_EQ(Json["files"][0]["needsNotInGame"], nlohmann::json::array({"FooTex", "BarSnd"}));
	// A file with nothing missing has an empty list, not a null or an absent key.
	EXPECT_EQ(Json["files"][1]["needsNotInGame"], nlohmann::json::array());
	EXPECT_EQ(Json["filesNeedingNotInGame"], 1);
	EXPECT_EQ(Json["purgeCacheDays"], 30);
	EXPECT_EQ(Json["passedOver"]["gameFolders"], 2);
	EXPECT_EQ(Json["temporaryFiles"][0], "Textures/.vr12345678.tmp");
}
