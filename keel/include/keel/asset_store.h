#pragma once

// The application's own front-end files, compiled in and served to web views
// under the content scheme. A store is created once and read-only afterwards.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace keel {

// A source expression that lets one script or style element run under a
// content-security policy: "'sha256-" + Base64 digest + "'".
struct CspHash {
    enum class Kind { script, style };
    Kind kind = Kind::script;
    std::string_view source;

    bool operator==(const CspHash&) const = default;
};

// One stored file: its key ("/index.html") and its bytes as stored, which
// may be compressed.
struct StoredAsset {
    std::string_view key;
    std::span<const std::uint8_t> bytes;
};

class AssetStore {
public:
    AssetStore() = default;
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;
    virtual ~AssetStore() = default;

    // Called once when the application starts.
    virtual void setup() {}

    // The file's bytes as served. Nothing when the key is absent (keys are
    // exact and case-sensitive) or the stored file is damaged.
    [[nodiscard]] virtual std::optional<std::vector<std::uint8_t>> get(std::string_view key) const = 0;

    // Every key with its stored bytes; the views live as long as the store.
    [[nodiscard]] virtual std::vector<StoredAsset> entries() const = 0;

    // The hashes every HTML page gets, then those of the page `html_key` alone.
    [[nodiscard]] virtual std::vector<CspHash> csp_hashes(std::string_view html_key) const = 0;
};

}  // namespace keel
