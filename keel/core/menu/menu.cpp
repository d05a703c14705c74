/*
 * Hands out menu identifiers and finds top-level submenus by identifier.
 */
#include <keel/menu.h>

#include <atomic>
#include <cstdint>

namespace keel {

std::string next_menu_id() {
    // One counter shared by all threads, counting up from 1; relaxed order is enough because only
    // each value's uniqueness matters.
    static std::atomic<std::uint64_t> counter{1};
    return std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
}

const Submenu* Menu::find_submenu(std::string_view id) const {
    for (const auto& item : items_) {
        const auto* submenu = std::get_if<Submenu>(&item);
        if (submenu != nullptr && submenu->id == id) return submenu;
    }
    return nullptr;
}

}  // namespace keel
