/*
 * Parses absolute URL text into scheme, host, port, path, query and fragment, and writes it back
 * as a string or as an origin. Special schemes such as http need a host (except file), and their
 * path defaults to "/". percent_decode_lossy and utf8_lossy decode escapes for request paths and
 * replace invalid UTF-8 with U+FFFD.
 */
#include "base/url.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace keel {

namespace {

bool is_special(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
           scheme == "file";
}

// Ports equal to these are dropped during parsing, so origin never shows them.
std::optional<std::uint16_t> default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "ftp") return 21;
    return std::nullopt;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Control bytes, space, DEL and URL delimiters are rejected in hosts that are not bracketed IPv6.
bool forbidden_host_char(char c) {
    constexpr std::string_view forbidden = " #%/:<>?@[\\]^|";
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || forbidden.find(c) != std::string_view::npos;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length of the valid UTF-8 sequence at the start of text, or 0.
std::size_t utf8_sequence_length(std::string_view text) {
    const auto b0 = static_cast<unsigned char>(text[0]);
    std::size_t len = 0;
    std::uint32_t min = 0;
    std::uint32_t cp = 0;
    if (b0 < 0x80) return 1;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        min = 0x80;
        cp = b0 & 0x1Fu;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        min = 0x800;
        cp = b0 & 0x0Fu;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        min = 0x10000;
        cp = b0 & 0x07u;
    } else
        return 0;
    // A truncated sequence at the end counts as invalid.
    if (text.size() < len) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Rejects overlong forms, values above U+10FFFF and surrogates. For example, C0 80 decodes to
    // 0, which is below the two-byte minimum of 0x80, so it gives 0.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t len = utf8_sequence_length(bytes);
        // Each invalid byte becomes one U+FFFD and decoding resumes at the next byte, so E2 82 41
        // gives two replacements, then "A".
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            bytes.remove_prefix(1);
        } else {
            out.append(bytes.substr(0, len));
            bytes.remove_prefix(len);
        }
    }
    return out;
}

std::string percent_decode_lossy(std::string_view text) {
    std::string raw;
    raw.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" needs two hex digits after it or it is kept literally: "%zz" stays "%zz", while
        // "%C3%A9" becomes "é".
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hex_value(text[i + 1]);
            const int lo = hex_value(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                raw.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        raw.push_back(text[i]);
    }
    // Escapes such as "%FF" can form invalid UTF-8; this repair step turns it into U+FFFD.
    return utf8_lossy(raw);
}

Result<Url> Url::parse(std::string_view text) {
    // Leading and trailing C0 controls and spaces are not part of a URL.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);

    const auto colon = text.find(':');
    // No colon, or a leading one, means there is no scheme, as in "/a/b" or ":x".
    if (colon == std::string_view::npos || colon == 0) return make_error("relative URL without a base");
    const std::string_view scheme = text.substr(0, colon);
    if (std::isalpha(static_cast<unsigned char>(scheme[0])) == 0) return make_error("invalid scheme");
    for (const char c : scheme) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '+' && c != '-' && c != '.') {
            return make_error("invalid scheme");
        }
    }
    // This check runs after trimming, so only whitespace inside the URL is rejected.
    for (const char c : text) {
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ') return make_error("invalid character in URL");
    }

    Url url;
    url.scheme = lower(scheme);
    std::string_view rest = text.substr(colon + 1);

    // The fragment is split off before the query, so "a#b?c" keeps "b?c" as its fragment.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        url.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        url.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }

    const bool special = is_special(url.scheme);
    if (rest.starts_with("//")) {
        url.has_authority = true;
        rest.remove_prefix(2);
        // Query and fragment are already gone, so the authority ends at the first "/" or at the
        // end of the text.
        const auto end = rest.find('/');
        std::string_view authority = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
        // User info up to the last "@" is discarded and never stored.
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        std::string_view host = authority;
        if (!authority.empty() && authority.front() == '[') {
            const auto close = authority.find(']');
            if (close == std::string_view::npos) return make_error("invalid IPv6 host");
            // The brackets stay part of the host, and only a ":port" may follow the "]".
            host = authority.substr(0, close + 1);
            authority.remove_prefix(close + 1);
            if (!authority.empty() && authority.front() != ':') return make_error("invalid host");
        } else {
            // The last ":" starts the port, so "a:8080" gives host "a" and ":8080".
            const auto port_colon = authority.rfind(':');
            host = authority.substr(0, port_colon);
            authority = port_colon == std::string_view::npos ? std::string_view{} : authority.substr(port_colon);
            for (const char c : host) {
                if (forbidden_host_char(c)) return make_error("invalid host");
            }
        }
        if (!authority.empty()) {  // ":port"
            const std::string_view digits = authority.substr(1);
            // A bare ":" with no digits leaves the port unset.
            if (!digits.empty()) {
                std::uint32_t port = 0;
                for (const char c : digits) {
                    if (c < '0' || c > '9') return make_error("invalid port");
                    port = port * 10 + static_cast<std::uint32_t>(c - '0');
                    // The limit is checked after each digit, so long digit strings cannot
                    // overflow.
                    if (port > 65535) return make_error("invalid port");
                }
                if (default_port(url.scheme) != std::optional<std::uint16_t>(static_cast<std::uint16_t>(port))) {
                    url.port = static_cast<std::uint16_t>(port);
                }
            }
        }
        url.host = lower(host);
        if (special && url.scheme != "file" && url.host.empty()) return make_error("empty host");
    } else if (special && url.scheme != "file") {
        return make_error("missing host");
    }
    url.path = std::string(rest);
    if (special && url.path.empty()) url.path.assign(1, '/');
    return url;
}

std::string Url::to_string() const {
    // User info is not kept, so to_string leaves it out, along with any default port.
    std::string out = scheme + ":";
    if (has_authority) {
        out += "//" + host;
        if (port) out += ":" + std::to_string(*port);
    }
    out += path;
    if (query) out += "?" + *query;
    if (fragment) out += "#" + *fragment;
    return out;
}

std::string Url::origin() const {
    // Without an authority, as in "mailto:a", or with an empty host, the origin is "null".
    if (!has_authority || host.empty()) return "null";
    std::string out = scheme + "://" + host;
    if (port) out += ":" + std::to_string(*port);
    return out;
}

}  // namespace keel
