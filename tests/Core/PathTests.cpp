/*
 * Checks the path helpers by tables: a row holds a narrow literal and the results expected for it,
 * and the loop widens the input to an FString, calls the helpers and narrows their answers for
 * comparison. Taking a path apart accepts both slashes on any platform, so those expectations are
 * fixed text. Joining writes the platform's separator, so joined texts are built from
 * GNativeSeparator, directly or through the '|' that Native replaces. Some tests also put the
 * pieces back together to show that nothing was lost.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "TestEnvironment.h"

namespace
{

// LastSeparator is a zero-based index, or -1 without a separator; the folder ends before it and
// the name starts after it. In "Cache\Sub\X.uxx" the backslashes stand at 5 and 9, so the cut at 9
// gives "Cache\Sub" and "X.uxx".
struct FPathCase
{
	const char* Path;
	INT LastSeparator;
	const char* Folder;
	const char* Name;
	const char* Stem;
	const char* StemToFirstDot;
	const char* Extension;
};

TEST(Path, TakesAPathApartAtEitherSeparator)
{
	const FPathCase Cases[] =
	{
		{ "", -1, "", "", "", "", "" },
		{ "X.uxx", -1, "", "X.uxx", "X", "X", "uxx" },
		{ "Cache\\Sub\\X.uxx", 9, "Cache\\Sub", "X.uxx", "X", "X", "uxx" },
		{ "/tmp/cache/X.uxx", 10, "/tmp/cache", "X.uxx", "X", "X", "uxx" },
		{ "/tmp/cache\\Sub\\X.uxx", 14, "/tmp/cache\\Sub", "X.uxx", "X", "X", "uxx" },
		{ "a\\b/c", 3, "a\\b", "c", "c", "c", "" },
		{ "C:\\Cache\\A.B.uxx", 8, "C:\\Cache", "A.B.uxx", "A.B", "A", "uxx" },
		// A dot in a folder is not the name's.
		{ "Dir.v2/Name", 6, "Dir.v2", "Name", "Name", "Name", "" },
		{ "Dir.v2\\", 6, "Dir.v2", "", "", "", "" },
		{ "/X", 0, "", "X", "X", "X", "" },
		{ "Name.", -1, "", "Name.", "Name", "Name", "" },
		{ ".hidden", -1, "", ".hidden", "", "", "hidden" },
		{ "a//b", 2, "a/", "b", "b", "b", "" },
	};
	for (const FPathCase& Case : Cases)
	{
		const FString Path(Widen(Case.Path).c_str());
		EXPECT_EQ(appPathLastSeparator(Path), Case.LastSeparator) << Case.Path;
		EXPECT_EQ(Narrow(appPathFolder(Path)), Case.Folder) << Case.Path;
		EXPECT_EQ(Narrow(appPathName(Path)), Case.Name) << Case.Path;
		EXPECT_EQ(Narrow(appPathStem(Path)), Case.Stem) << Case.Path;
		// The stem normally ends at the last dot, with PATH_FIRST_DOT at the first: "A.B.uxx"
		// gives "A.B" above and "A" here.
		EXPECT_EQ(Narrow(appPathStem(Path, PATH_FIRST_DOT)), Case.StemToFirstDot) << Case.Path;
		// An empty extension does not tell "Name" from "Name.", and ".hidden" is all extension
		// with an empty stem.
		EXPECT_EQ(Narrow(appPathExtension(Path)), Case.Extension) << Case.Path;
	}
}

// A separator closes a part, so one at the end adds nothing while a leading or doubled one leaves
// an empty part: "a/" gives one part, "/a" gives "" and "a". The parts "." and ".." come back
// unresolved.
TEST(Path, PartsBetweenSeparators)
{
	const struct
	{
		const char* Path;
		std::vector<std::string> Parts;
		std::vector<std::string> NonEmptyParts;
	} Cases[] =
	{
		{ "", {}, {} },
		{ "Textures", { "Textures" }, { "Textures" } },
		{ "a\\b/c", { "a", "b", "c" }, { "a", "b", "c" } },
		{ "a//b", { "a", "", "b" }, { "a", "b" } },
		{ "/a", { "", "a" }, { "a" } },
		{ "a/", { "a" }, { "a" } },
		{ "a\\/", { "a", "" }, { "a" } },
		{ "\\", { "" }, {} },
		{ "C:\\Games\\..\\.", { "C:", "Games", "..", "." }, { "C:", "Games", "..", "." } },
	};
	for (const auto& Case : Cases)
	{
		for (EPathEmptyParts Empty : { PATH_KEEP_EMPTY, PATH_SKIP_EMPTY })
		{
			TArray<FString> Parts;
			// The entry put in first shows that appPathParts appends to the array and does not
			// clear it; the results therefore start at index 1.
			Parts.Append(TEXT("kept"));
			appPathParts(FString(Widen(Case.Path).c_str()), Parts, Empty);
			std::vector<std::string> Got;
			for (INT i = 1; i < Parts.Num(); i++)
				Got.push_back(Narrow(Parts(i)));
			EXPECT_EQ(Narrow(Parts(0)), "kept") << Case.Path;
			EXPECT_EQ(Got, Empty == PATH_KEEP_EMPTY ? Case.Parts : Case.NonEmptyParts) << Case.Path << " " << Empty;
		}
	}
}

// The join writes the system's separator, and only that one at the end of
// the folder counts as there already.
TEST(Path, JoinIsTheStringsStar)
{
	const std::string S = GNativeSeparator;
	const std::string Other = S == "/" ? "\\" : "/";
	const struct { std::string Folder; const char* Name; std::string Joined; } Cases[] =
	{
		{ "", "X.uxx", "X.uxx" },
		{ "cache", "X.uxx", "cache" + S + "X.uxx" },
		{ "cache" + S, "X.uxx", "cache" + S + "X.uxx" },
		{ "cache" + Other, "X.uxx", "cache" + Other + S + "X.uxx" },
	};
	for (const auto& Case : Cases)
	{
		const FString Joined = FString(Widen(Case.Folder).c_str()) * Widen(Case.Name).c_str();
		EXPECT_EQ(Narrow(Joined), Case.Joined) << Case.Folder;
		// The folder loses just the one separator before the name, so '*' can restore it: where
		// '/' is native, "cache\/X.uxx" splits into "cache\" and "X.uxx" and joins to the same
		// text.
		EXPECT_EQ(Narrow(appPathFolder(Joined) * appPathName(Joined)), Narrow(Joined)) << Case.Folder;
	}
}
}

namespace
{

FString Text(const char* Path)
{
	return FString(Widen(Path).c_str());
}

// Joined with the platform's separator, written '|' in the cases below.
std::string Native(std::string Path)
{
	// Slashes already in the text stay as they are, so one expectation can mix separators kept
	// from the input with those the join writes.
	for (char& C : Path)
		if (C == '|')
			C = GNativeSeparator[0];
	return Path;
}

// The root is held apart from the parts, and splitting drops empty and "." parts but keeps "..".
// Only normalizing resolves "..": in "a/../../b" the first one cancels "a" and the second stays,
// giving "..|b", while under a root the surplus is dropped, so "\Games\..\..\x" becomes "\x".
TEST(Path, RootsAndTheirParts)
{
	const struct
	{
		const char* Path;
		INT RootLength;
		std::vector<std::string> Parts;
		const char* Joined;
		const char* Normalized;
	} Cases[] =
	{
		{ "", 0, {}, ".", "." },
		{ ".", 0, {}, ".", "." },
		{ "Maps", 0, { "Maps" }, "Maps", "Maps" },
		{ "./a//b/", 0, { "a", "b" }, "a|b", "a|b" },
		{ "../Maps", 0, { "..", "Maps" }, "..|Maps", "..|Maps" },
		{ "a/../../b", 0, { "a", "..", "..", "b" }, "a|..|..|b", "..|b" },
		{ "a/b/..", 0, { "a", "b", ".." }, "a|b|..", "a" },
		{ "/", 1, {}, "/", "/" },
		{ "\\Games\\..\\..\\x", 1, { "Games", "..", "..", "x" }, "\\Games|..|..|x", "\\x" },
		{ "/tmp\\G4", 1, { "tmp", "G4" }, "/tmp|G4", "/tmp|G4" },
		{ "\\\\server\\share", 2, { "server", "share" }, "\\\\server|share", "\\\\server|share" },
		{ "C:", 2, {}, "C:", "C:" },
		{ "C:x", 2, { "x" }, "C:|x", "C:|x" },
		{ "C:\\Games\\.\\UT", 3, { "Games", "UT" }, "C:\\Games|UT", "C:\\Games|UT" },
		{ "c:/", 3, {}, "c:/", "c:/" },
	};
	for (const auto& Case : Cases)
	{
		const FString Path = Text(Case.Path);
		EXPECT_EQ(appPathRootLength(Path), Case.RootLength) << Case.Path;
		EXPECT_EQ(appPathIsRooted(Path), Case.RootLength != 0) << Case.Path;
		const FSplitPath Split(Path);
		// The root keeps the spelling of the input, so "c:/" is not turned into the native
		// separator.
		EXPECT_EQ(Narrow(Split.Root), std::string(Case.Path, Case.RootLength)) << Case.Path;
		std::vector<std::string> Parts;
		for (const FString& Part : Split.Parts)
			Parts.push_back(Narrow(Part));
		EXPECT_EQ(Parts, Case.Parts) << Case.Path;
		EXPECT_EQ(Narrow(Split.Join()), Native(Case.Joined)) << Case.Path;
		EXPECT_EQ(Narrow(appPathNormalize(Path)), Native(Case.Normalized)) << Case.Path;
	}
	const FSplitPath Deep(Text("C:\\a\\b\\c"));
	// The argument is the number of leading parts to keep; with 0 the bare root remains.
	EXPECT_EQ(Narrow(Deep.Join(0)), "C:\\");
	EXPECT_EQ(Narrow(Deep.Join(2)), Native("C:\\a|b"));
	EXPECT_EQ(Narrow(appPathJoinParts(Deep.Parts)), Native("a|b|c"));
	// Here the number is the index of the first part to use. Starting past the last one gives an
	// empty text, not the "." that an empty FSplitPath joins to.
	EXPECT_EQ(Narrow(appPathJoinParts(Deep.Parts, 1)), Native("b|c"));
	EXPECT_EQ(Narrow(appPathJoinParts(Deep.Parts, 3)), "");
}

// appPathJoin counts either separator at the end of the folder; FString's
// '*' only the platform's.
TEST(Path, JoinCountsEitherSeparator)
{
	const struct { const char* Folder; const char* Name; const char* Joined; } Cases[] =
	{
		{ "", "x", "x" },
		{ "a", "x", "a|x" },
		{ "a/", "x", "a/x" },
		{ "a\\", "x", "a\\x" },
		{ "C:", "x", "C:|x" },
		{ "a", "", "a|" },
	};
	// An empty folder adds no separator, but an empty name still does: "a" and "" give "a|".
	for (const auto& Case : Cases)
		EXPECT_EQ(Narrow(appPathJoin(Text(Case.Folder), Text(Case.Name))), Native(Case.Joined)) << Case.Folder;
}

TEST(Path, FolderPrefixAndExtensions)
{
	const struct { const char* Path; const char* Prefix; } Prefixes[] =
	{
		{ "", "" }, { "x.uxx", "" }, { "a/x.uxx", "a/" }, { "a\\b/", "a\\b/" }, { "/x", "/" }, { "C:\\x", "C:\\" },
	};
	for (const auto& Case : Prefixes)
	{
		EXPECT_EQ(Narrow(appPathFolderPrefix(Text(Case.Path))), Case.Prefix) << Case.Path;
		// Unlike appPathFolder, the prefix keeps its separator, so plain concatenation restores
		// the path exactly.
		EXPECT_EQ(Narrow(appPathFolderPrefix(Text(Case.Path)) + appPathName(Text(Case.Path))), Case.Path) << Case.Path;
	}
	const struct { const char* Written; const char* Bare; } Extensions[] =
	{
		{ "", "" }, { "uxx", "uxx" }, { ".uxx", "uxx" }, { ".", "." }, { "..u", ".u" }, { "u.", "u." },
	};
	// One leading dot goes, and only if something follows it: "..u" becomes ".u" and "." stays.
	for (const auto& Case : Extensions)
		EXPECT_EQ(Narrow(appExtensionWithoutDot(Text(Case.Written))), Case.Bare) << Case.Written;
	EXPECT_EQ(Narrow(appPathWithExtension(Text("Botpack"), Text("u"))), "Botpack.u");
	EXPECT_EQ(Narrow(appPathExtension(appPathWithExtension(Text("A.B"), Text("utx")))), "utx");
}

}
