#pragma once

// A small asset store built from in-memory files, for tests. Files are
// compressed here with the Brotli encoder; raw() stores any bytes as the
// "compressed" form to model damaged entries.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/embedded_asset_store.h"

namespace keel::test {

std::vector<std::uint8_t> brotli(std::string_view content);
std::vector<std::uint8_t> bytes_of(std::string_view text);
std::string text_of(const std::vector<std::uint8_t>& bytes);

class TestStore {
public:
    TestStore& file(std::string_view key, std::string_view content);
    TestStore& raw(std::string_view key, std::vector<std::uint8_t> stream, std::size_t recorded_size);
    TestStore& global_hash(CspHash::Kind kind, std::string_view source);
    TestStore& page_hash(std::string_view page, CspHash::Kind kind, std::string_view source);

    // Builds the store on first use; add nothing afterwards.
    const AssetStore& store();

private:
    std::string_view keep(std::string_view text);

    std::deque<std::string> strings_;
    std::deque<std::vector<std::uint8_t>> streams_;
    std::vector<EmbeddedAsset> assets_;
    std::vector<CspHash> global_;
    std::map<std::string_view, std::vector<CspHash>> pages_;
    std::vector<EmbeddedPageHashes> page_table_;
    std::optional<EmbeddedAssetStore> store_;
};

}  // namespace keel::test
