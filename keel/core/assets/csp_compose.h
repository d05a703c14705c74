#pragma once

// Fits a configured content-security policy to one HTML page: the page's
// nonce placeholders are filled in, and the nonces and the store's hashes
// are added to "script-src" and "style-src".

#include <span>
#include <string>

#include <keel/asset_store.h>
#include <keel/config.h>

#include "assets/csp_nonce.h"

namespace keel {

struct ComposedPage {
    std::string html;    // with the placeholders replaced
    std::string policy;  // the Content-Security-Policy header value
};

// `modification` may forbid changes to all directives (true) or to the
// named ones; a forbidden directive keeps its configured sources and its
// placeholders stay in the page.
Result<ComposedPage> compose_csp(std::string html, const CspPolicy& policy, std::span<const CspHash> hashes,
                                 const CspModification& modification, const NonceSource& nonces);

}  // namespace keel
