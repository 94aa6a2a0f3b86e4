// The restore report in JSON, made with nlohmann/json.
#include "RestoreReport.h"
#include "FArchive.h"

#include <cmath>
#include <string>
#include <nlohmann/json.hpp>

namespace
{
	// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
	std::string Utf8(const FString& Text)
	{
		std::string Result;
		const TCHAR* C = *Text;
		for (INT i = 0, Length = Text.Length(); i < Length; i++)
		{
			uint32_t Code = C[i];
			// A high surrogate directly followed by a low one makes a single code point, and ++i
			// uses up the second unit. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
			// Any other surrogate falls to the next branch.
			if (Code >= 0xD800 && Code <= 0xDBFF && i + 1 < Length && C[i + 1] >= 0xDC00 && C[i + 1] <= 0xDFFF)
				Code = 0x10000 + ((Code - 0xD800) << 10) + (C[++i] - 0xDC00);
			else if (Code >= 0xD800 && Code <= 0xDFFF)
				Code = 0xFFFD;
			if (Code < 0x80)
				Result += (char)Code;
			else if (Code < 0x800)
			{
				Result += (char)(0xC0 | (Code >> 6));
				Result += (char)(0x80 | (Code & 0x3F));
			}
			else if (Code < 0x10000)
			{
				// Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC. Replaced surrogates,
				// now U+FFFD, also come out here.
				Result += (char)(0xE0 | (Code >> 12));
				Result += (char)(0x80 | ((Code >> 6) & 0x3F));
				Result += (char)(0x80 | (Code & 0x3F));
			}
			else
			{
				Result += (char)(0xF0 | (Code >> 18));
				Result += (char)(0x80 | ((Code >> 12) & 0x3F));
				Result += (char)(0x80 | ((Code >> 6) & 0x3F));
				Result += (char)(0x80 | (Code & 0x3F));
			}
		}
		return Result;
	}

	// Empty text is written as null. Fields that call Utf8 directly, such as path and extraInfo,
	// stay strings even when empty.
	nlohmann::json TextOrNull(const FString& Text)
	{
		return Text.Length() ? nlohmann::json(Utf8(Text)) : nlohmann::json();
	}

	// The rate as the console prints it, with six decimals.
	double PrintedRate(FLOAT Rate)
	{
		// Widening a float exposes its binary error: 0.1f becomes 0.10000000149 as a double.
		// Rounding at the sixth decimal brings it back to 0.1.
		return std::round((double)Rate * 1e6) / 1e6;
	}

	nlohmann::json EntryJson(const FRestoreEntry& Entry)
	{
		nlohmann::json Json;
		Json["path"] = Utf8(Entry.RelativePath);
		// The kind is given only for a file that was read; otherwise it is null.
		Json["kind"] = Entry.bRead ? nlohmann::json(Utf8(FString(KindText(Entry.Kind)))) : nlohmann::json();
		Json["extension"] = TextOrNull(Entry.Extension);
		Json["name"] = TextOrNull(Entry.Name);
		Json["nameSource"] = Utf8(FString(NameSourceText(Entry.NameSource)));
		Json["rate"] = Entry.bHasRate ? nlohmann::json(PrintedRate(Entry.Rate)) : nlohmann::json();
		Json["extraInfo"] = Utf8(Entry.ExtraInfo);
		Json["destination"] = TextOrNull(Entry.Destination);
		Json["outcome"] = Utf8(FString(OutcomeName(Entry.Outcome)));
		Json["detail"] = TextOrNull(Entry.Detail);
		return Json;
	}

	// Counts entries per outcome, over all entries when Column is null, else over those whose
	// summary column equals it. An outcome that never occurred still gets its key, with 0.
	nlohmann::json Totals(const FRestore& Restore, const FString* Column)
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
			Json[Utf8(FString(OutcomeName((ERestoreOutcome)Outcome)))] = Count;
			Total += Count;
		}
		Json["total"] = Total;
		return Json;
	}
}

BOOL WriteRestoreJson(FArchive& Out, const FRestore& Restore, const FRestoreOptions& Options)
{
	try
	{
		nlohmann::json Report;
		Report["program"] = "vellimor-restore";
		Report["cache"] = Utf8(Options.Cache);
		Report["game"] = Utf8(Options.Game);
		Report["dryRun"] = Options.bDryRun != 0;
		Report["minRate"] = (double)Options.MinRate;
		nlohmann::json Files = nlohmann::json::array();
		nlohmann::json ByExtension = nlohmann::json::object();
		const TArray<FRestoreEntry>& Entries = Restore.GetEntries();
		for (INT i = 0; i < Entries.Num(); i++)
		{
			Files.push_back(EntryJson(Entries(i)));
			const FString Column = SummaryColumnOf(Entries(i));
			// Totals walks the whole entry list itself, so it runs only when a column is first
			// met.
			if (!ByExtension.contains(Utf8(Column)))
				ByExtension[Utf8(Column)] = Totals(Restore, &Column);
		}
		Report["files"] = Files;
		Report["totals"] = Totals(Restore, nullptr);
		Report["totalsByExtension"] = ByExtension;
		// The whole text is built before anything goes to Out, so an exception up to here leaves
		// Out unwritten and returns 0.
		const std::string Text = Report.dump(2) + "\n";
		Out.Serialize((void*)Text.data(), (INT)Text.size());
		return Out.Close();
	}
	catch (...)
	{
		return 0;
	}
}
