/*
 * Validates and parses header values sent by pages: a printable-text check, a strict unsigned
 * decimal parser, whitespace trimming and a media-type parser. The media-type parser works on a
 * string_view that the token and quoted-string helpers consume from the front, so each step sees
 * only what is left, and the whole value must be consumed for a result.
 */
#include "bridge/header_value.h"

#include <algorithm>
#include <string>

namespace keel {

namespace {

bool is_token_char(char c) {
    // The HTTP token characters are letters, digits and these symbols.
    constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           extra.find(c) != std::string_view::npos;
}

bool is_ows(char c) {
    return c == ' ' || c == '\t';
}

// Consumes a non-empty token from the front of text.
std::optional<std::string_view> take_token(std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && is_token_char(text[n])) ++n;
    if (n == 0) return std::nullopt;
    const auto token = text.substr(0, n);
    text.remove_prefix(n);
    return token;
}

// Consumes a quoted string (with backslash escapes) from the front of text.
bool take_quoted_string(std::string_view& text) {
    if (text.empty() || text.front() != '"') return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            // A backslash takes the next character whatever it is, even a quote; a backslash at
            // the very end fails.
            if (++i == text.size()) return false;
            continue;
        }
        if (c == '"') {
            text.remove_prefix(i + 1);
            return true;
        }
        // Control characters other than tab fail, as does a string that never closes.
        if (c < 0x20 && c != '\t') return false;
    }
    return false;
}

void skip_ows(std::string_view& text) {
    while (!text.empty() && is_ows(text.front())) text.remove_prefix(1);
}

}  // namespace

bool is_header_text(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes above 0x7E, which include every byte of non-ASCII UTF-8, are refused.
        return c == '\t' || (c >= 0x20 && c <= 0x7E);
    });
}

std::optional<std::uint32_t> parse_decimal_u32(std::string_view text) {
    // Only one '+' is allowed, and "+" alone leaves nothing and fails.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after every digit, so the 64-bit value cannot overflow; "4294967296" fails on
        // its last digit, while "007" gives 7.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::string_view trim_ows(std::string_view text) {
    while (!text.empty() && is_ows(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ows(text.back())) text.remove_suffix(1);
    return text;
}

// media-type = type "/" subtype *( OWS ";" OWS [ name "=" ( token / quoted-string ) ] )
std::optional<std::string> media_type_essence(std::string_view text) {
    text = trim_ows(text);
    const auto type = take_token(text);
    // The '/' must follow the type directly, with no spaces around it.
    if (!type || text.empty() || text.front() != '/') return std::nullopt;
    text.remove_prefix(1);
    const auto subtype = take_token(text);
    if (!subtype) return std::nullopt;
    for (;;) {
        skip_ows(text);
        if (text.empty()) break;
        if (text.front() != ';') return std::nullopt;
        text.remove_prefix(1);
        skip_ows(text);
        // Empty parameters, as in ";;" or a trailing ";", are accepted.
        if (text.empty() || text.front() == ';') continue;
        // The '=' must follow the parameter name directly.
        if (!take_token(text) || text.empty() || text.front() != '=') return std::nullopt;
        text.remove_prefix(1);
        if (!take_token(text) && !take_quoted_string(text)) return std::nullopt;
    }
    std::string essence;
    essence.reserve(type->size() + 1 + subtype->size());
    essence.append(*type).append("/").append(*subtype);
    // Only ASCII A to Z is lowered: "Text/HTML; charset=utf-8" gives "text/html".
    std::transform(essence.begin(), essence.end(), essence.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return essence;
}

}  // namespace keel
