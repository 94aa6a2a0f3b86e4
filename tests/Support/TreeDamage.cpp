/*
 * Takes a snapshot of a folder tree and compares two of them by content first and path second. A
 * test calls ReadTreeContents before and after the operation and hands both results to TreeDamage.
 * A file that was moved or renamed is therefore no damage.
 */
#include "TreeDamage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "Core.h"
#include "TestText.h"

namespace fs = std::filesystem;

namespace
{
	// FNV-1a over the bytes, and their count: enough to tell test files apart.
	std::string ContentHash(const fs::path& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		unsigned long long Hash = 1469598103934665603ull;
		unsigned long long Size = 0;
		for (std::istreambuf_iterator<char> It(In), End; It != End; ++It, ++Size)
			Hash = (Hash ^ static_cast<unsigned char>(*It)) * 1099511628211ull;
		// 16 hex digits, the slash, at most 20 decimal digits and the ending zero take 38 bytes.
		char Text[48];
		std::snprintf(Text, sizeof(Text), "%016llx/%llu", Hash, Size);
		return Text;
	}

	// Equal files fall together here, so losing one of two copies does not count as lost content.
	std::set<std::string> ContentsOf(const FTreeContents& Tree)
	{
		std::set<std::string> Contents;
		for (const auto& Entry : Tree)
			Contents.insert(Entry.second);
		return Contents;
	}

	bool IsTemporary(const std::string& RelativePath)
	{
		return IsTempFileName(Widen(fs::path(RelativePath).filename().string()).c_str()) != 0;
	}
}

FTreeContents ReadTreeContents(const std::string& Root)
{
	FTreeContents Tree;
	for (const auto& Entry : fs::recursive_directory_iterator(Root))
		if (!Entry.is_directory())
			Tree[fs::relative(Entry.path(), Root).generic_string()] = ContentHash(Entry.path());
	return Tree;
}

std::vector<std::string> TreeDamage(const FTreeContents& Before, const FTreeContents& After)
{
	std::vector<std::string> Damage;
	const std::set<std::string> Was = ContentsOf(Before), Is = ContentsOf(After);
	for (const auto& Entry : Before)
		if (!Is.count(Entry.second))
			Damage.push_back("content lost: " + Entry.first + " (" + Entry.second + ")");
	for (const auto& Entry : After)
	{
		// An unchanged file is passed over before its name is looked at, so a temporary file that
		// was there from the start is not reported.
		if (Before.count(Entry.first) && Before.at(Entry.first) == Entry.second)
			continue;
		// This comes before the content check because a leftover may be a full copy of a known
		// file, which the content check would let pass.
		if (IsTemporary(Entry.first))
			Damage.push_back("temporary file left: " + Entry.first);
		else if (!Was.count(Entry.second))
			Damage.push_back("content that was never there: " + Entry.first + " (" + Entry.second + ")");
	}
	return Damage;
}
