// The reader of music and its module header (FMusicData.h).
#include "FMusicData.h"

namespace
{
// Where each kind keeps its tag and its title.
struct FModuleKind
{
	const TCHAR* Kind;
	const char* Tag;
	INT TagOffset;
	INT TitleOffset;
	INT TitleBytes;
};

const FModuleKind GModuleKinds[] = {
	{ TEXT("it"), "IMPM", 0, 4, 26 },
	{ TEXT("xm"), "Extended Module: ", 0, 17, 20 },
	{ TEXT("s3m"), "SCRM", 44, 0, 28 },
	// The four-byte tag of a 31-sample MOD (as "M.K.") lies after its
	// sample table; any such tag is taken below.
	{ TEXT("mod"), nullptr, 1080, 0, 20 },
};

bool HasTag(const BYTE* Data, INT Count, const char* Tag, INT Offset)
{
	const INT Length = (INT)strlen(Tag);
	return Offset + Length <= Count && memcmp(Data + Offset, Tag, Length) == 0;
}

bool IsDigit(BYTE Ch)
{
	return Ch >= '0' && Ch <= '9';
}

// A MOD's tag: one of the fixed ones, or the channel count as "6CHN" or
// "12CH".
bool HasModTag(const BYTE* Data, INT Count, INT Offset)
{
	static const char* const Fixed[] = { "M.K.", "M!K!", "M&K!", "N.T.", "FLT4", "FLT8", "CD81", "OKTA", "OCTA" };
	if (Offset + 4 > Count)
		return false;
	const BYTE* Tag = Data + Offset;
	for (const char* Text : Fixed)
		if (memcmp(Tag, Text, 4) == 0)
			return true;
	return (IsDigit(Tag[0]) && memcmp(Tag + 1, "CHN", 3) == 0) || (IsDigit(Tag[0]) && IsDigit(Tag[1]) && memcmp(Tag + 2, "CH", 2) == 0);
}

FString TitleText(const BYTE* Data, INT Count, INT Offset, INT Bytes)
{
	FString Title;
	for (INT i = Offset; i < Offset + Bytes && i < Count && Data[i]; i++)
	{
		const TCHAR Ch[2] = { (TCHAR)Data[i], 0 };
		Title += Ch;
	}
	INT Length = Title.Length();
	while (Length > 0 && Title(Length - 1) == ' ')
		Length--;
	return Title.Left(Length);
}

const FModuleKind* FindKind(const BYTE* Data, INT Count, const TCHAR* TypeName)
{
	// Other files hidden as music start as programs do.
	if (HasTag(Data, Count, "MZ", 0))
		return nullptr;
	for (const FModuleKind& Kind : GModuleKinds)
		if (Kind.Tag ? HasTag(Data, Count, Kind.Tag, Kind.TagOffset) : HasModTag(Data, Count, Kind.TagOffset))
			return &Kind;
	const FModuleKind& Mod = GModuleKinds[ARRAY_COUNT(GModuleKinds) - 1];
	if (TypeName && appStricmp(TypeName, Mod.Kind) == 0 && Count >= Mod.TitleBytes)
		return &Mod;
	return nullptr;
}
} // namespace

FModuleHeader appReadModuleHeader(const BYTE* Data, INT Count, const TCHAR* TypeName)
{
	FModuleHeader Header;
	if (const FModuleKind* Kind = FindKind(Data, Count, TypeName))
	{
		Header.Kind = Kind->Kind;
		Header.Title = TitleText(Data, Count, Kind->TitleOffset, Kind->TitleBytes);
	}
	return Header;
}

void appReadMusicData(FLinkerLoad& Linker, const FExportRecord& Export, FMusicData& Music)
{
	Music = FMusicData();
	FTaggedProperties Props;
	appReadObjectProperties(Linker, Export, Props);
	Linker << Music.File;
	const FLazyArrayRecord& Bytes = Music.File.Bytes;
	if (Bytes.Count == 0)
	{
		Music.Reason = TEXT("no music data");
		return;
	}
	BYTE Header[MODULE_HEADER_BYTES];
	const INT Count = Bytes.Count < (INT)MODULE_HEADER_BYTES ? Bytes.Count : (INT)MODULE_HEADER_BYTES;
	Linker.Seek(Bytes.Offset);
	Linker.Serialize(Header, Count);
	Music.Module = appReadModuleHeader(Header, Count, Music.File.Type.GetText());
	if (!Music.Module.Kind.Length())
		Music.Reason = TEXT("not a module");
}
