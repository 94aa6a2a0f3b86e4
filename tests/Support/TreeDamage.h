// What a failed operation must never do to the files it works on, told by
// the content of every file in a tree before and after.
#pragma once

#include <map>
#include <string>
#include <vector>

// Every file under Root: its '/'-separated path relative to Root and a hash
// of its content.
typedef std::map<std::string, std::string> FTreeContents;
FTreeContents ReadTreeContents(const std::string& Root);

// The damage from Before to After, one line each: a content that is
// nowhere any more, a file under a real name with content that was never
// there (a partial or foreign copy), a temporary copy left behind. Empty
// when there is none.
std::vector<std::string> TreeDamage(const FTreeContents& Before, const FTreeContents& After);
