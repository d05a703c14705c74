#pragma once

// The Content-Type of a file served under the content scheme.

#include <cstdint>
#include <span>
#include <string_view>

namespace keel {

// By the leading bytes first (except for ".svg", whose XML prolog says
// nothing about the image), then by the text after the last "." of the path.
std::string_view media_type_for(std::string_view path, std::span<const std::uint8_t> body);

// By the text after the last "." of the path; "text/html" when unknown.
std::string_view media_type_by_extension(std::string_view path);

}  // namespace keel
