#pragma once

// A small absolute-URL parser: enough of the URL standard for origins, page
// addresses and scheme requests. Scheme and host are lower-cased.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <keel/result.h>

namespace keel {

struct Url {
    std::string scheme;                   // lower case, without ':'
    bool has_authority = false;           // "//" followed the scheme
    std::string host;                     // lower case; may be empty
    std::optional<std::uint16_t> port;    // only when written and not the scheme's default
    std::string path;                     // as written ("/" for empty paths of http(s))
    std::optional<std::string> query;     // without '?'
    std::optional<std::string> fragment;  // without '#'

    // Parses an absolute URL; relative references and malformed text fail.
    static Result<Url> parse(std::string_view text);

    [[nodiscard]] std::string to_string() const;
    // "scheme://host[:port]" for URLs with a host, "null" otherwise.
    [[nodiscard]] std::string origin() const;
};

// Percent-decodes; byte sequences that are not valid UTF-8 become U+FFFD.
std::string percent_decode_lossy(std::string_view text);

// Replaces invalid UTF-8 sequences with U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace keel
