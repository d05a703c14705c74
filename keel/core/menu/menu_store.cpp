/*
 * Keeps menus in a map keyed by their identifiers under one lock, and the current menu's
 * identifier under another lock, holding each only briefly.
 */
#include "menu/menu_store.h"

namespace keel {

void MenuStore::insert(Menu menu) {
    const std::lock_guard lock(menus_mutex_);
    std::string id = menu.id();
    menus_.insert_or_assign(std::move(id), std::move(menu));
}

std::optional<Menu> MenuStore::get(const std::string& id) const {
    const std::lock_guard lock(menus_mutex_);
    const auto found = menus_.find(id);
    if (found == menus_.end()) return std::nullopt;
    // Callers get a copy, so later changes to the store do not reach it.
    return found->second;
}

bool MenuStore::remove(const std::string& id) {
    const std::lock_guard lock(menus_mutex_);
    return menus_.erase(id) > 0;
}

Result<void> MenuStore::set_current(const std::string& id) {
    {
        const std::lock_guard lock(menus_mutex_);
        // The menus lock is released before the current lock is taken, so the menu can be removed
        // in between; current() then answers none.
        if (menus_.find(id) == menus_.end()) return make_error("menu " + id + " not found");
    }
    const std::lock_guard lock(current_mutex_);
    current_ = id;
    return {};
}

std::optional<std::string> MenuStore::current_id() const {
    const std::lock_guard lock(current_mutex_);
    return current_;
}

std::optional<Menu> MenuStore::current() const {
    const auto id = current_id();
    if (!id) return std::nullopt;
    return get(*id);
}

}  // namespace keel
