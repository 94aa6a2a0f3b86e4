// Random caches for comparing ways of cross-referencing: few object, group
// and package names shared by all files, so that many imports meet many
// exports; nested groups, class exports and class imports, members that
// are not counted, two top-level imports of one name, broken and circular
// outers, long chains of one name, and caches in which most files rate the
// same. Standard library only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CacheFixtures
{

// Writes the cache files for Seed into Folder (made if missing); returns
// their paths in number order. The same seed gives the same files.
std::vector<std::string> WriteRandomCache(const std::string& Folder, uint32_t Seed);

} // namespace CacheFixtures
