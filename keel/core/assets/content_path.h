#pragma once

// How a content-scheme address maps to asset keys.

#include <array>
#include <string>
#include <string_view>

namespace keel {

// The content scheme: pages address the asset store as keel://localhost/<path>.
inline constexpr std::string_view content_scheme = "keel";
inline constexpr std::string_view content_origin = "keel://localhost";

// The path a request asks for: query and fragment cut off, the scheme and
// host removed, one trailing "/" dropped, percent-decoded (invalid UTF-8
// becomes U+FFFD), then "index.html" when empty or without one leading "/".
// Dot segments and doubled slashes are kept: keys are looked up as written.
std::string content_request_path(std::string_view request_url);

// The asset keys tried for a request path, in order: the path, the path
// with ".html", the path with "/index.html", and "/index.html".
std::array<std::string, 4> asset_key_candidates(std::string_view path);

}  // namespace keel
