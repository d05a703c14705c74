#pragma once

// Strict reading of hand-edited JSON: duplicate keys, unknown keys and
// values of the wrong type are errors rather than silently ignored.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <keel/json.h>
#include <keel/result.h>

namespace keel::access_gen {

// Parses JSON text; the error carries the parser's message with its position.
Result<Json> parse_strict(std::string_view text);

// Fails naming the first key of `object` that is not in `known`.
Result<void> check_keys(const Json& object, std::initializer_list<std::string_view> known, std::string_view where);

// The string under `key`, or nothing when it is absent.
Result<std::optional<std::string>> optional_string(const Json& object, std::string_view key, std::string_view where);

// A list of strings under `key` (empty when absent), each accepted by `valid`
// (described as `kind` in errors), without repeats.
Result<std::vector<std::string>> string_list(const Json& object, std::string_view key, std::string_view where,
                                             bool (*valid)(std::string_view), std::string_view kind);

// The text in double quotes, for messages.
std::string quoted(std::string_view text);

// Naming rules of the data: commands are lower_snake, permission and set
// identifiers kebab-case, manifest keys a group name optionally under "core:".
bool is_command_name(std::string_view text);
bool is_identifier(std::string_view text);
bool is_manifest_key(std::string_view text);
bool is_pattern(std::string_view text);

}  // namespace keel::access_gen
