#pragma once

// Decides whether a page is the application's own content (local) or any
// other page (remote), from the page's address.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <keel/acl.h>

#include "base/url.h"

namespace keel {

class OriginClassifier {
public:
    // `base_url` is the front end's address when it is served from a URL, and
    // the content scheme's root ("keel://localhost") otherwise. `custom_schemes`
    // are the schemes registered with the web view; their pages count as local.
    OriginClassifier(std::string content_scheme, std::string_view base_url, std::vector<std::string> custom_schemes);

    [[nodiscard]] Origin classify(std::string_view page_url) const;

private:
    std::string content_scheme_;
    std::optional<Url> base_;
    std::vector<std::string> custom_schemes_;
};

}  // namespace keel
