#pragma once

// The global page API scripts (the core page API, then its dialog and
// opener members), compiled in, in the order every web view runs them.

#include <span>
#include <string_view>

namespace keel {

std::span<const std::string_view> global_page_api_scripts();

}  // namespace keel
