#pragma once

#include <string>
#include <string_view>

namespace keel {

// The origin that content-scheme responses of a web view allow, fixed from
// the web view's first address: "scheme://host[:port]", or "null" for data
// addresses, addresses without a host and text that is not an address.
std::string window_origin(std::string_view initial_url);

}  // namespace keel
