#pragma once

// Reading a command's arguments from a call's payload, with the texts pages
// receive when an argument is missing or of the wrong type:
//   "command {command} expected a value for key {key} but the IPC call used a bytes payload"
//   "command {command} missing required key {key}"
//   "invalid args `{key}` for command `{command}`: {error}"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <keel/call.h>
#include <keel/result.h>

namespace keel {

// A JSON integer in 0..4294967295, or nothing (floats are refused).
std::optional<std::uint32_t> as_u32(const Json& value);

// The argument's value; fails for a raw-bytes payload and for a missing key
// (a payload that is not an object has no keys).
Result<const Json*> find_arg(const CallRecord& call, std::string_view command, std::string_view key);

// "invalid args `{key}` for command `{command}`: {error}"
std::string invalid_args(std::string_view command, std::string_view key, std::string_view error);

// "invalid type: {found}, expected {expected}", {found} being e.g. "null",
// "boolean `true`", "integer `-5`", "floating point `1.5`", "string \"a\"",
// "sequence" or "map".
std::string invalid_type(const Json& found, std::string_view expected);

// Answers the call with the value, or with the error's text as a failure.
void answer_with(const CallRecord& call, const Result<Json>& answer);

Result<std::string> string_arg(const CallRecord& call, std::string_view command, std::string_view key);
Result<std::uint32_t> u32_arg(const CallRecord& call, std::string_view command, std::string_view key);

// Absent and null both give nothing; a bytes payload still fails.
Result<std::optional<std::string>> optional_string_arg(const CallRecord& call, std::string_view command,
                                                       std::string_view key);
// A JSON array of strings.
Result<std::vector<std::string>> string_list_arg(const CallRecord& call, std::string_view command,
                                                 std::string_view key);

}  // namespace keel
