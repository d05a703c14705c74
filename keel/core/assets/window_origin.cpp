/*
 * Fixes a web view's allowed origin from its first address; data addresses give "null".
 */
#include "assets/window_origin.h"

#include "base/url.h"

namespace keel {

std::string window_origin(std::string_view initial_url) {
    const auto url = Url::parse(initial_url);
    if (!url || url->scheme == "data") return "null";
    return url->origin();
}

}  // namespace keel
