// Seeds for the fuzz targets. While VELLIMOR_FUZZ_SEEDS names a folder, the
// package writer and the tests keep a copy of every input they make there,
// one file per distinct content: <folder>/<Corpus>/<hash>. Without it
// nothing is written. Standard library only, like the package writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace FuzzSeeds
{

// The corpora: cache files, INI texts, and scripts (a first byte giving the
// walk's starting count, then the bytecode).
extern const char* const Packages;
extern const char* const IniFiles;
extern const char* const Scripts;

void Record(const std::string& Corpus, const std::string& Bytes);
void Record(const std::string& Corpus, const std::vector<uint8_t>& Bytes);

// A file written to Path as a cache file: recorded as a package and listed
// with its folder in <folder>/folders.txt, so that the files of one cache
// folder can later be put together as one input.
void RecordPackage(const std::string& Path, const std::vector<uint8_t>& Bytes);

// A script walked from the count StartCount (only its lowest two bits are
// kept, which decide the alignment that the walk checks).
void RecordScript(int StartCount, const std::vector<uint8_t>& Bytes);

} // namespace FuzzSeeds
