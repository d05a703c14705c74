#pragma once

// Reading bridge header values, which come from pages and are hostile.

#include <cstdint>
#include <optional>
#include <string_view>

namespace keel {

// A header value counts as text when every byte is a tab or lies in 0x20..0x7E.
bool is_header_text(std::string_view value);

// A decimal unsigned 32-bit number: an optional leading "+", then one or more
// digits and nothing else, without overflow.
std::optional<std::uint32_t> parse_decimal_u32(std::string_view text);

// The essence of a well-formed media type ("type/subtype", lower-cased), with
// its parameters checked and dropped; nothing when the text is not one.
std::optional<std::string> media_type_essence(std::string_view text);

// The text without leading and trailing spaces and tabs.
std::string_view trim_ows(std::string_view text);

}  // namespace keel
