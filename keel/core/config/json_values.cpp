/*
 * Reads typed values out of parsed JSON and builds their error messages. Each error names the
 * field and what was expected. type_error reports the kind of value found, and value_error the
 * value itself, shortened and escaped so that input text cannot flood or garble the message.
 * check_object refuses unknown keys before it looks for missing ones. member_name builds dotted
 * field paths for nested members.
 */
#include "config/json_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace keel {

namespace {

// Keys and values quoted in messages are cut to this many bytes, with "..." appended.
constexpr std::size_t max_quoted_bytes = 64;

// JSON text of a string, invalid UTF-8 replaced, without the quotes.
std::string escaped(std::string_view text) {
    // The library's dump with the replace handler swaps invalid UTF-8 for U+FFFD. Non-ASCII text
    // is kept as it is, and the surrounding quotes are stripped.
    const std::string dumped = Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return dumped.substr(1, dumped.size() - 2);
}

// Cuts by bytes, not characters.
std::string shortened(std::string_view text) {
    if (text.size() <= max_quoted_bytes) return std::string(text);
    return std::string(text.substr(0, max_quoted_bytes)) + "...";
}

}  // namespace

std::string quote_key(std::string_view key) {
    return "`" + escaped(shortened(key)) + "`";
}

std::string_view describe_type(const Json& value) {
    // The library's three numeric kinds are all reported simply as "a number".
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        // Covers kinds outside plain JSON, such as binary or discarded values.
        default:
            return "an unsupported value";
    }
}

std::string describe_value(const Json& value) {
    if (value.is_array() || value.is_object()) return std::string(describe_type(value));
    // Infinity or NaN is described in words, since the library's dump writes such a value as null.
    if (value.is_number_float() && !std::isfinite(value.get<double>())) return "a number out of range";
    return shortened(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Names only the kind found, for example "found a string", never the value.
Error type_error(std::string_view field, std::string_view expected, const Json& found) {
    return make_error("invalid type for `" + std::string(field) + "`: expected " + std::string(expected) + ", found " +
                      std::string(describe_type(found)));
}

// Shows the value found, for example "found -1". Containers are named only by their kind.
Error value_error(std::string_view field, std::string_view expected, const Json& found) {
    return make_error("invalid value for `" + std::string(field) + "`: expected " + std::string(expected) + ", found " +
                      describe_value(found));
}

Result<bool> read_bool(const Json& value, std::string_view field) {
    if (!value.is_boolean()) return type_error(field, "a boolean", value);
    return value.get<bool>();
}

Result<double> read_number(const Json& value, std::string_view field) {
    if (!value.is_number()) return type_error(field, "a number", value);
    // The parser turns out-of-range literals such as 1e400 into infinity.
    if (!std::isfinite(value.get<double>())) return value_error(field, "a finite number", value);
    return value.get<double>();
}

Result<std::string> read_string(const Json& value, std::string_view field) {
    if (!value.is_string()) return type_error(field, "a string", value);
    return value.get<std::string>();
}

Result<std::uint32_t> read_u32(const Json& value, std::string_view field) {
    if (!value.is_number()) return type_error(field, "an unsigned integer", value);
    // Negative integers and floats are numbers but not unsigned, so -1, 3.0 and 4294967296 all get
    // the value error, not the type error.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
        return value_error(field, "an integer from 0 to 4294967295", value);
    }
    return static_cast<std::uint32_t>(value.get<std::uint64_t>());
}

Result<std::uint8_t> read_byte(const Json& value, std::string_view field) {
    if (!value.is_number()) return type_error(field, "an integer from 0 to 255", value);
    // Same rule with a bound of 255: 256 and -1 get the value error, while "7" gets the type
    // error.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > 255) {
        return value_error(field, "an integer from 0 to 255", value);
    }
    return static_cast<std::uint8_t>(value.get<std::uint64_t>());
}

// Unknown keys are checked before required ones, so an object with both faults reports the unknown
// key.
Result<void> check_object(const Json& value, std::string_view field, std::initializer_list<std::string_view> known,
                          std::initializer_list<std::string_view> required) {
    if (!value.is_object()) return type_error(field, "an object", value);
    for (const auto& item : value.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            // The key comes from the input, so it is shortened and escaped by quote_key; the field
            // name is inserted as it is.
            return make_error("unknown key " + quote_key(item.key()) + " in `" + std::string(field) + "`");
        }
    }
    for (const std::string_view key : required) {
        if (!value.contains(key)) {
            return make_error("missing key `" + std::string(key) + "` in `" + std::string(field) + "`");
        }
    }
    return {};
}

// For example, member_name("window", "size") gives "window.size".
std::string member_name(std::string_view field, std::string_view member) {
    return std::string(field) + "." + std::string(member);
}

}  // namespace keel
