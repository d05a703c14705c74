#pragma once

// MarlTide's configuration record: every setting, compiled in.

#include <string_view>

#include <keel/config.h>
#include <keel/result.h>

namespace marltide {

inline constexpr std::string_view product_name = "MarlTide";
inline constexpr std::string_view app_identifier = "com.marltide.app";
inline constexpr std::string_view app_version = "0.1.0";
inline constexpr std::string_view dashboard_url = "https://app.marltide.com/dashboard";
inline constexpr std::string_view dev_url = "http://localhost:1420/";
// The whole User-Agent header of the web view; fixed, whatever the OS version.
inline constexpr std::string_view user_agent =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 MarlTideDesktop/1.0";

// Builds the record from the constants. Fails only if a compiled-in address
// does not parse.
keel::Result<keel::Config> make_app_config();

}  // namespace marltide
