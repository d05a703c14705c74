#pragma once

// Finds the elements of an HTML page that a content-security policy must
// allow: module scripts loaded from files, and inline scripts and styles.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keel::embed {

struct PageScan {
    std::vector<std::string> module_script_srcs;  // src attributes, as written
    std::vector<std::string> inline_scripts;      // element text, as written
    std::vector<std::string> inline_styles;
};

// Comments are skipped; tag and attribute names compare case-insensitively.
PageScan scan_page(std::string_view html);

// The asset key a page refers to with `src`, or nothing for addresses
// outside the front end (other schemes or hosts). Relative references are
// resolved against the page's folder; "." and ".." segments are resolved
// and a reference that climbs above the root gives nothing.
std::optional<std::string> resolve_asset_key(std::string_view page_key, std::string_view src);

}  // namespace keel::embed
