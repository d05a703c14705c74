/*
 * Turns a content-scheme request URL into one response. The request path gives candidate asset
 * keys, and the first key the store returns is served. For HTML, the configured policy is composed
 * into the page using the hashes stored for that key. Every response carries
 * Access-Control-Allow-Origin set to the window origin, and failures are plain-text status 500.
 * Successful responses send the extra configured headers first, then the origin, the media type
 * and, for composed HTML, the policy.
 */
#include "assets/content_handler.h"

#include "assets/content_path.h"
#include "assets/csp_compose.h"
#include "assets/media_type.h"
#include "base/url.h"

namespace keel {

namespace {

struct FoundAsset {
    std::string key;
    std::vector<std::uint8_t> bytes;
};

// The first candidate that exists and decodes; a damaged file counts as
// missing, so the search goes on.
std::optional<FoundAsset> find_asset(const AssetStore& store, std::string_view path) {
    // Candidates are tried in the order asset_key_candidates gives. The key is moved out of the
    // temporary list into the result.
    for (std::string& key : asset_key_candidates(path)) {
        if (auto bytes = store.get(key)) return FoundAsset{std::move(key), std::move(*bytes)};
    }
    return std::nullopt;
}

std::vector<std::uint8_t> to_bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
    // The view borrows the vector's storage and is valid only while that vector lives.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

ContentHandler::ContentHandler(const AssetStore& store, std::string window_origin, const SecurityConfig& security,
                               NonceSource nonces)
    : store_(store),
      window_origin_(std::move(window_origin)),
      csp_(security.csp),
      modification_(security.dangerous_disable_asset_csp_modification),
      extra_headers_(security.headers),
      nonces_(std::move(nonces)) {}

ContentResponse ContentHandler::failure(std::string_view message) const {
    ContentResponse response;
    response.status = 500;
    // Failures leave out the extra configured headers and any policy.
    response.headers = {{"Content-Type", "text/plain"}, {"Access-Control-Allow-Origin", window_origin_}};
    response.body = to_bytes(message);
    return response;
}

ContentResponse ContentHandler::respond(std::string_view request_url) const {
    const std::string path = content_request_path(request_url);
    std::optional<FoundAsset> asset = find_asset(store_, path);
    if (!asset) return failure("asset not found: " + path);

    ContentResponse response;
    std::optional<std::string> policy;
    // HTML is chosen by the found key, not the request path, so a fallback to "/index.html" is
    // composed as a page.
    if (asset->key.ends_with(".html")) {
        std::string html = utf8_lossy(as_text(asset->bytes));
        if (csp_) {
            const std::vector<CspHash> hashes = store_.csp_hashes(asset->key);
            auto composed = compose_csp(std::move(html), *csp_, hashes, modification_, nonces_);
            // Without a nonce the page cannot be served under its policy.
            if (!composed) return failure(composed.message());
            html = std::move(composed->html);
            policy = std::move(composed->policy);
        }
        response.body = to_bytes(html);
    } else {
        // Non-HTML bytes are moved out of the found asset unchanged.
        response.body = std::move(asset->bytes);
    }

    response.headers = extra_headers_;
    response.headers.emplace_back("Access-Control-Allow-Origin", window_origin_);
    // The media type takes the request path and the final body, so a fallback answer is typed by
    // the path that was asked for.
    response.headers.emplace_back("Content-Type", media_type_for(path, response.body));
    if (policy) response.headers.emplace_back("Content-Security-Policy", std::move(*policy));
    return response;
}

}  // namespace keel
