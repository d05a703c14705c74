#pragma once

// JSON from pages, read strictly (RFC 8259) with a clean error message that
// ends with the line and column of the fault, e.g. "expected value at line 1
// column 2". Lines count from 1; columns count characters from 1, and an
// error at the end of the input points at the last character of its line.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <keel/json.h>
#include <keel/result.h>

namespace keel {

// Deeper nesting is refused: the JSON library copies, compares and prints
// values recursively, so a page could otherwise exhaust the stack.
inline constexpr std::size_t json_max_depth = 128;

struct JsonFault {
    std::string what;  // "expected value", "trailing characters", ...
    std::size_t line = 1;
    std::size_t column = 0;

    [[nodiscard]] std::string message() const;
};

// The first fault of the text as one JSON value, or nothing when it is valid.
std::optional<JsonFault> find_json_fault(std::string_view text);

Result<Json> read_json(std::string_view text);

}  // namespace keel
