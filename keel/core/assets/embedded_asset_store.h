#pragma once

// An asset store over constant tables compiled into the executable. Each
// file is kept Brotli-compressed with its decompressed size; the build tool
// keel_embed_assets generates the tables.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>

#include <keel/asset_store.h>

namespace keel {

struct EmbeddedAsset {
    std::string_view key;
    std::span<const std::uint8_t> compressed;
    std::size_t size = 0;  // decompressed
};

struct EmbeddedPageHashes {
    std::string_view key;
    std::span<const CspHash> hashes;
};

class EmbeddedAssetStore final : public AssetStore {
public:
    // The tables are borrowed and must outlive the store.
    EmbeddedAssetStore(std::span<const EmbeddedAsset> assets, std::span<const CspHash> global_hashes,
                       std::span<const EmbeddedPageHashes> page_hashes);

    [[nodiscard]] std::optional<std::vector<std::uint8_t>> get(std::string_view key) const override;
    [[nodiscard]] std::vector<StoredAsset> entries() const override;
    [[nodiscard]] std::vector<CspHash> csp_hashes(std::string_view html_key) const override;

private:
    std::span<const EmbeddedAsset> assets_;
    std::span<const CspHash> global_hashes_;
    std::unordered_map<std::string_view, const EmbeddedAsset*> by_key_;
    std::unordered_map<std::string_view, std::span<const CspHash>> page_hashes_;
};

}  // namespace keel
