#pragma once

// The application menu on GTK: the menu model rendered as a menu bar in
// every window, with its shortcuts on the primary modifier.

#include <gtk/gtk.h>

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

    [[nodiscard]] MenuStore& store() { return store_; }

private:
    GtkApp& app_;
    MenuStore store_;
};

}  // namespace keel::gtk
