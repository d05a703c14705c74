/*
 * Turns text and JSON into pieces of JavaScript source for scripts run in pages, and builds the
 * script that hands a result to the bridge object's runCallback. String literals escape every
 * character that would end or break a script string. JSON is inlined only when it validates and is
 * small or not a container; otherwise it goes through JSON.parse over a quoted literal.
 */
#include "bridge/js_text.h"

#include <array>

#include "bridge/json_reader.h"
#include "bridge/names.h"

namespace keel {

namespace {

constexpr std::string_view line_separator = "\xE2\x80\xA8";
constexpr std::string_view paragraph_separator = "\xE2\x80\xA9";

void append_hex_escape(std::string& out, unsigned char c) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    out += "\\x";
    // High nibble then low nibble, so 0x1F becomes "\x1F".
    out += digits[c >> 4];
    out += digits[c & 0xF];
}

// Appends the escape of U+2028 or U+2029 when the text starts with one of
// them (older engines end a script string at these), and says so.
bool escaped_separator(std::string_view rest, std::string& out) {
    if (!rest.starts_with(line_separator) && !rest.starts_with(paragraph_separator)) return false;
    // The two sequences differ only in their third byte, which decides the escape.
    out += rest[2] == '\xA8' ? "\\u2028" : "\\u2029";
    return true;
}

// Valid JSON holds U+2028 and U+2029 only inside strings, where the escaped
// form means the same.
std::string escape_line_separators(std::string_view json_text) {
    std::string out;
    out.reserve(json_text.size());
    for (std::size_t i = 0; i < json_text.size(); ++i) {
        if (json_text[i] == '\xE2' && escaped_separator(json_text.substr(i), out)) {
            // Skips the sequence's other two bytes; the loop's increment skips the first.
            i += 2;
        } else {
            out += json_text[i];
        }
    }
    return out;
}

}  // namespace

std::string js_string_literal(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    // Single quotes delimit the literal, so single quotes inside are escaped below.
    out += '\'';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (text[i] == '\xE2' && escaped_separator(text.substr(i), out)) {
            i += 2;
        } else if (c == '\\' || c == '\'') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F || c == '<' || c == '>') {
            append_hex_escape(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '\'';
    return out;
}

std::string json_string_literal(std::string_view text) {
    return Json(std::string(text)).dump(-1, ' ', /*ensure_ascii=*/true, Json::error_handler_t::replace);
}

std::string json_value_expression(std::string_view json_text) {
    const bool valid = !find_json_fault(json_text).has_value();
    const bool large_container =
        json_text.size() > json_parse_threshold && (json_text.front() == '{' || json_text.front() == '[');
    // A valid scalar such as 5 is inlined as is; invalid text and large objects or arrays go
    // through JSON.parse.
    if (valid && !large_container) return escape_line_separators(json_text);
    return "JSON.parse(" + js_string_literal(json_text) + ")";
}

std::string run_callback_script(std::uint32_t id, std::string_view expression) {
    std::string script = "window.";
    // For id 7 and expression 5 this yields "window.", the bridge object's name, then
    // ".runCallback(7, 5)".
    script.append(wire::bridge_object).append(".runCallback(").append(std::to_string(id)).append(", ");
    script.append(expression).append(")");
    return script;
}

}  // namespace keel
