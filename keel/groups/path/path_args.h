#pragma once

// Argument readers the path commands need beyond bridge/args.h, with the
// same error texts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <keel/call.h>
#include <keel/result.h>

namespace keel {

// Absent and null both give nothing; a bytes payload still fails.
Result<std::optional<std::string>> optional_string_arg(const CallRecord& call, std::string_view command,
                                                       std::string_view key);

// A JSON array of strings.
Result<std::vector<std::string>> string_list_arg(const CallRecord& call, std::string_view command,
                                                 std::string_view key);

}  // namespace keel
