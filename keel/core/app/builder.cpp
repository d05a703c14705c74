/*
 * Collects the bridge key, command groups, a command handler and menu settings through chained
 * setters. create() makes the key first and returns the error text if that fails, so no Builder is
 * built without a key.
 */
#include <algorithm>
#include <utility>

#include <keel/app.h>

#include "bridge/bridge_key.h"

namespace keel {

Builder::Builder(std::string key) : key_(std::move(key)) {}

Result<Builder> Builder::create() {
    auto key = make_bridge_key();
    if (!key) return make_error("making the bridge key failed: " + key.message());
    return Builder(std::move(key).value());
}

Builder& Builder::add_group(std::unique_ptr<CommandGroup> group) {
    const std::string& name = group->name();
    // A group whose name is already present replaces the old one, and the newer group goes to the
    // end of the list.
    std::erase_if(groups_, [&](const std::unique_ptr<CommandGroup>& existing) { return existing->name() == name; });
    groups_.push_back(std::move(group));
    return *this;
}

Builder& Builder::set_command_handler(CommandHandler handler) {
    handler_ = std::move(handler);
    return *this;
}

Builder& Builder::set_menu_source(MenuSource source) {
    menu_source_ = std::move(source);
    return *this;
}

Builder& Builder::set_default_menu(bool on) {
    default_menu_ = on;
    return *this;
}

}  // namespace keel
