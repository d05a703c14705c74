#pragma once

// JSON text from outside (pages, generated data) parsed without the
// library's leniencies: a key repeated inside one object is an error instead
// of silently keeping the last value.

#include <string_view>

#include <keel/json.h>
#include <keel/result.h>

namespace keel {

Result<Json> parse_json_strict(std::string_view text);

}  // namespace keel
