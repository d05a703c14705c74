#pragma once

// The registered command groups, in registration order, under one lock. The
// lock is held while a group is set up and while it handles a call, so a
// group must not call back into the store from setup() or handle().

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <keel/call.h>
#include <keel/command_group.h>
#include <keel/host.h>
#include <keel/json.h>
#include <keel/result.h>

namespace keel {

class GroupStore {
public:
    // A group's settings: its entry of the configuration's plugin section,
    // null when it has none.
    using SettingsLookup = std::function<Json(const std::string& group_name)>;

    // Appends a group that is set up later by setup_all (groups added to the
    // builder), replacing any group of the same name.
    void adopt(std::unique_ptr<CommandGroup> group);

    // Sets the group up now; on success replaces any group of the same name
    // and appends it. A failure leaves the store as it was and reads
    // "failed to set up command group {name}: {message}".
    Result<void> add(std::unique_ptr<CommandGroup> group, Host& host, const Json& settings);

    // Sets up, in store order, every group not set up yet; stops at the first
    // failure.
    Result<void> setup_all(Host& host, const SettingsLookup& settings);

    // Hands the call to the group of that name: nothing when there is no such
    // group, otherwise whether the group took the call.
    std::optional<bool> route(std::string_view group, CallRecord& call);

    [[nodiscard]] std::vector<std::string> names() const;
    // Every group's page scripts, in store order.
    [[nodiscard]] std::vector<std::string> page_scripts() const;

private:
    struct Entry {
        std::unique_ptr<CommandGroup> group;
        bool set_up = false;
    };

    void replace_or_append(Entry entry);  // lock held

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace keel
