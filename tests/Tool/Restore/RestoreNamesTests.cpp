// The names the restore program refuses to write under and its folders.
#include <gtest/gtest.h>

#include "RestoreNames.h"
#include "UnPackageKind.h"
#include "TestEnvironment.h"

namespace
{
// Turns the null pointer that stands for an accepted name into "", so the tables can hold both
// outcomes as text. Comparing strings also checks the wording of a refusal, which comparing
// pointers would not.
std::string Reason(const TCHAR* Text)
{
	return Text ? Narrow(Text) : "";
}
} // namespace

// A name can break several rules, and the expected text fixes which one is reported: "..\\..\\x.u"
// holds both a separator and "..", and the separator must win. Device names are judged by what
// stands before the first dot, in any letter case and without trailing blanks, so "Con.tr.u" and
// "CON .u" are refused. The match must cover that whole part: "CONSOLE.u" and "COM10.u" only begin
// like a device name and stay usable.
TEST(RestoreNames, NamesFromPackageDataAreCheckedBeforeUse)
{
	const struct
	{
		const char* Name;
		// Compared in full, so rewording a message means changing its rows too.
		const char* Reason; // "" when the name can be used
	} Cases[] = {
		{"Walls.utx", ""},
		{"My Map.unr", ""},
		{"CONSOLE.u", ""},
		{"COM10.u", ""},
		{"Con.tr.u", "the name is a reserved device name"},
		{"", "the name is empty"},
		{"..\\..\\x.u", "the name holds a path separator"},
		{"a/b.u", "the name holds a path separator"},
		{"..u", "the name holds \"..\""},
		{"a..b.u", "the name holds \"..\""},
		{"a\tb.u", "the name holds a control character"},
		{"a\x7f.u", "the name holds a control character"},
		{"a:b.u", "the name holds a character that Windows forbids in file names"},
		{"a<b.u", "the name holds a character that Windows forbids in file names"},
		{"a>b.u", "the name holds a character that Windows forbids in file names"},
		{"a\"b.u", "the name holds a character that Windows forbids in file names"},
		{"a|b.u", "the name holds a character that Windows forbids in file names"},
		{"a?b.u", "the name holds a character that Windows forbids in file names"},
		{"a*b.u", "the name holds a character that Windows forbids in file names"},
		{"Walls.", "the name ends with a dot or a blank"},
		{"Walls.utx ", "the name ends with a dot or a blank"},
		{"CON.u", "the name is a reserved device name"},
		{"con.utx", "the name is a reserved device name"},
		{"NUL.u", "the name is a reserved device name"},
		{"PRN.u", "the name is a reserved device name"},
		{"AUX.u", "the name is a reserved device name"},
		{"COM1.u", "the name is a reserved device name"},
		{"lpt9.uax", "the name is a reserved device name"},
		{"CON .u", "the name is a reserved device name"},
		// The next run would take it for a copy's temporary file.
		{".vr12345678.tmp", "the name has the form of this program's temporary files"},
		{".VRabcdef01.TMP", "the name has the form of this program's temporary files"},
		{".vr1234567.tmp", ""},
		{".vr12345678.tmpx", ""},
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(Reason(RefusedFileNameReason(FString(Widen(Case.Name).c_str()))), Case.Reason) << Case.Name;
	// U+00B9 is a superscript one, which Windows takes as a digit in device names, so this counts
	// as COM1. It stands outside the table because the rows there are narrow strings, while this
	// needs a UTF-16 literal.
	const std::u16string Superscript = u"COM\u00b9.u";
	EXPECT_EQ(Reason(RefusedFileNameReason(FString(Superscript.c_str()))), "the name is a reserved device name");
}

// Characters beyond ASCII that a name must not hold: they are no
// characters, or they make the name look like another.
TEST(RestoreNames, InvisibleAndBrokenCharactersAreRefused)
{
	// The names are UTF-16, where a character beyond the first plane takes two units, so the check
	// has to join a surrogate pair before it looks the character up. U+110BD is D804 DCBD and
	// refused, while its neighbour U+110BE is D804 DCBE and kept: the first unit alone decides
	// nothing. A pair in the wrong order, DC00 before D800, counts as lone surrogates.
	const struct
	{
		std::u16string Name;
		const char* Reason;
	} Cases[] = {
		{u"Caf\u00e9.utx", ""},
		{u"\u30c6\u30af\u30b9\u30c1\u30e3.utx", ""},
		{u"Emoji\U0001F600.utx", ""},
		{u"a\u00a0b.utx", ""},
		{u"a\u0080b.utx", "the name holds a control character"},
		{u"a\u0085b.utx", "the name holds a control character"},
		{u"a\u009fb.utx", "the name holds a control character"},
		{u"a\u202ab.utx", "the name holds a bidirectional control character"},
		{u"gpj\u202e.utx", "the name holds a bidirectional control character"},
		{u"a\u2066b.utx", "the name holds a bidirectional control character"},
		{u"a\u2069b.utx", "the name holds a bidirectional control character"},
		// Every format character and line or paragraph separator, also
		// beyond the first plane, from the start of its range to its end.
		{u"a\u00adb.utx", "the name holds an invisible formatting character"},
		{u"a\u0600b.utx", "the name holds an invisible formatting character"},
		{u"a\u0605b.utx", "the name holds an invisible formatting character"},
		{u"a\u061cb.utx", "the name holds a bidirectional control character"},
		{u"a\u06ddb.utx", "the name holds an invisible formatting character"},
		{u"a\u070fb.utx", "the name holds an invisible formatting character"},
		{u"a\u0890b.utx", "the name holds an invisible formatting character"},
		{u"a\u08e2b.utx", "the name holds an invisible formatting character"},
		{u"a\u180eb.utx", "the name holds an invisible formatting character"},
		{u"a\u200bb.utx", "the name holds an invisible formatting character"},
		{u"a\u200db.utx", "the name holds an invisible formatting character"},
		{u"a\u200eb.utx", "the name holds a bidirectional control character"},
		{u"a\u200fb.utx", "the name holds a bidirectional control character"},
		{u"a\u2028b.utx", "the name holds a line or paragraph separator"},
		{u"a\u2029b.utx", "the name holds a line or paragraph separator"},
		{u"a\u2060b.utx", "the name holds an invisible formatting character"},
		{u"a\u2064b.utx", "the name holds an invisible formatting character"},
		{u"a\u206ab.utx", "the name holds an invisible formatting character"},
		{u"a\u206fb.utx", "the name holds an invisible formatting character"},
		{u"\ufeffa.utx", "the name holds an invisible formatting character"},
		{u"a\ufff9b.utx", "the name holds an invisible formatting character"},
		{u"a\ufffbb.utx", "the name holds an invisible formatting character"},
		{u"a\U000110BDb.utx", "the name holds an invisible formatting character"},
		{u"a\U000110CDb.utx", "the name holds an invisible formatting character"},
		{u"a\U00013430b.utx", "the name holds an invisible formatting character"},
		{u"a\U0001343Fb.utx", "the name holds an invisible formatting character"},
		{u"a\U0001BCA0b.utx", "the name holds an invisible formatting character"},
		{u"a\U0001D17Ab.utx", "the name holds an invisible formatting character"},
		{u"a\U000E0001b.utx", "the name holds an invisible formatting character"},
		{u"a\U000E007Fb.utx", "the name holds an invisible formatting character"},
		// Their neighbours are characters to keep.
		{u"a\u00aeb\u0606\u061b\u200a\u2027\u2030\u2065\ufefe\ufff8\ufffc.utx", ""},
		{u"a\U000110BE\U00013440\U0001D17B\U000E0000\U000E0080.utx", ""},
		{std::u16string(u"a") + char16_t(0xD800) + u".utx", "the name holds a lone surrogate, which is no character"},
		{std::u16string(u"a") + char16_t(0xDFFF) + u".utx", "the name holds a lone surrogate, which is no character"},
		{std::u16string(u"a.utx") + char16_t(0xDBFF), "the name holds a lone surrogate, which is no character"},
		{std::u16string(u"a") + char16_t(0xDC00) + char16_t(0xD800) + u".utx", "the name holds a lone surrogate, which is no character"},
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(Reason(RefusedFileNameReason(FString(Case.Name.c_str()))), Case.Reason) << Narrow(Case.Name.c_str());
}

// The two parts come separately, and a fault in one must be reported as that part's own. Looking
// only at the joined file name would hide some: an empty name with "utx" would give ".utx", which
// is not empty.
TEST(RestoreNames, NameAndExtensionAreCheckedApartAndTogether)
{
	auto Reason2 = [](const char* Name, const char* Extension) {
		return Reason(RefusedPackageNameReason(FString(Widen(Name).c_str()), FString(Widen(Extension).c_str())));
	};
	EXPECT_EQ(Reason2("Walls", "utx"), "");
	// Joined, this would be "Dot..utx" and refused for its "..", so the expected text shows that
	// the name's own ending is judged first.
	EXPECT_EQ(Reason2("Dot.", "utx"), "the name ends with a dot or a blank");
	EXPECT_EQ(Reason2("CON", "utx"), "the name is a reserved device name");
	EXPECT_EQ(Reason2("Walls", "u/x"), "the name holds a path separator");
	// An empty extension has its own message, so it is not mistaken for an empty name.
	EXPECT_EQ(Reason2("Walls", ""), "the extension is empty");
	EXPECT_EQ(Reason2("", "utx"), "the name is empty");
	EXPECT_EQ(Reason2("a.", ".b"), "the name ends with a dot or a blank");
}

// Each part between separators, of either kind, is held to the rules for file names, hence
// messages that speak of "the name". "C:\\Games" fails on the colon of its first part. One
// separator at the end is allowed, but "a//b" has an empty part in the middle. A leading separator
// is refused for the folder as a whole, and ".." is refused wherever it stands, without working
// out where the path would lead.
TEST(RestoreNames, FoldersLieInsideTheGame)
{
	const struct
	{
		const char* Folder;
		const char* Reason;
	} Cases[] = {
		{"Textures", ""},
		{"Help\\Extra", ""},
		{"Help/Extra/", ""},
		{"", "the folder is empty"},
		{"/etc", "the folder must lie inside the game folder"},
		{"\\Windows", "the folder must lie inside the game folder"},
		{"C:\\Games", "the name holds a character that Windows forbids in file names"},
		{"..", "the name holds \"..\""},
		{"a\\..\\..\\b", "the name holds \"..\""},
		{".", "the name ends with a dot or a blank"},
		{"a//b", "the name is empty"},
		{"NUL", "the name is a reserved device name"},
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(Reason(RefusedFolderReason(FString(Widen(Case.Folder).c_str()))), Case.Reason) << Case.Folder;
}

// Extensions are given without their dot and match in any letter case, as "u" and "U" show. An
// empty extension still gets a folder, System.
TEST(RestoreNames, EachExtensionHasItsGameFolder)
{
	const std::pair<const char*, const char*> Cases[] = {
		{"u", "System"}, {"U", "System"}, {"unr", "Maps"}, {"utx", "Textures"}, {"uax", "Sounds"},
		{"umx", "Music"}, {"usm", "Meshes"}, {"int", "System"}, {"", "System"},
	};
	// The result goes to Narrow directly, without the null handling of Reason, since every
	// extension here must yield a folder.
	for (const auto& Case : Cases)
		EXPECT_EQ(Narrow(GameFolderOf(FString(Widen(Case.first).c_str()))), Case.second) << Case.first;
}
