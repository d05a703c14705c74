#pragma once

// Building script source from values, some of which came from pages. Every
// function here yields text that a page value cannot break out of.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <keel/call.h>

namespace keel {

// Larger JSON objects and arrays go to the page through JSON.parse, which the
// engine reads faster than the same text as script source.
inline constexpr std::size_t json_parse_threshold = 10240;

// A single-quoted script string holding the text: backslash, quote, line
// breaks (U+2028 and U+2029 included), other control characters and "<" are
// escaped, so the literal is also safe inside an HTML script element.
std::string js_string_literal(std::string_view text);

// A JSON string literal of the text in ASCII (invalid UTF-8 replaced), valid
// both as JSON and as script source.
std::string json_string_literal(std::string_view text);

// A script expression for the value of the JSON text. Valid JSON is inserted
// as source, or as JSON.parse('...') when longer than json_parse_threshold and
// an object or array. Text that is not valid JSON is never inserted as
// source; it goes through JSON.parse, which refuses it in the page.
std::string json_value_expression(std::string_view json_text);

// "[1,2,3]": unsigned numbers as a script (and JSON) array.
template <typename Number>
std::string number_array_literal(const std::vector<Number>& values) {
    std::string out;
    out.reserve(values.size() * 4 + 2);
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) out += ',';
        out += std::to_string(values[i]);
    }
    out += ']';
    return out;
}

inline std::string byte_array_literal(const Bytes& bytes) {
    return number_array_literal(bytes);
}

// window.__KEEL_BRIDGE__.runCallback(id, <expression>)
std::string run_callback_script(std::uint32_t id, std::string_view expression);

}  // namespace keel
