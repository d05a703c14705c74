#pragma once

// Answers a web view's requests on the content scheme from the asset store.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <keel/asset_store.h>
#include <keel/config.h>

#include "assets/csp_nonce.h"

namespace keel {

struct ContentResponse {
    std::uint16_t status = 200;
    std::vector<std::pair<std::string, std::string>> headers;  // in sending order
    std::vector<std::uint8_t> body;
};

// One per web view. Every request gets exactly one response: a file (with
// the fallback to "/index.html"), or status 500 when nothing matches.
class ContentHandler {
public:
    // `window_origin` is what window_origin() gave for the web view's first
    // address; `security` supplies the policy, the modification switch and
    // the extra response headers. The store must outlive the handler.
    ContentHandler(const AssetStore& store, std::string window_origin, const SecurityConfig& security,
                   NonceSource nonces = os_entropy_nonce);

    [[nodiscard]] ContentResponse respond(std::string_view request_url) const;

private:
    [[nodiscard]] ContentResponse failure(std::string_view message) const;

    const AssetStore& store_;
    std::string window_origin_;
    std::optional<CspPolicy> csp_;
    CspModification modification_;
    std::vector<std::pair<std::string, std::string>> extra_headers_;
    NonceSource nonces_;
};

}  // namespace keel
