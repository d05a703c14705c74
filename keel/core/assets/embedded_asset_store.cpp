/*
 * Serves assets from tables compiled into the program. The constructor indexes assets and per-page
 * hashes by key. get decompresses on each call, and csp_hashes joins the global hashes with a
 * page's own.
 */
#include "assets/embedded_asset_store.h"

#include "assets/brotli_decode.h"

namespace keel {

EmbeddedAssetStore::EmbeddedAssetStore(std::span<const EmbeddedAsset> assets, std::span<const CspHash> global_hashes,
                                       std::span<const EmbeddedPageHashes> page_hashes)
    : assets_(assets), global_hashes_(global_hashes) {
    // The map points into the borrowed table; with duplicate keys, emplace keeps the first entry.
    for (const EmbeddedAsset& asset : assets_) by_key_.emplace(asset.key, &asset);
    for (const EmbeddedPageHashes& page : page_hashes) page_hashes_.emplace(page.key, page.hashes);
}

std::optional<std::vector<std::uint8_t>> EmbeddedAssetStore::get(std::string_view key) const {
    const auto found = by_key_.find(key);
    if (found == by_key_.end()) return std::nullopt;
    auto bytes = brotli_decode_exact(found->second->compressed, found->second->size);
    // To callers, a decode failure looks the same as a missing key.
    if (!bytes) return std::nullopt;
    return std::move(bytes).value();
}

std::vector<StoredAsset> EmbeddedAssetStore::entries() const {
    std::vector<StoredAsset> out;
    out.reserve(assets_.size());
    for (const EmbeddedAsset& asset : assets_) out.push_back({asset.key, asset.compressed});
    return out;
}

std::vector<CspHash> EmbeddedAssetStore::csp_hashes(std::string_view html_key) const {
    // Global hashes come first, then any for this page.
    std::vector<CspHash> out(global_hashes_.begin(), global_hashes_.end());
    if (const auto page = page_hashes_.find(html_key); page != page_hashes_.end()) {
        out.insert(out.end(), page->second.begin(), page->second.end());
    }
    return out;
}

}  // namespace keel
