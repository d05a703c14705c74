#pragma once

// Writes the C++ source of an embedded asset store.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace keel::embed {

struct CompressedFile {
    std::string key;
    std::vector<std::uint8_t> compressed;
    std::size_t size = 0;  // decompressed
};

struct HashEntry {
    bool script = true;  // otherwise a style
    std::string source;
};

struct StoreTables {
    std::vector<CompressedFile> files;
    std::vector<HashEntry> global_hashes;
    std::map<std::string, std::vector<HashEntry>> page_hashes;
};

// A source file defining `std::unique_ptr<keel::AssetStore> <function>()`,
// where `function` may be qualified ("app::make_assets"); `header` is the
// include that declares it, if any.
std::string write_store_source(const StoreTables& tables, const std::string& function, const std::string& header);

}  // namespace keel::embed
