#include "RestoreJson.h"
#include "FInstalledPackages.h"
#include "UnUtf8.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace
{
	nlohmann::json TextOrNull(const FString& Text)
	{
		return Text.Length() ? nlohmann::json(appToUtf8(Text)) : nlohmann::json();
	}

	// The full rate, with the six decimals of the sort's log (restore's own
	// lines round it to one).
	double PrintedRate(FLOAT Rate)
	{
		return std::round((double)Rate * 1e6) / 1e6;
	}

	nlohmann::json EntryJson(const FRestoreEntry& Entry, BOOL bDryRun)
	{
		nlohmann::json Json;
		Json["path"] = appToUtf8(Entry.RelativePath);
		Json["kind"] = Entry.bRead ? nlohmann::json(appToUtf8(FString(KindWord(Entry.Kind)))) : nlohmann::json();
		Json["extension"] = TextOrNull(Entry.Extension);
		Json["name"] = TextOrNull(Entry.Name);
		Json["nameSource"] = appToUtf8(FString(NameSourceText(Entry.NameSource)));
		Json["rate"] = Entry.bHasRate ? nlohmann::json(PrintedRate(Entry.Rate)) : nlohmann::json();
		Json["extraInfo"] = appToUtf8(Entry.ExtraInfo);
		Json["destination"] = TextOrNull(Entry.Destination);
		Json["outcome"] = appToUtf8(FString(OutcomeName(Entry.Outcome, bDryRun)));
		Json["detail"] = TextOrNull(Entry.Detail);
		Json["guid"] = Entry.bRead && !IsNullGuid(Entry.Guid) ? nlohmann::json(appToUtf8(GuidText(Entry.Guid))) : nlohmann::json();
		Json["installedAs"] = TextOrNull(Entry.InstalledAs);
		nlohmann::json Needs = nlohmann::json::array();
		for (INT i = 0; i < Entry.NeedsNotInGame.Num(); i++)
			Needs.push_back(appToUtf8(Entry.NeedsNotInGame(i)));
		Json["needsNotInGame"] = Needs;
		return Json;
	}

	// What of the game's ini the run used: the ini, each Paths= entry and
	// what became of it, the folder of each extension.
	void AddGameFolders(nlohmann::json& Report, const FRestoreFacts& Facts)
	{
		Report["ini"] = TextOrNull(Facts.IniPath);
		Report["iniNote"] = TextOrNull(Facts.IniNote);
		nlohmann::json Paths = nlohmann::json::array();
		for (INT i = 0; i < Facts.SearchPaths.Num(); i++)
		{
			const FSearchPath& Path = Facts.SearchPaths(i);
			nlohmann::json Json;
			Json["entry"] = appToUtf8(Path.Entry);
			Json["extension"] = TextOrNull(Path.Extension);
			Json["folder"] = Path.Extension.Length() ? nlohmann::json(appToUtf8(Path.Shown)) : nlohmann::json();
			Json["insideGame"] = Path.bWritable != 0;
			Json["note"] = TextOrNull(Path.Why);
			Paths.push_back(Json);
		}
		Report["searchPaths"] = Paths;
		nlohmann::json Written = nlohmann::json::object();
		for (INT i = 0; i < Facts.WriteFolders.Num(); i++)
		{
			const FRestoreFacts::FWriteFolder& Folder = Facts.WriteFolders(i);
			Written[appToUtf8(Folder.Extension)] = { { "folder", appToUtf8(Folder.Folder) }, { "from", appToUtf8(FString(Folder.From)) } };
		}
		Report["writeFolders"] = Written;
		Report["otherExtensionsFolder"] = appToUtf8(Facts.OtherExtensionsFolder);
		nlohmann::json Known = nlohmann::json::array();
		for (INT i = 0; i < Facts.KnownFolders.Num(); i++)
			Known.push_back(appToUtf8(Facts.KnownFolders(i)));
		Report["knownFolders"] = Known;
		Report["passedOver"] = { { "gameFolders", Facts.PassedOverInGame }, { "knownFolders", Facts.PassedOverInKnown } };
		Report["purgeCacheDays"] = Facts.bHasPurgeCacheDays ? nlohmann::json(Facts.PurgeCacheDays) : nlohmann::json();
	}

	// The count of each outcome in the column (-1: of all), and the total.
	nlohmann::json Totals(const FRestoreCounts& Counts, INT Column, BOOL bDryRun)
	{
		nlohmann::json Json = nlohmann::json::object();
		for (INT Outcome = 0; Outcome < RO_Count; Outcome++)
			Json[appToUtf8(FString(OutcomeName((ERestoreOutcome)Outcome, bDryRun)))] = Counts.Of((ERestoreOutcome)Outcome, Column);
		Json["total"] = Counts.Of(RO_Count, Column);
		return Json;
	}

	// The dump escapes C0 (\u000a) but writes DEL and C1 as they are, which
	// a terminal showing the report takes as controls (U+009B opens an
	// escape sequence). Outside the strings JSON text is ASCII, so each
	// such character is a string's and its escape reads back the same.
	std::string EscapeDelAndC1(const std::string& Dump)
	{
		std::string Result;
		Result.reserve(Dump.size());
		static const char Digits[] = "0123456789abcdef";
		for (size_t i = 0; i < Dump.size(); i++)
		{
			const unsigned char Byte = (unsigned char)Dump[i];
			const BOOL C1 = Byte == 0xC2 && i + 1 < Dump.size() && (unsigned char)Dump[i + 1] >= 0x80 && (unsigned char)Dump[i + 1] <= 0x9F;
			if (Byte != 0x7F && !C1)
			{
				Result += Dump[i];
				continue;
			}
			const unsigned char Code = C1 ? (unsigned char)Dump[++i] : Byte;
			Result += "\\u00";
			Result += Digits[Code >> 4];
			Result += Digits[Code & 0xF];
		}
		return Result;
	}
}

std::string RestoreReportText(const TArray<FRestoreEntry>& Entries, const FRestoreCounts& Counts, const FRestoreFacts& Facts, BOOL bAscii)
{
	nlohmann::json Report;
	Report["program"] = "vellimor-restore";
	Report["cache"] = appToUtf8(Facts.Cache);
	Report["game"] = appToUtf8(Facts.Game);
	Report["dryRun"] = Facts.bDryRun != 0;
	Report["minRate"] = (double)Facts.MinRate;
	AddGameFolders(Report, Facts);
	nlohmann::json Files = nlohmann::json::array();
	for (INT i = 0; i < Entries.Num(); i++)
		Files.push_back(EntryJson(Entries(i), Facts.bDryRun));
	Report["files"] = Files;
	Report["totals"] = Totals(Counts, -1, Facts.bDryRun);
	nlohmann::json ByExtension = nlohmann::json::object();
	for (INT i = 0; i < Counts.Columns.Num(); i++)
		ByExtension[appToUtf8(Counts.Columns(i))] = Totals(Counts, i, Facts.bDryRun);
	Report["totalsByExtension"] = ByExtension;
	Report["filesNeedingNotInGame"] = Counts.NeedingNotInGame;
	nlohmann::json Temporary = nlohmann::json::array();
	for (INT i = 0; i < Facts.TemporaryFiles.Num(); i++)
		Temporary.push_back(appToUtf8(Facts.TemporaryFiles(i)));
	Report["temporaryFiles"] = Temporary;
	// The texts are valid UTF-8 (lone surrogates became U+FFFD), so the
	// dump cannot throw.
	return EscapeDelAndC1(Report.dump(2, ' ', bAscii != 0)) + "\n";
}
