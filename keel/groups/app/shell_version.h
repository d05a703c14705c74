#pragma once

#include <string_view>

namespace keel {

// The Keel library's version, which pages read through app|shell_version.
inline constexpr std::string_view shell_version = "0.1.0";

}  // namespace keel
