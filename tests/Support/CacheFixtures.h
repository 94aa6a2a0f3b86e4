// Cache folders for the tool's tests and the demo: packages written under
// GUID-like cache names, cache.ini files, and snapshots of a folder tree.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PackageBuilders.h"

namespace CacheFixtures
{

// A cache file name: 32 hex digits starting with Lead (two hex digits, so
// that the order of files in a folder follows Lead), then ".uxx".
std::string CacheName(const std::string& Lead);
// The part of a cache name before ".uxx".
std::string CacheKey(const std::string& Lead);

void WritePackage(const std::string& Path, const PackageWriter::FPackageDesc& Desc);
// A cache.ini with the section [Cache] and one line per entry, CR LF ends.
void WriteCacheIni(const std::string& Folder, const std::vector<std::pair<std::string, std::string>>& Entries);

// Every file and folder under Root by path relative to Root ('/'
// separated): a folder maps to "<dir>", a file to its contents.
std::map<std::string, std::string> FolderTree(const std::string& Root);
// The contents of every file under Root, as a sorted list.
std::vector<std::string> FileContents(const std::string& Root);

// A package of generic objects (class Engine.Font) that imports the named
// objects of class Engine.Texture from Package, each inside Groups.
PackageWriter::FPackageDesc MakeImporter(const std::string& Object, const std::string& Package, const std::vector<std::string>& Members, const std::vector<std::string>& Groups = {});

// The demo cache: a map importing textures, sounds and music from three
// other cache files, a code package, a mesh package named by cache.ini,
// an unknown package and a damaged file.
void WriteDemoCache(const std::string& Folder);

} // namespace CacheFixtures
