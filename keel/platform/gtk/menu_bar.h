#pragma once

// The application menu on GTK: the menu model rendered as a menu bar in
// every window, with its shortcuts on the primary modifier.

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include <keel/menu.h>
#include <keel/result.h>

#include "menu/menu_store.h"

namespace keel::gtk {

class GtkApp;

class MenuBarFactory {
public:
    explicit MenuBarFactory(GtkApp& app) : app_(app) {}

    // Stores the menu, makes it the current application menu and finds its
    // Window and Help submenus.
    Result<void> install(Menu menu);

    // A new menu bar for one window from the current menu, or nullptr when
    // there is none. Its shortcuts attach to the window it is packed into.
    GtkWidget* make_menu_bar();
    // A new menu bar from the given menu.
    GtkWidget* make_menu_bar(const Menu& menu);
    // A new popup menu (a GtkMenu) with the menu's entries, attached to the
    // window its items act on.
    GtkWidget* make_popup_menu(const Menu& menu, GtkWindow* window);

    // Receives the identifier of each normal, check or icon item chosen.
    void set_item_activated(std::function<void(const std::string& id)> callback) {
        item_activated_ = std::move(callback);
    }
    void notify_item_activated(const std::string& id) const {
        if (item_activated_) item_activated_(id);
    }

    [[nodiscard]] MenuStore& store() { return store_; }

private:
    GtkApp& app_;
    MenuStore store_;
    std::function<void(const std::string& id)> item_activated_;
};

}  // namespace keel::gtk
