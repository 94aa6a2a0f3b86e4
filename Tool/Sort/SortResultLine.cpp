// The sort's result line (SortResultLine.h).
#include "SortResultLine.h"
#include "FOutputDevice.h"

void ReportName(const FCacheRecord& Record, const FNaming& Naming, FOutputDevice& Out)
{
	// Tested first, because an exact source returns here and so never gets a rate line or the
	// unknown line.
	if (IsExactNameSource(Naming.Source))
	{
		// The label ends in a blank, so the bracket below needs none: extension "u" from cache.ini
		// with extra info "x" gives "u <cache.ini> (x)".
		FString Text = FString(Naming.Extension.GetText()) + (Naming.Source == NS_CacheIni ? TEXT(" <cache.ini> ") : TEXT(" <ScriptSelfRef> "));
		if (Record.ExtraInfo.Length())
			Text += FString(TEXT("(")) + Record.ExtraInfo + TEXT(")");
		Out.Logf(TEXT("EXACT MATCH %s=%s.%s"), *Record.GetFilename(), *Naming.Name, *Text);
		return;
	}
	if (!Naming.IsKnown())
	{
		Out.Logf(TEXT("%s is unknown (ext: %s extrainfo:%s)"), *Record.GetFilename(), Naming.Extension.GetText(), *Record.ExtraInfo);
		return;
	}
	// No label here, so the blank comes with the bracket: "u (x)".
	FString Text = Naming.Extension.GetText();
	if (Record.ExtraInfo.Length())
		Text += FString(TEXT(" (")) + Record.ExtraInfo + TEXT(")");
	Out.Logf(TEXT("%f rate of %s=%s.%s"), (DOUBLE)Naming.Rate, *Record.GetFilename(), *Naming.Name, *Text);
}
