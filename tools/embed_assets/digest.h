#pragma once

#include <string>
#include <string_view>

namespace keel::embed {

// The policy source that allows an element with exactly these bytes:
// "'sha256-" + Base64 of the SHA-256 digest + "'".
std::string csp_sha256_source(std::string_view bytes);

}  // namespace keel::embed
