#pragma once

// Writes the tables as C++: a header declaring `make_authority()` in the
// given namespace and a source that builds the authority from constants.

#include <string>
#include <string_view>

#include <keel/access.h>

namespace keel::access_gen {

std::string emit_header(std::string_view cpp_namespace);
std::string emit_source(const PermissionCatalogue& catalogue, const ResolvedAccess& access,
                        std::string_view cpp_namespace, std::string_view header_name);

// A C++ string literal holding `text` byte for byte.
std::string cpp_string(std::string_view text);
// A C++ expression that makes `value` as a keel::Json.
std::string cpp_json(const Json& value);

}  // namespace keel::access_gen
