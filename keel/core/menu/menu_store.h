#pragma once

// The shell's menus by identifier, and which of them is the application's
// current menu. The two are guarded by separate locks and never held
// together, so callers may take them one after the other in any order.

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <keel/menu.h>
#include <keel/result.h>

namespace keel {

class MenuStore {
public:
    // Records the menu under its identifier, replacing a menu with the same one.
    void insert(Menu menu);
    [[nodiscard]] std::optional<Menu> get(const std::string& id) const;
    bool remove(const std::string& id);

    // Makes the stored menu with this identifier the current one.
    Result<void> set_current(const std::string& id);
    [[nodiscard]] std::optional<std::string> current_id() const;
    // A copy of the current menu, if one is set and still stored.
    [[nodiscard]] std::optional<Menu> current() const;

private:
    mutable std::mutex menus_mutex_;
    std::map<std::string, Menu, std::less<>> menus_;
    mutable std::mutex current_mutex_;
    std::optional<std::string> current_;
};

}  // namespace keel
