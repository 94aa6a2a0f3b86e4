/*
 * Turns the facts gathered about a cache into one HTML string and does no file work itself.
 * ReportPageText drives it: it writes the head with its content policy, then the run table,
 * Summary, FilterBox and a section per entry through AppendFileSection, which hands the package's
 * contents to AppendObjectData. The markup is also an interface to the inline script, which reads
 * the ids, data attributes and option values written here, so they must change together. Helpers
 * that return std::string give finished markup, while FString values still have to pass through
 * Text.
 */
#include "ReportPage.h"
#include "ReportHtml.h"
#include "ReportPageAssets.h"
#include "ReportPageFile.h"
#include "RestoreReport.h"
#include "ToolCommandLine.h"

namespace
{
	// The kinds in the order the summary and the filter list them.
	const EPackageKind GKindOrder[] = { PK_Level, PK_Textures, PK_Sounds, PK_Music, PK_Meshes, PK_Code, PK_Generic };

	// Package names, titles and paths go through here both as element text and inside quoted
	// attributes such as data-name and alt, so the escaping has to hold in both places.
	std::string Text(const FString& Value)
	{
		return HtmlText(Value);
	}

	// Plain digits without grouping, because the script parses data-size and data-order with
	// Number(). GroupedNumber serves where a size is shown to the reader.
	std::string Number(SQWORD Value)
	{
		return std::to_string(Value);
	}

	// Files equals Certain + ByRate + Unknown + Unreadable, as CountsOf puts an entry in exactly
	// one of those four.
	struct FCounts
	{
		INT Files = 0, Certain = 0, ByRate = 0, Unknown = 0, Unreadable = 0, MissingNeeds = 0;
		// Indexed directly by the package kind, so PK_Level has to remain the highest kind value.
		// Unreadable files are not counted here.
		INT ByKind[PK_Level + 1] = {};
	};

	FCounts CountsOf(const FReportFacts& Facts)
	{
		FCounts Counts;
		for (const FReportEntry& Entry : Facts.Entries)
		{
			Counts.Files++;
			// An unreadable file has no kind or name to count, so it leaves the loop before those
			// are looked at.
			if (!Entry.bRead)
			{
				Counts.Unreadable++;
				continue;
			}
			Counts.ByKind[Entry.Kind]++;
			// The source of the name decides the group, not whether Name is filled: an exact
			// source is certain, a cross reference is by rate, and the rest count as unknown.
			if (IsExactNameSource(Entry.NameSource))
				Counts.Certain++;
			else if (Entry.NameSource == NS_CrossReference)
				Counts.ByRate++;
			else
				Counts.Unknown++;
			if (Entry.Kind == PK_Level && Entry.HasMissingNeeds())
				Counts.MissingNeeds++;
		}
		return Counts;
	}

	// The name a file is shown by: its package's file name; when that is
	// unknown, a map's title, else its cache file's name.
	FString ShownName(const FReportEntry& Entry)
	{
		// The result is still unescaped, so callers wrap it in Text. A nameless map titled "Old
		// Mill" is shown as Old Mill, and a nameless file without a title by its relative path.
		if (Entry.Name.Length())
			return Entry.FileName();
		return Entry.Title.Length() ? Entry.Title : Entry.RelativePath;
	}

	std::string HowNamed(const FReportEntry& Entry)
	{
		if (Entry.Name.Length() == 0)
			return "unknown";
		// How is already escaped at this point and is joined below without a second pass, which
		// would show entities as text. A rate of 12.34 adds ", rate 12.3".
		std::string How = HtmlText(NameSourceText(Entry.NameSource));
		if (Entry.bHasRate)
			How += ", rate " + Text(FString::Format(TEXT("%.1f"), Entry.Rate));
		return Text(Entry.Name) + " <span class=\"how\">(" + How + ")</span>";
	}

	const char* InstallWord(EInstallState State)
	{
		// The empty default is not seen on the page, since AppendFileSection leaves the row out
		// for IS_Unknown.
		switch (State)
		{
		case IS_NotInstalled: return "not installed";
		case IS_Installed: return "installed";
		case IS_Conflict: return "conflict";
		default: return "";
		}
	}

	const char* NeedWord(ENeedState State)
	{
		// The default wording supposes that a game was searched. NeedsList replaces it when there
		// was none.
		switch (State)
		{
		case ND_InCache: return "in the cache";
		case ND_Installed: return "installed";
		case ND_Stock: return "stock";
		default: return "missing";
		}
	}

	const char* NeedClass(ENeedState State)
	{
		// These are class names of the style sheet, so renaming one here drops its colour unless
		// GReportPageStyle is changed too.
		switch (State)
		{
		case ND_InCache: return "incache";
		case ND_Installed: return "installed";
		case ND_Stock: return "stock";
		default: return "missing";
		}
	}

	// The words the filter's state box matches, one per state the file is in.
	std::string StatesOf(const FReportEntry& Entry)
	{
		// An unreadable file gets this word alone, so the filter does not also list it under
		// "unknown".
		if (!Entry.bRead)
			return "unreadable";
		// Words are separated by single spaces and hyphenated inside, because the script looks for
		// a whole word with a space on both sides. A named map in conflict that lacks a package
		// gives "named conflict missing-needs", and "installed" does not match "not-installed".
		std::string States = Entry.Name.Length() ? "named" : "unknown";
		if (Entry.Install == IS_Installed)
			States += " installed";
		else if (Entry.Install == IS_Conflict)
			States += " conflict";
		else if (Entry.Install == IS_NotInstalled)
			States += " not-installed";
		if (Entry.HasMissingNeeds())
			States += " missing-needs";
		return States;
	}

	// Value goes in as markup, so the caller must have escaped any text in it. Label is written
	// unescaped too and is meant for literals.
	std::string Row(const char* Label, const std::string& Value)
	{
		return std::string("<tr><th>") + Label + "</th><td>" + Value + "</td></tr>\n";
	}

	// Appended in place: the pictures are most of the page.
	void AppendPicture(std::string& Out, const FReportPicture& Picture, const char* Class)
	{
		// The multiplication sign is written as a character reference to keep the page ASCII. A
		// 256 by 128 picture reads 256, the sign, then 128.
		std::string Caption = Text(Picture.Name) + "<br>" + Number(Picture.Width) + "&#xD7;" + Number(Picture.Height);
		if (Picture.Format.Length())
			Caption += " " + Text(Picture.Format);
		// Empty PNG data is the mark of a picture that could not be shown. Why then takes the
		// place of the image, and the caption stays so that the reader still learns name and size.
		if (Picture.Png.empty())
		{
			Out += std::string("<figure class=\"") + Class + " nopicture\"><figcaption>" + Caption + "<br><span class=\"note\">no picture: " + Text(Picture.Why) + "</span></figcaption></figure>\n";
			return;
		}
		// The image data is appended straight to Out instead of being built in a temporary string,
		// which would copy the largest part of the page once more.
		Out += "<figure class=\"";
		Out += Class;
		Out += "\"><img src=\"";
		AppendPngDataUri(Out, Picture.Png);
		Out += "\" alt=\"" + Text(Picture.Name) + "\"><figcaption>" + Caption + "</figcaption></figure>\n";
	}

	std::string NeedsList(const FReportEntry& Entry, const FReportFacts& Facts)
	{
		if (Entry.Needs.empty())
			return "";
		std::string Out = "<p>Needs:</p>\n<ul class=\"needs\">\n";
		for (const FReportNeed& Need : Entry.Needs)
		{
			// With no game to search, a need that is not in the cache may still be installed
			// somewhere, so the wording claims no more than what was looked at. The class stays
			// "missing" either way.
			const char* Word = Need.State == ND_Missing && Facts.Game.Length() == 0 ? "not in the cache" : NeedWord(Need.State);
			Out += "<li>" + Text(Need.Name) + ": <span class=\"" + NeedClass(Need.State) + "\">" + Word + "</span>";
			if (Need.Where.Length())
				Out += " (" + Text(Need.Where) + ")";
			Out += "</li>\n";
		}
		return Out + "</ul>\n";
	}

	// A package whose textures were all stripped of their pixels says so in
	// one line; the others show a picture, or why not, per texture.
	void AppendPictures(std::string& Out, const FReportEntry& Entry)
	{
		if (Entry.Pictures.empty())
			return;
		// Adds up the flags, so comparing the sum with the number of pictures relies on bStripped
		// being 0 or 1.
		size_t Stripped = 0;
		for (const FReportPicture& Shown : Entry.Pictures)
			Stripped += Shown.bStripped;
		// MorePictures counts textures beyond those listed. With 20 listed and 5 more, the
		// stripped line says "25 textures", while the picture list shows 20 and ends with "and 5
		// more".
		const size_t Textures = Entry.Pictures.size() + Entry.MorePictures;
		if (Stripped == Entry.Pictures.size())
		{
			Out += "<p class=\"note stripped\">" + Number((SQWORD)Textures) + (Textures == 1 ? " texture" : " textures") + ", no pixel data (stripped)</p>\n";
			return;
		}
		Out += "<div class=\"pictures\">\n";
		for (const FReportPicture& Shown : Entry.Pictures)
			AppendPicture(Out, Shown, "texture");
		Out += "</div>\n";
		if (Entry.MorePictures)
			Out += "<p>and " + Number(Entry.MorePictures) + " more</p>\n";
	}

	void AppendObjectData(std::string& Out, const FReportEntry& Entry, const FReportFacts& Facts)
	{
		// The kind limits just the screenshot and the class list. Needs, pictures, music, sounds
		// and notes are written for whatever the entry holds, so a map with its own textures shows
		// both.
		if (Entry.Kind == PK_Level)
		{
			if (Entry.bHasScreenshot)
			{
				Out += "<div class=\"pictures\">\n";
				AppendPicture(Out, Entry.Screenshot, "screenshot");
				Out += "</div>\n";
			}
			else
				Out += "<p class=\"note\">No screenshot.</p>\n";
		}
		if (Entry.Kind == PK_Code && !Entry.Classes.empty())
		{
			Out += "<p>Classes:";
			for (size_t i = 0; i < Entry.Classes.size(); i++)
				Out += (i ? ", " : " ") + Text(Entry.Classes[i]);
			Out += "</p>\n";
		}
		Out += NeedsList(Entry, Facts);
		AppendPictures(Out, Entry);
		// The quotation marks are character references for the same reason as the multiplication
		// sign in AppendPicture: the page must stay ASCII.
		if (Entry.MusicFormat.Length())
			Out += "<p class=\"music\">Music: " + Text(Entry.MusicFormat) + (Entry.MusicTitle.Length() ? ", &#x201C;" + Text(Entry.MusicTitle) + "&#x201D;" : std::string()) + "</p>\n";
		// Sounds follow the rule of AppendPictures: one line when all those listed are stripped,
		// otherwise a list and the number left out. The test for an empty list comes first because
		// 0 stripped of 0 would also compare equal.
		size_t StrippedSounds = 0;
		for (const FReportSound& Sound : Entry.Sounds)
			StrippedSounds += Sound.bStripped;
		const size_t Sounds = Entry.Sounds.size() + Entry.MoreSounds;
		if (!Entry.Sounds.empty() && StrippedSounds == Entry.Sounds.size())
			Out += "<p class=\"note stripped\">" + Number((SQWORD)Sounds) + (Sounds == 1 ? " sound" : " sounds") + ", no sound data (stripped)</p>\n";
		else if (!Entry.Sounds.empty())
		{
			Out += "<ul class=\"sounds\">\n";
			for (const FReportSound& Sound : Entry.Sounds)
				Out += "<li>" + Text(Sound.Name) + ": " + Text(Sound.Description) + "</li>\n";
			Out += "</ul>\n";
			if (Entry.MoreSounds)
				Out += "<p>and " + Number(Entry.MoreSounds) + " more</p>\n";
		}
		for (const FString& Note : Entry.Notes)
			Out += "<p class=\"note\">" + Text(Note) + "</p>\n";
	}

	void AppendFileSection(std::string& Out, const FReportEntry& Entry, size_t Order, const FReportFacts& Facts)
	{
		// Used in data-kind as well as in the heading. The script compares it exactly with the
		// chosen option, so it must be the same text FilterBox writes.
		const std::string Kind = Entry.bRead ? HtmlText(KindWord(Entry.Kind)) : "unreadable";
		// What the search box looks through, joined by spaces. The script lowers the case, so the
		// text is left as it is here.
		const FString Searched = Entry.RelativePath + TEXT(" ") + Entry.Name + TEXT(" ") + Entry.Title + TEXT(" ") + Entry.Author;
		// The id counts from one and data-order from zero: the first entry is "file-1" with order
		// 0. Summary builds its links with the same plus one, and the script uses data-order to
		// restore the cache order and to settle ties.
		Out += "<section class=\"file\" id=\"file-" + Number((SQWORD)Order + 1) + "\" data-order=\"" + Number((SQWORD)Order) + "\" data-kind=\"" + Kind +
			"\" data-states=\"" + StatesOf(Entry) + "\" data-name=\"" + Text(ShownName(Entry)) + "\" data-title=\"" + Text(Entry.Title) +
			"\" data-size=\"" + Number(Entry.Size) + "\" data-text=\"" + Text(Searched) + "\">\n";
		Out += "<h2>" + Text(ShownName(Entry)) + " <span class=\"kind\">" + Kind + "</span></h2>\n";
		Out += "<table class=\"facts\">\n";
		Out += Row("Cache file", Text(Entry.RelativePath));
		// The section ends after the reason, since the facts further down were not read. Its tags
		// must be closed here because the normal ending is skipped.
		if (!Entry.bRead)
		{
			Out += Row("Unreadable", "<span class=\"reason\">" + Text(Entry.Failure) + "</span>");
			Out += "</table>\n</section>\n";
			return;
		}
		Out += Row("Name", HowNamed(Entry));
		Out += Row("Size", GroupedNumber(Entry.Size) + " bytes");
		// A version of zero counts as not known and gets no row. The licensee number is added when
		// it is not zero.
		if (Entry.Version)
			Out += Row("Package version", Number(Entry.Version) + (Entry.Licensee ? " (licensee " + Number(Entry.Licensee) + ")" : std::string()));
		// IS_Unknown is what remains when no game was given, and a row would then claim something
		// that was not checked.
		if (Entry.Install != IS_Unknown)
		{
			std::string State = std::string("<span class=\"") + (Entry.Install == IS_NotInstalled ? "notinstalled" : Entry.Install == IS_Installed ? "installed" : "conflict") + "\">" + InstallWord(Entry.Install) + "</span>";
			if (Entry.Install == IS_Installed)
				State += " as " + Text(Entry.InstalledAs);
			else if (Entry.Install == IS_Conflict)
				State += ": " + Text(Entry.ConflictDetail);
			Out += Row("In the game", State);
		}
		if (Entry.Kind == PK_Level)
		{
			// Ready markup, so it is passed to Row as it is while the real values go through Text.
			const std::string None = "<span class=\"note\">none</span>";
			Out += Row("Title", Entry.Title.Length() ? Text(Entry.Title) : None);
			Out += Row("Author", Entry.Author.Length() ? Text(Entry.Author) : None);
			Out += Row("Ideal player count", Entry.IdealPlayerCount.Length() ? Text(Entry.IdealPlayerCount) : None);
		}
		Out += "</table>\n";
		AppendObjectData(Out, Entry, Facts);
		Out += "</section>\n";
	}

	std::string Summary(const FReportFacts& Facts)
	{
		const FCounts Counts = CountsOf(Facts);
		std::string Out = "<section id=\"summary\">\n<h2>Summary</h2>\n";
		Out += "<p id=\"counts\">" + Text(ReportSummaryLine(Facts)) + "</p>\n";
		Out += "<table class=\"kinds\">\n<tr><th>Kind</th><th>Files</th></tr>\n";
		// Kinds without files are left out of the table, though FilterBox offers them all.
		for (EPackageKind Kind : GKindOrder)
			if (Counts.ByKind[Kind])
				Out += "<tr><td>" + HtmlText(KindWord(Kind)) + "</td><td class=\"count\">" + Number(Counts.ByKind[Kind]) + "</td></tr>\n";
		if (Counts.Unreadable)
			Out += "<tr><td>unreadable</td><td class=\"count\">" + Number(Counts.Unreadable) + "</td></tr>\n";
		Out += "</table>\n";
		Out += "<p id=\"missing-needs\">Maps with missing needs: " + Number(Counts.MissingNeeds) + "</p>\n";
		if (Counts.MissingNeeds)
		{
			Out += "<ul>\n";
			// The same test as in CountsOf, so that the list has as many links as the number above
			// it says. The index is that of the section, which makes the anchors match.
			for (size_t i = 0; i < Facts.Entries.size(); i++)
				if (Facts.Entries[i].Kind == PK_Level && Facts.Entries[i].HasMissingNeeds())
					Out += "<li><a href=\"#file-" + Number((SQWORD)i + 1) + "\">" + Text(ShownName(Facts.Entries[i])) + "</a></li>\n";
			Out += "</ul>\n";
		}
		return Out + "</section>\n";
	}

	std::string FilterBox()
	{
		// Starts hidden and is revealed by the script, so a reader without scripts does not see
		// controls that do nothing.
		std::string Out = "<div id=\"filter\" hidden>\n<label>Find <input type=\"search\" id=\"filter-text\" placeholder=\"name or title\"></label>\n";
		Out += "<label>Kind <select id=\"filter-kind\"><option value=\"\">any</option>";
		// These options have no value attribute, so a browser takes their text as the value, and
		// that is what the script compares with data-kind.
		for (EPackageKind Kind : GKindOrder)
			Out += "<option>" + HtmlText(KindWord(Kind)) + "</option>";
		Out += "<option>unreadable</option></select></label>\n";
		// The values are the words StatesOf writes. A new state needs a word there and an option
		// here.
		Out += "<label>State <select id=\"filter-state\"><option value=\"\">any</option><option value=\"named\">named</option><option value=\"unknown\">name unknown</option>"
			   "<option value=\"unreadable\">unreadable</option><option value=\"installed\">installed</option><option value=\"not-installed\">not installed</option>"
			   "<option value=\"conflict\">conflict</option><option value=\"missing-needs\">missing needs</option></select></label>\n";
		// Apart from "order" and "size", which the script treats as numbers, a value names the
		// data attribute to sort by: "title" reads data-title.
		Out += "<label>Sort by <select id=\"filter-order\"><option value=\"order\">cache order</option><option value=\"name\">name</option>"
			   "<option value=\"title\">title</option><option value=\"kind\">kind</option><option value=\"size\">size</option></select></label>\n";
		Out += "<span id=\"filter-shown\"></span>\n</div>\n";
		return Out;
	}
}

FString ReportSummaryLine(const FReportFacts& Facts)
{
	// Counted by the same function as the tables in Summary, so the line and the tables agree.
	// Named is the sum of certain and by rate, and the four groups add up to the files found.
	const FCounts Counts = CountsOf(Facts);
	return FString::Format(TEXT("%i cache files found, %i named (%i certain, %i by rate), %i unknown, %i unreadable"),
		Counts.Files, Counts.Certain + Counts.ByRate, Counts.Certain, Counts.ByRate, Counts.Unknown, Counts.Unreadable);
}

std::string ReportPageText(const FReportFacts& Facts)
{
	// The same strings are hashed for the policy and written between the tags below. A browser
	// hashes the exact text of the element, so one added space or line break there would make it
	// refuse the style or the script.
	const std::string Style = GReportPageStyle;
	const std::string Script = GReportPageScript;
	// Room for the pictures in base 64 and the text around each file, at once.
	size_t Bytes = 65536;
	// Base 64 makes 4 characters of 3 bytes: 3001 bytes count as 4000 here and take 4004, and the
	// fixed extra covers that rounding and the caption. Too low an estimate costs a reallocation,
	// not correctness.
	for (const FReportEntry& Entry : Facts.Entries)
	{
		Bytes += 2048 + Entry.Screenshot.Png.size() / 3 * 4 + 256;
		for (const FReportPicture& Shown : Entry.Pictures)
			Bytes += Shown.Png.size() / 3 * 4 + 512;
	}
	std::string Out;
	Out.reserve(Bytes);
	// Must come first and unchanged, since IsReportPage knows an earlier page by exactly these
	// bytes.
	Out += GReportPageOpening;
	// Nothing but the page's own style and script, and its embedded
	// pictures: no request goes anywhere.
	Out += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; style-src 'sha256-" + Sha256Base64(Style) +
		"'; script-src 'sha256-" + Sha256Base64(Script) + "'; base-uri 'none'; form-action 'none'\">\n";
	Out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
	Out += "<title>Cache report: " + Text(Facts.Cache) + "</title>\n";
	Out += "<style>" + Style + "</style>\n</head>\n<body>\n";
	Out += "<h1>Cache report</h1>\n<table class=\"run\">\n";
	Out += Row("Cache", Text(Facts.Cache));
	Out += Row("Game", Facts.Game.Length() ? Text(Facts.Game) : std::string("not given: what is installed is not known"));
	if (Facts.Ini.Length())
		Out += Row("Game's ini", Text(Facts.Ini));
	Out += Row("Written by", HtmlText(FString(GToolVersionText)) + ", vellimor-report");
	Out += "</table>\n";
	Out += Summary(Facts);
	Out += FilterBox();
	Out += "<div id=\"files\">\n";
	// The position in Entries is the identity of a section: it gives the anchor, the sort order
	// and the target of the links in Summary.
	for (size_t i = 0; i < Facts.Entries.size(); i++)
		AppendFileSection(Out, Facts.Entries[i], i, Facts);
	// The script stands after the sections because it looks up the filter box and the files as
	// soon as it runs.
	Out += "</div>\n<script>" + Script + "</script>\n</body>\n</html>\n";
	return Out;
}
