/*
 * Keeps command groups in a vector of entries, each flagged with whether setup has run, under one
 * mutex that every public method takes. Groups enter either already set up through add, or unset
 * through adopt to wait for setup_all. Routing and listing walk the same vector in order. A new
 * group with an existing name replaces the old entry and moves to the end.
 */
#include "bridge/group_store.h"

#include <algorithm>

namespace keel {

namespace {

Result<void> set_up(CommandGroup& group, Host& host, const Json& settings) {
    auto done = group.setup(host, settings);
    // The group's own message is kept, prefixed with its name.
    if (!done) return make_error("failed to set up command group " + group.name() + ": " + done.message());
    return {};
}

}  // namespace

void GroupStore::replace_or_append(Entry entry) {
    // Every entry of the same name is removed before the append, so the replacement lands at the
    // end, not in the old slot.
    std::erase_if(entries_, [&](const Entry& e) { return e.group->name() == entry.group->name(); });
    entries_.push_back(std::move(entry));
}

void GroupStore::adopt(std::unique_ptr<CommandGroup> group) {
    // A null group is ignored without an error.
    if (!group) return;
    const std::lock_guard lock(mutex_);
    replace_or_append(Entry{std::move(group), false});
}

Result<void> GroupStore::add(std::unique_ptr<CommandGroup> group, Host& host, const Json& settings) {
    if (!group) return make_error("failed to set up command group: no group given");
    const std::lock_guard lock(mutex_);
    // Setup runs before any replacement, so a failure leaves the entries untouched and the new
    // group is destroyed on return.
    KEEL_TRY(set_up(*group, host, settings));
    replace_or_append(Entry{std::move(group), true});
    return {};
}

Result<void> GroupStore::setup_all(Host& host, const SettingsLookup& settings) {
    const std::lock_guard lock(mutex_);
    for (Entry& entry : entries_) {
        // Groups set up by add or by an earlier setup_all are skipped, so a second call only sets
        // up groups adopted since.
        if (entry.set_up) continue;
        // On failure, earlier entries stay flagged as set up while this one and later ones do not,
        // so a later call retries from here. Without a lookup each group gets null settings.
        KEEL_TRY(set_up(*entry.group, host, settings ? settings(entry.group->name()) : Json()));
        entry.set_up = true;
    }
    return {};
}

std::optional<bool> GroupStore::route(std::string_view group, CallRecord& call) {
    const std::lock_guard lock(mutex_);
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.group->name() == group; });
    if (it == entries_.end()) return std::nullopt;
    // The group handles the call while the store's lock is held.
    return it->group->handle(call);
}

std::vector<std::string> GroupStore::names() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& entry : entries_) out.push_back(entry.group->name());
    return out;
}

std::vector<std::string> GroupStore::page_scripts() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const Entry& entry : entries_) {
        auto scripts = entry.group->page_scripts();
        std::move(scripts.begin(), scripts.end(), std::back_inserter(out));
    }
    return out;
}

}  // namespace keel
