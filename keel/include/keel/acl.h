#pragma once

// Types of the access-control tables that travel with a call.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keel {

// Where a call came from: a page of the application's own content, or any
// other page (kept with its address).
struct Origin {
    enum class Kind { local, remote };
    Kind kind = Kind::remote;
    std::string url;  // set for remote origins

    static Origin local() { return Origin{Kind::local, {}}; }
    static Origin remote(std::string page_url) { return Origin{Kind::remote, std::move(page_url)}; }
    [[nodiscard]] bool is_local() const { return kind == Kind::local; }
};

// One grant of one command.
struct CommandEntry {
    // Local pages only when remote_pattern is empty; otherwise remote pages
    // whose address satisfies the URL pattern.
    bool local = true;
    std::string remote_pattern;
    std::vector<std::string> window_patterns;
    std::vector<std::string> webview_patterns;
    std::optional<std::uint64_t> scope_id;

    bool operator==(const CommandEntry&) const = default;
};

}  // namespace keel
