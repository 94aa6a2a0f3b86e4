// The restore report in JSON, made with nlohmann/json.
#include "RestoreReport.h"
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
		return Json;
	}

	nlohmann::json Totals(const FRestore& Restore, const FString* Column, BOOL bDryRun)
	{
		nlohmann::json Json = nlohmann::json::object();
		INT Total = 0;
		for (INT Outcome = 0; Outcome < RO_Count; Outcome++)
		{
			INT Count = 0;
			const TArray<FRestoreEntry>& Entries = Restore.GetEntries();
			for (INT i = 0; i < Entries.Num(); i++)
				if (Entries(i).Outcome == Outcome && (!Column || !appStrcmp(*SummaryColumnOf(Entries(i)), **Column)))
					Count++;
			Json[appToUtf8(FString(OutcomeName((ERestoreOutcome)Outcome, bDryRun)))] = Count;
			Total += Count;
		}
		Json["total"] = Total;
		return Json;
	}
}

std::string RestoreReportText(const FRestore& Restore, const FRestoreOptions& Options, BOOL bAscii)
{
	nlohmann::json Report;
	Report["program"] = "vellimor-restore";
	Report["cache"] = appToUtf8(Options.Cache);
	Report["game"] = appToUtf8(Options.Game);
	Report["dryRun"] = Options.bDryRun != 0;
	Report["minRate"] = (double)Options.MinRate;
	nlohmann::json Files = nlohmann::json::array();
	nlohmann::json ByExtension = nlohmann::json::object();
	const TArray<FRestoreEntry>& Entries = Restore.GetEntries();
	for (INT i = 0; i < Entries.Num(); i++)
	{
		Files.push_back(EntryJson(Entries(i), Options.bDryRun));
		const FString Column = SummaryColumnOf(Entries(i));
		if (!ByExtension.contains(appToUtf8(Column)))
			ByExtension[appToUtf8(Column)] = Totals(Restore, &Column, Options.bDryRun);
	}
	Report["files"] = Files;
	Report["totals"] = Totals(Restore, nullptr, Options.bDryRun);
	Report["totalsByExtension"] = ByExtension;
	nlohmann::json Temporary = nlohmann::json::array();
	for (INT i = 0; i < Restore.GetTemporaryFiles().Num(); i++)
		Temporary.push_back(appToUtf8(Restore.GetTemporaryFiles()(i)));
	Report["temporaryFiles"] = Temporary;
	// The texts are valid UTF-8 (lone surrogates became U+FFFD), so the
	// dump cannot throw.
	return Report.dump(2, ' ', bAscii != 0) + "\n";
}
