// A file's naming (FNaming.h).
#include "FNaming.h"

namespace
{
	void SetExtension(FNaming& Naming, FName Extension)
	{
		Naming.Extension = Extension;
		Naming.OutputFolder = OutputFolderOf(Extension.GetText());
		// The game looks for "X.u", not "X.U" on a system that tells case apart.
		Naming.FileExtension = Extension == HN_None ? FString() : Naming.OutputFolder;
	}

	// A known package's file name gives the name, and the extension when it has one.
	BOOL NameByKnown(FNaming& Naming, const FCacheRecord& Record, const FKnownPackages* Known)
	{
		const TCHAR* FileName = Known ? Known->FileNameOf(Record.Guid) : nullptr;
		if (!FileName)
			return 0;
		const FString Extension = appPathExtension(FileName);
		Naming.Source = NS_KnownPackage;
		Naming.Name = appPathStem(FileName);
		if (Extension.Length())
		{
			Naming.OutputFolder = OutputFolderOf(Extension);
			Naming.FileExtension = Naming.OutputFolder;
		}
		return 1;
	}
}

FNaming NamingOf(const FCacheRecord& Record, const FNameCandidates& Candidates, const FKnownPackages* Known)
{
	FNaming Naming;
	SetExtension(Naming, Record.NameSource == NS_CacheIni && Record.bHasIniExtension ? Record.IniExtension : Record.Extension);
	Naming.bNameHint = Record.NameSource == NS_CacheIni || Candidates.Num() > 0;
	if (IsExactNameSource(Record.NameSource))
	{
		Naming.Source = Record.NameSource;
		Naming.Name = Record.RealName;
		return Naming;
	}
	if (NameByKnown(Naming, Record, Known))
		return Naming;
	FName Best;
	if (Candidates.GetBest(Best, Naming.Score))
	{
		Naming.Source = NS_CrossReference;
		Naming.Name = Best.GetText();
		Naming.Rate = Naming.Score * 100.f;
	}
	return Naming;
}
