#pragma once

// Typed reads of JSON values with errors that name the field and say what
// was expected and what was found. Field names are the keys as written;
// texts taken from the input are shortened and made printable first.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <keel/json.h>
#include <keel/result.h>

namespace keel {

// "`key`", cut short and escaped: keys come from pages.
std::string quote_key(std::string_view key);
// "a string", "a number", "null", ...
std::string_view describe_type(const Json& value);
// The value as short JSON text.
std::string describe_value(const Json& value);

// "invalid type for `field`: expected <expected>, found <type>"
Error type_error(std::string_view field, std::string_view expected, const Json& found);
// "invalid value for `field`: expected <expected>, found <value>"
Error value_error(std::string_view field, std::string_view expected, const Json& found);

Result<bool> read_bool(const Json& value, std::string_view field);
Result<double> read_number(const Json& value, std::string_view field);
Result<std::string> read_string(const Json& value, std::string_view field);
Result<std::uint32_t> read_u32(const Json& value, std::string_view field);
Result<std::uint8_t> read_byte(const Json& value, std::string_view field);

// The value must be an object whose keys are all among `known` and which
// holds every key of `required`.
Result<void> check_object(const Json& value, std::string_view field, std::initializer_list<std::string_view> known,
                          std::initializer_list<std::string_view> required);

// "field.member", the name errors use for a member of a nested object.
std::string member_name(std::string_view field, std::string_view member);

template <typename T>
using ValueReader = Result<T> (*)(const Json&, std::string_view);

// Null reads as none; any other value goes to `read`.
template <typename T, ValueReader<T> read>
Result<std::optional<T>> read_nullable(const Json& value, std::string_view field) {
    if (value.is_null()) return std::optional<T>();
    auto result = read(value, field);
    if (!result) return result.error();
    return std::optional<T>(std::move(result).value());
}

// A member of an object that may be absent or null.
template <typename T, ValueReader<T> read>
Result<std::optional<T>> read_optional_member(const Json& object, std::string_view field, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end()) return std::optional<T>();
    return read_nullable<T, read>(*found, member_name(field, key));
}

}  // namespace keel
