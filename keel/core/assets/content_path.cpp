/*
 * Maps a content-scheme request address to a relative asset path, and maps a path to the four
 * store keys tried for it, in order.
 */
#include "assets/content_path.h"

#include "base/url.h"

namespace keel {

std::string content_request_path(std::string_view request_url) {
    std::string_view text = request_url.substr(0, request_url.find_first_of("?#"));
    std::string_view path;
    if (text.starts_with(content_origin)) path = text.substr(content_origin.size());
    if (path.ends_with('/')) path.remove_suffix(1);

    std::string decoded = percent_decode_lossy(path);
    if (decoded.empty()) return "index.html";
    if (decoded.front() == '/') decoded.erase(0, 1);
    return decoded;
}

std::array<std::string, 4> asset_key_candidates(std::string_view path) {
    const auto as_key = [](std::string candidate) {
        if (!candidate.starts_with('/')) candidate.insert(0, 1, '/');
        return candidate;
    };
    const std::string base(path);
    return {as_key(base), as_key(base + ".html"), as_key(base + "/index.html"), as_key("index.html")};
}

}  // namespace keel
