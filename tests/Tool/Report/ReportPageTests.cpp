// The page made from facts: the parts each kind of file shows, the
// stripped textures' one line, the counts, and that the same facts give
// the same bytes.
#include <gtest/gtest.h>

#include "ReportPage.h"
#include "ReportPageFile.h"
#include "TestEnvironment.h"

namespace
{
	// A file that was read, with the same extension, size and version whatever its kind. That is
	// why the map's link below reads DM-Deck.utx and the size row reads 1,234,567 bytes.
	FReportEntry Entry(const char* Path, EPackageKind Kind, const char* Name, ENameSource Source)
	{
		FReportEntry Made;
		Made.RelativePath = FString(Widen(Path).c_str());
		Made.bRead = 1;
		Made.Kind = Kind;
		Made.Name = FString(Widen(Name).c_str());
		Made.NameSource = Source;
		Made.Extension = TEXT("utx");
		Made.Size = 1234567;
		Made.Version = 69;
		return Made;
	}

	// With bPixels the picture has a PNG and no reason; without it, a reason and no PNG. bStripped
	// matters only in the second case.
	FReportPicture Picture(const char* Name, bool bPixels, bool bStripped = false)
	{
		FReportPicture Made;
		Made.Name = FString(Widen(Name).c_str());
		Made.Width = 256;
		Made.Height = 128;
		Made.Format = TEXT("P8");
		// Only the first four bytes of a PNG. The page embeds them as they are, so the checks can
		// look for their short base 64 form, iVBORw==.
		if (bPixels)
			Made.Png = {0x89, 'P', 'N', 'G'};
		else
		{
			Made.Why = bStripped ? TEXT("no pixel data") : TEXT("format 9, no picture");
			Made.bStripped = bStripped;
		}
		return Made;
	}

	// Cuts one file's section out of the page: finds the row with its path, goes back to the
	// section's opening tag and on to the closing one. A path that is not on the page gives an
	// empty string, in which a check that something is absent would pass; pair such a check with
	// one for something present, as for B.uxx below.
	std::string SectionOf(const std::string& Page, const char* Path)
	{
		const size_t At = Page.find(std::string("<tr><th>Cache file</th><td>") + Path + "</td></tr>");
		if (At == std::string::npos)
			return "";
		const size_t Start = Page.rfind("<section class=\"file\"", At);
		return Page.substr(Start, Page.find("</section>", At) - Start);
	}
}

TEST(ReportPage, EachKindShowsWhatItHolds)
{
	FReportFacts Facts;
	Facts.Cache = TEXT("cache");
	FReportEntry Walls = Entry("A.uxx", PK_Textures, "Walls", NS_CacheIni);
	Walls.Pictures = {Picture("Brick", true), Picture("Odd", false)};
	// Pictures that are counted but not listed; the page shows them as "and 3 more".
	Walls.MorePictures = 3;
	// Every listed picture is stripped, so the page gives one line in place of figures. Its number
	// takes in the unlisted one: 2 + 1 = 3 textures.
	FReportEntry Bare = Entry("B.uxx", PK_Textures, "Bare", NS_CrossReference);
	Bare.bHasRate = 1;
	Bare.Rate = 83.33f;
	Bare.Pictures = {Picture("One", false, true), Picture("Two", false, true)};
	Bare.MorePictures = 1;
	FReportEntry Map = Entry("C.uxx", PK_Level, "DM-Deck", NS_CacheIni);
	Map.Title = TEXT("Deck <16>");
	Map.Author = TEXT("Someone");
	Map.IdealPlayerCount = TEXT("2-4");
	Map.bHasScreenshot = 1;
	Map.Screenshot = Picture("Shot", true);
	// One need in each state. Only the ND_Missing one puts the map among those with missing needs.
	Map.Needs = {{TEXT("Walls"), ND_InCache, TEXT("A.uxx")}, {TEXT("Engine"), ND_Stock, FString()}, {TEXT("Gone"), ND_Missing, FString()}};
	FReportEntry Tune = Entry("D.uxx", PK_Music, "Tune", NS_ScriptSelfRef);
	Tune.MusicFormat = TEXT("s3m");
	Tune.MusicTitle = TEXT("Title & more");
	// No name and no source, so this is the one unknown file. One of its sounds has data, which
	// keeps the list with a line for each sound instead of the single stripped line that Quiet
	// gets.
	FReportEntry Hums = Entry("E.uxx", PK_Sounds, "", NS_None);
	Hums.Sounds = {{TEXT("Hum"), TEXT("1.00 s, 22050 Hz, 16-bit mono"), 0}, {TEXT("Gone"), TEXT("no sound data"), 1}};
	Hums.MoreSounds = 2;
	FReportEntry Quiet = Entry("G.uxx", PK_Sounds, "Quiet", NS_CacheIni);
	Quiet.Sounds = {{TEXT("Gone"), TEXT("no sound data"), 1}};
	// Only a path and a failure: bRead is left as it is by default, and the page shows the reason
	// in place of contents.
	FReportEntry Lost;
	Lost.RelativePath = TEXT("F.uxx");
	Lost.Failure = TEXT("ReadFile beyond EOF 40+4/40");
	// The map is the third entry: its link goes to #file-3, and the last check changes it as
	// Entries[2]. Keep the three in step when adding entries.
	Facts.Entries = {Walls, Bare, Map, Tune, Hums, Lost, Quiet};

	const std::string Page = ReportPageText(Facts);
	// rfind from position 0 can match only at the very start, so this checks that the page begins
	// with the opening.
	EXPECT_EQ(Page.rfind(GReportPageOpening, 0), 0u);
	EXPECT_EQ(Page, ReportPageText(Facts)) << "the same facts give the same bytes";

	const std::string Textures = SectionOf(Page, "A.uxx");
	EXPECT_NE(Textures.find("<img src=\"data:image/png;base64,iVBORw==\" alt=\"Brick\">"), std::string::npos) << Textures;
	EXPECT_NE(Textures.find("Odd<br>256&#xD7;128 P8<br><span class=\"note\">no picture: format 9, no picture</span>"), std::string::npos) << Textures;
	EXPECT_NE(Textures.find("<p>and 3 more</p>"), std::string::npos);
	EXPECT_NE(Textures.find("<tr><th>Size</th><td>1,234,567 bytes</td></tr>"), std::string::npos);
	const std::string Stripped = SectionOf(Page, "B.uxx");
	// Checked before the absence of figures, since it proves that the section was found.
	EXPECT_NE(Stripped.find("<p class=\"note stripped\">3 textures, no pixel data (stripped)</p>"), std::string::npos) << Stripped;
	EXPECT_EQ(Stripped.find("<figure"), std::string::npos);
	// The rate 83.33 is shown with one decimal, and only for a name that came from a cross
	// reference.
	EXPECT_NE(Stripped.find("Bare <span class=\"how\">(cross reference, rate 83.3)</span>"), std::string::npos);
	const std::string Level = SectionOf(Page, "C.uxx");
	EXPECT_NE(Level.find("<tr><th>Title</th><td>Deck &lt;16&gt;</td></tr>"), std::string::npos) << Level;
	EXPECT_NE(Level.find("<tr><th>Ideal player count</th><td>2-4</td></tr>"), std::string::npos);
	EXPECT_NE(Level.find("<figure class=\"screenshot\"><img src=\"data:image/png;base64,iVBORw==\" alt=\"Shot\">"), std::string::npos);
	EXPECT_NE(Level.find("<li>Gone: <span class=\"missing\">not in the cache</span></li>"), std::string::npos) << "without GAME";
	// A file can carry several states at once, separated by spaces; this map is both named and
	// short of a need.
	EXPECT_NE(Level.find("data-states=\"named missing-needs\""), std::string::npos);
	EXPECT_NE(SectionOf(Page, "D.uxx").find("<p class=\"music\">Music: s3m, &#x201C;Title &amp; more&#x201D;</p>"), std::string::npos);
	const std::string Sounds = SectionOf(Page, "E.uxx");
	EXPECT_NE(Sounds.find("<li>Hum: 1.00 s, 22050 Hz, 16-bit mono</li>"), std::string::npos) << Sounds;
	EXPECT_NE(Sounds.find("<li>Gone: no sound data</li>"), std::string::npos);
	EXPECT_NE(Sounds.find("<p>and 2 more</p>"), std::string::npos);
	EXPECT_NE(SectionOf(Page, "G.uxx").find("<p class=\"note stripped\">1 sound, no sound data (stripped)</p>"), std::string::npos);
	EXPECT_NE(Sounds.find("<tr><th>Name</th><td>unknown</td></tr>"), std::string::npos);
	EXPECT_NE(SectionOf(Page, "F.uxx").find("<span class=\"reason\">ReadFile beyond EOF 40+4/40</span>"), std::string::npos);

	// The seven are Walls, Bare, DM-Deck, Tune and Quiet with names, Hums without one and Lost
	// unreadable: 5 + 1 + 1. Of the five names only Bare's rests on a rate, which leaves 4
	// certain.
	EXPECT_NE(Page.find("<p id=\"counts\">7 cache files found, 5 named (4 certain, 1 by rate), 1 unknown, 1 unreadable</p>"), std::string::npos);
	EXPECT_NE(Page.find("<p id=\"missing-needs\">Maps with missing needs: 1</p>"), std::string::npos);
	EXPECT_NE(Page.find("<li><a href=\"#file-3\">DM-Deck.utx</a></li>"), std::string::npos);
	// The kinds count files, not pictures: A.uxx and B.uxx make 2.
	EXPECT_NE(Page.find("<tr><td>textures</td><td class=\"count\">2</td></tr>"), std::string::npos);
	// A map without a known name goes by its title.
	Facts.Entries[2].Name = FString();
	// The title is escaped like any outside text, and no extension is added to it.
	EXPECT_NE(ReportPageText(Facts).find("<h2>Deck &lt;16&gt; <span class=\"kind\">map</span></h2>"), std::string::npos);
}
