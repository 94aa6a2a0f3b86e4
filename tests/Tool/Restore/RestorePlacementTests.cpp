// What becomes of a planned file: the decision from what the run finds
// where the file would go, every outcome and the order of the questions,
// and the outcome of a copy from the file manager's result.
#include <gtest/gtest.h>

#include <algorithm>

#include "RestorePlacement.h"
#include "TestEnvironment.h"

namespace
{
	// Narrows a path and turns its backslashes into slashes, so that one expected text fits either
	// separator. The tests below use it for destinations and for details that hold a path.
	// DecidePlacement is tested first, against a table of answers that also records the questions;
	// CopiedPlacement, which turns the result of a finished copy into an outcome, comes after it.
	std::string Slashed(const FString& Path)
	{
		std::string Text = Narrow(Path);
		std::replace(Text.begin(), Text.end(), '\\', '/');
		return Text;
	}

	// Builds the answer to one question. A null Shown means that nothing was found. bPlanned marks
	// a file that this run is going to write rather than one already on the disk, and bOtherCase a
	// name that differs in its case alone.
	FFoundFile Found(const char* Shown, BYTE bPlanned = 0, BYTE bOtherCase = 0)
	{
		FFoundFile File;
		File.bFound = Shown != nullptr;
		File.Shown = FString(Shown ? Widen(Shown).c_str() : u"");
		File.bPlanned = bPlanned;
		File.bOtherCase = bOtherCase;
		return File;
	}

	// Answers from a table, and notes each question asked: I(nstalled),
	// D(estination), S(ource), F(older), C(ontent), N(ame), O(ther version).
	class FTableFacts : public FPlacementFacts
	{
	public:
		// A test sets just the answers that matter to it. Left as they are, they lead to a copy,
		// as the row "a copy" shows.
		FFoundFile InstalledFile, FolderFile, SameFile, TakenFile, OtherFile;
		// 1 means that the destination does not lie in the cache folder.
		BYTE bOutside = 1;
		ESourceState State = SS_Unchanged;
		DWORD Code = 0;
		// One letter for each question, in the order asked, so a comparison shows a question that
		// is missing, repeated or out of turn.
		std::string Asked;

		FFoundFile InstalledByGuid(const FPackageGuid&) override { Asked += 'I'; return InstalledFile; }
		// Gives two spellings of the same folder. Spelt goes into the destination
		// ("Textures/Walls.utx") and Shown into messages ("GAME/Textures lies in the cache
		// folder"). An empty extension is answered as lying in the cache.
		void Destination(const FString& Extension, FString& Spelt, FString& Shown, BYTE& bOutsideCache) override
		{
			Asked += 'D';
			Spelt = FString(TEXT("Textures"));
			Shown = FString(TEXT("GAME/Textures"));
			bOutsideCache = Extension.Length() ? bOutside : 0;
		}
		// The code is handed out with every state, but the expected details use it just for
		// SS_Unreadable.
		ESourceState Source(const FPlannedFile&, DWORD& OutCode) override { Asked += 'S'; OutCode = Code; return State; }
		FFoundFile FolderNamed(const FString&, const FString&) override { Asked += 'F'; return FolderFile; }
		FFoundFile SameContent(const FString&, const FString&, const FPlannedFile&) override { Asked += 'C'; return SameFile; }
		FFoundFile NameTaken(const FString&, const FString&) override { Asked += 'N'; return TakenFile; }
		FFoundFile OtherVersion(const FString&, const FString&, const FPackageGuid&) override { Asked += 'O'; return OtherFile; }
	};

	// A file that was read and has the extension "utx". A negative rate, the default, means that
	// it has none; 0 would count as a real rate.
	FPlannedFile Planned(const char* Name, ENameSource Source = NS_CacheIni, FLOAT Rate = -1.f)
	{
		FPlannedFile File;
		File.RelativePath = FString(TEXT("A.uxx"));
		File.bRead = 1;
		File.Name = FString(Widen(Name).c_str());
		File.Extension = FString(TEXT("utx"));
		File.NameSource = Source;
		File.bHasRate = Rate >= 0.f;
		File.Rate = Rate;
		return File;
	}
}

// A file that was not read raises no question. One that cannot be given a place (unnamed, below
// the rate, refused name) is only looked up by GUID, hence "I". The others go through D, S, F, C,
// I, N and O and stop at the first answer that settles them. With the minimum at 75, a rate of
// 74.9 is below it and 75 itself is copied.
TEST(RestorePlacement, EachOutcomeIsDecidedOnceInItsOrder)
{
	// The system's own text for the error is fetched rather than written out, as it can differ
	// between systems.
	const FString Denied = FString(appSystemErrorText(PLAT_ERROR_ACCESS_DENIED));
	const struct
	{
		const char* What;
		FPlannedFile File;
		// Changes the table before the decision. The lambdas capture nothing, so they convert to a
		// plain function pointer.
		void (*Set)(FTableFacts&);
		BYTE bCopy;
		ERestoreOutcome Outcome;
		std::string Detail, Destination, InstalledAs, Asked;
	} Cases[] = {
		{"not read", [] { FPlannedFile F; F.ReadFailure = FString(TEXT("bad tag")); return F; }(), [](FTableFacts&) {}, 0, RO_Unreadable, "bad tag", "", "", ""},
		{"unnamed", Planned(""), [](FTableFacts&) {}, 0, RO_Unnamed, "", "", "", "I"},
		{"unnamed, installed", Planned(""), [](FTableFacts& F) { F.InstalledFile = Found("Textures/Old.utx"); }, 0, RO_AlreadyInstalled, "as Textures/Old.utx", "", "Textures/Old.utx", "I"},
		{"below the rate", Planned("Walls", NS_CrossReference, 74.9f), [](FTableFacts&) {}, 0, RO_BelowRate, "", "", "", "I"},
		{"below the rate, planned in this run", Planned("Walls", NS_CrossReference, 10.f), [](FTableFacts& F) { F.InstalledFile = Found("Textures/W.utx", 1); }, 0, RO_AlreadyInstalled, "as Textures/W.utx, planned in this run", "", "Textures/W.utx", "I"},
		{"at the rate", Planned("Walls", NS_CrossReference, 75.f), [](FTableFacts&) {}, 1, RO_Copied, "", "Textures/Walls.utx", "", "DSFCINO"},
		{"refused name", Planned("CON"), [](FTableFacts&) {}, 0, RO_RefusedName, "\"CON.utx\": the name is a reserved device name", "", "", "I"},
		{"refused name, installed", Planned("a:b"), [](FTableFacts& F) { F.InstalledFile = Found("Textures/ab.utx"); }, 0, RO_AlreadyInstalled, "as Textures/ab.utx", "", "Textures/ab.utx", "I"},
		{"destination in the cache", Planned("Walls"), [](FTableFacts& F) { F.bOutside = 0; }, 0, RO_CopyFailed, "GAME/Textures lies in the cache folder, which is only read", "Textures/Walls.utx", "", "D"},
		{"cache file gone", Planned("Walls"), [](FTableFacts& F) { F.State = SS_Gone; }, 0, RO_SourceChanged, "", "Textures/Walls.utx", "", "DS"},
		{"cache file changed", Planned("Walls"), [](FTableFacts& F) { F.State = SS_Changed; }, 0, RO_SourceChanged, "", "Textures/Walls.utx", "", "DS"},
		{"cache file unreadable", Planned("Walls"), [](FTableFacts& F) { F.State = SS_Unreadable; F.Code = PLAT_ERROR_ACCESS_DENIED; }, 0, RO_CopyFailed, "the cache file could not be read: " + Narrow(Denied), "Textures/Walls.utx", "", "DS"},
		{"a folder has the name", Planned("Walls"), [](FTableFacts& F) { F.FolderFile = Found("Textures/walls.utx"); F.SameFile = Found("Textures/Walls.utx"); }, 0, RO_Conflict, "a folder Textures/walls.utx is there", "Textures/Walls.utx", "", "DSF"},
		{"the same bytes", Planned("Walls"), [](FTableFacts& F) { F.SameFile = Found("Textures/Walls.utx"); F.InstalledFile = Found("Maps/W.utx"); }, 0, RO_AlreadyThere, "", "Textures/Walls.utx", "", "DSFC"},
		{"the same bytes in another case", Planned("Walls"), [](FTableFacts& F) { F.SameFile = Found("Textures/WALLS.UTX", 0, 1); }, 0, RO_AlreadyThere, "as Textures/WALLS.UTX", "Textures/Walls.utx", "", "DSFC"},
		{"the same bytes planned", Planned("Walls"), [](FTableFacts& F) { F.SameFile = Found("Textures/Walls.utx", 1); }, 0, RO_AlreadyThere, "planned in this run", "Textures/Walls.utx", "", "DSFC"},
		{"installed by GUID", Planned("Walls"), [](FTableFacts& F) { F.InstalledFile = Found("Maps/W.utx"); F.TakenFile = Found("Textures/Walls.utx"); }, 0, RO_AlreadyInstalled, "as Maps/W.utx", "Textures/Walls.utx", "Maps/W.utx", "DSFCI"},
		{"other content", Planned("Walls"), [](FTableFacts& F) { F.TakenFile = Found("Textures/walls.utx"); F.OtherFile = Found("Maps/Walls.utx"); }, 0, RO_Conflict, "Textures/walls.utx holds other content", "Textures/Walls.utx", "", "DSFCIN"},
		{"other content planned", Planned("Walls"), [](FTableFacts& F) { F.TakenFile = Found("Textures/Walls.utx", 1); }, 0, RO_Conflict, "planned in this run", "Textures/Walls.utx", "", "DSFCIN"},
		{"another version", Planned("Walls"), [](FTableFacts& F) { F.OtherFile = Found("Maps/Walls.utx"); }, 0, RO_Conflict, "another version at Maps/Walls.utx", "Textures/Walls.utx", "Maps/Walls.utx", "DSFCINO"},
		{"a copy", Planned("Walls", NS_KnownPackage), [](FTableFacts&) {}, 1, RO_Copied, "", "Textures/Walls.utx", "", "DSFCINO"},
	};
	for (const auto& Case : Cases)
	{
		// Fresh facts for each row, so that neither answers nor noted questions carry over to the
		// next.
		FTableFacts Facts;
		Case.Set(Facts);
		const FPlacementDecision Decision = DecidePlacement(Case.File, 75.f, Facts);
		EXPECT_EQ(Decision.bCopy, Case.bCopy) << Case.What;
		// With bCopy set the outcome is still open until the copy has been made, so it is not
		// compared, and the RO_Copied in those rows is there for the reader.
		if (!Case.bCopy)
		{
			EXPECT_EQ(Decision.Placement.Outcome, Case.Outcome) << Case.What;
		}
		EXPECT_EQ(Narrow(Decision.Placement.Detail), Case.Detail) << Case.What;
		// Filled as soon as D has been asked, even when no copy follows; empty in the rows that
		// stop before it.
		EXPECT_EQ(Slashed(Decision.Placement.Destination), Case.Destination) << Case.What;
		// Also filled for a conflict with another version, where it names that other file, and not
		// just for an installed package.
		EXPECT_EQ(Narrow(Decision.Placement.InstalledAs), Case.InstalledAs) << Case.What;
		EXPECT_EQ(Facts.Asked, Case.Asked) << Case.What;
	}
}

TEST(RestorePlacement, AnEmptyExtensionIsRefusedBeforeAnyFolderIsLookedAt)
{
	FPlannedFile File = Planned("Walls");
	File.Extension = FString();
	FTableFacts Facts;
	const FPlacementDecision Decision = DecidePlacement(File, 75.f, Facts);
	EXPECT_EQ(Decision.Placement.Outcome, RO_RefusedName);
	EXPECT_EQ(Narrow(Decision.Placement.Detail), "\"Walls.\": the extension is empty");
	// The installed copy is still looked for, since finding one would settle the file despite its
	// unusable name. D must not follow, as there is no extension to choose a folder by.
	EXPECT_EQ(Facts.Asked, "I");
}

// A copy that failed to write gets words of its own for a full disk and for a name that is too
// long; other errors name the folder and end in the system's text.
TEST(RestorePlacement, ACopyEndsInOneOutcomeWithItsReason)
{
	// Hides the helper function of the same name inside this test.
	FPlacement Planned;
	Planned.Destination = FString(TEXT("Textures/Walls.utx"));
	const FString Folder(TEXT("GAME/Textures"));
	const struct
	{
		ECopyResult Result;
		DWORD Error;
		// Decides between the two outcomes of CR_DestExists: with the same content the file is
		// already there, with other content it is a conflict.
		BOOL bSameContent;
		// Empty when no temporary file stayed behind.
		const char* LeftTemp;
		ERestoreOutcome Outcome;
		std::string Detail; // the start of it, where the system's text follows
	} Cases[] = {
		{CR_Ok, 0, 0, "", RO_Copied, ""},
		{CR_DestExists, 0, 1, "", RO_AlreadyThere, "appeared while copying"},
		{CR_DestExists, 0, 0, "", RO_Conflict, "appeared while copying"},
		{CR_SourceChanged, 0, 0, "", RO_SourceChanged, ""},
		{CR_ChangedWhileCopied, 0, 0, "", RO_SourceChanged, "changed while it was copied"},
		{CR_Cancelled, 0, 0, "", RO_CopyFailed, "cancelled by an ending request"},
		{CR_SourceFailed, PLAT_ERROR_ACCESS_DENIED, 0, "", RO_CopyFailed, "the cache file could not be read: "},
		{CR_DestFailed, PLAT_ERROR_DISK_FULL, 0, "", RO_CopyFailed, "the disk is full"},
		{CR_DestFailed, PLAT_ERROR_FILENAME_EXCED_RANGE, 0, "", RO_CopyFailed, "the name is too long"},
		{CR_DestFailed, PLAT_ERROR_ACCESS_DENIED, 0, "", RO_CopyFailed, "GAME/Textures could not be written: "},
		{CR_Failed, PLAT_ERROR_ACCESS_DENIED, 0, "", RO_CopyFailed, "the copy failed: "},
		{CR_DestFailed, PLAT_ERROR_DISK_FULL, 0, ".vr12345678.tmp", RO_CopyFailed, "the disk is full"},
	};
	for (const auto& Case : Cases)
	{
		FCopyResult Result;
		Result.Result = Case.Result;
		Result.Error = Case.Error;
		Result.LeftTemp = FString(Widen(Case.LeftTemp).c_str());
		// Set in every row, also where LeftTemp is empty, to show that the error alone adds
		// nothing to the detail.
		Result.LeftError = PLAT_ERROR_ACCESS_DENIED;
		const FPlacement Placement = CopiedPlacement(Planned, Result, Case.bSameContent, Folder);
		const std::string Detail = Slashed(Placement.Detail);
		EXPECT_EQ(Placement.Outcome, Case.Outcome) << Case.Result << " " << Case.Error;
		EXPECT_EQ(Narrow(Placement.Destination), "Textures/Walls.utx");
		// Searching backwards from position 0 can match at the start alone, so this is a test for
		// a prefix.
		EXPECT_EQ(Detail.rfind(Case.Detail, 0), 0u) << Detail;
		// Every text starts with an empty prefix, so a detail that should be empty needs this
		// check of its own.
		if (Case.Detail.empty())
		{
			EXPECT_EQ(Detail, "");
		}
		// A temporary file that stays is named after the copy's reason.
		const bool bLeft = *Case.LeftTemp != 0;
		// Compared with bLeft in both directions: the words must be there when a file was left and
		// must be missing when none was.
		EXPECT_EQ(Detail.find("; the temporary file GAME/Textures/.vr12345678.tmp could not be removed: ") != std::string::npos, bLeft) << Detail;
	}
}
