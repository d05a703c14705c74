/*
 * Renders the menu model into GTK 3 menu bars and popup menus, and wires up what each item does
 * when chosen. Renderer walks the items recursively. Predefined items become window, editing or
 * application actions handled by on_activate. Normal, check and icon items become notices that
 * MenuBarFactory forwards to its receiver. Every labelled item keeps a pointer to its bar or popup
 * under bar_key, and on_activate uses it to find the window and its web view when the item is
 * chosen. Each bar or popup owns one accelerator group, stored on it under "keel-accel-group"; the
 * window that packs a bar adds that group to itself so the shortcuts fire.
 */
#include "menu_bar.h"

#include <string>

#include "gtk_app.h"
#include "menu/accelerator.h"
#include "pixbuf.h"

namespace keel::gtk {

namespace {

// Key under which each labelled item points back to the bar or popup holding it; window_of reads
// it.
constexpr const char* bar_key = "keel-menu-bar";

// Per-item data for predefined items, allocated in render and freed by the signal's destroy
// notifier when the handler goes away with the widget. The About data is held by value, so the
// dialog does not depend on the model staying alive.
struct ItemAction {
    GtkApp* app = nullptr;
    PredefinedKind kind = PredefinedKind::separator;
    std::optional<AboutData> about;
};

GtkWindow* window_of(GtkWidget* item) {
    auto* bar = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(item), bar_key));
    // A popup menu lives in a window of its own: its items act on the window it is attached to.
    if (bar && GTK_IS_MENU(bar)) bar = gtk_menu_get_attach_widget(GTK_MENU(bar));
    // An item with no bar pointer, or a bar not yet packed into a window, gives null: the toplevel
    // of an unpacked bar is the bar itself, which fails the GTK_IS_WINDOW check.
    GtkWidget* top = bar ? gtk_widget_get_toplevel(bar) : nullptr;
    return top && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

// A null window yields no web view, so the editing commands in on_activate then do nothing.
WebKitWebView* web_view_in(GtkWindow* window, GtkApp& app) {
    return window == nullptr ? nullptr : app.web_view_for(window);
}

// Builds a modal About dialog from whichever fields are set; fields left empty keep GTK's
// defaults.
void show_about(GtkWindow* parent, const std::optional<AboutData>& about) {
    GtkWidget* dialog = gtk_about_dialog_new();
    auto* about_dialog = GTK_ABOUT_DIALOG(dialog);
    if (about) {
        if (about->name) gtk_about_dialog_set_program_name(about_dialog, about->name->c_str());
        if (about->version) gtk_about_dialog_set_version(about_dialog, about->version->c_str());
        if (about->copyright) gtk_about_dialog_set_copyright(about_dialog, about->copyright->c_str());
        if (about->comments) gtk_about_dialog_set_comments(about_dialog, about->comments->c_str());
        if (about->website) gtk_about_dialog_set_website(about_dialog, about->website->c_str());
    }
    // The About data's icon, else the window's emblem: without a logo GTK
    // shows a missing-image placeholder.
    if (about && about->icon) {
        // The dialog takes its own reference to the logo, so the temporary pixbuf can be released
        // at the end of the statement.
        gtk_about_dialog_set_logo(about_dialog, pixbuf_from(*about->icon).get());
    } else if (parent != nullptr && gtk_window_get_icon(parent) != nullptr) {
        gtk_about_dialog_set_logo(about_dialog, gtk_window_get_icon(parent));
    }
    if (parent) gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    // Any response, the close button included, destroys the dialog; nothing else keeps it.
    g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    gtk_widget_show(dialog);
}

void run_editing_command(WebKitWebView* view, const char* command) {
    if (view) webkit_web_view_execute_editing_command(view, command);
}

// The window and view are looked up each time an item is chosen, not when the menu was built.
// Editing commands act on that window's web view. Window actions are skipped when the item is in
// no window.
void on_activate(GtkMenuItem* item, gpointer data) {
    const auto* action = static_cast<const ItemAction*>(data);
    GtkWindow* window = window_of(GTK_WIDGET(item));
    WebKitWebView* view = web_view_in(window, *action->app);
    switch (action->kind) {
        case PredefinedKind::copy:
            run_editing_command(view, WEBKIT_EDITING_COMMAND_COPY);
            break;
        case PredefinedKind::cut:
            run_editing_command(view, WEBKIT_EDITING_COMMAND_CUT);
            break;
        case PredefinedKind::paste:
            run_editing_command(view, WEBKIT_EDITING_COMMAND_PASTE);
            break;
        case PredefinedKind::select_all:
            run_editing_command(view, WEBKIT_EDITING_COMMAND_SELECT_ALL);
            break;
        case PredefinedKind::undo:
            run_editing_command(view, WEBKIT_EDITING_COMMAND_UNDO);
            break;
        case PredefinedKind::redo:
            run_editing_command(view, WEBKIT_EDITING_COMMAND_REDO);
            break;
        case PredefinedKind::minimize:
            if (window) gtk_window_iconify(window);
            break;
        case PredefinedKind::maximize:
            if (window) {
                // Toggles: a maximized window is restored, any other window is maximized.
                if (gtk_window_is_maximized(window) != FALSE) {
                    gtk_window_unmaximize(window);
                } else {
                    gtk_window_maximize(window);
                }
            }
            break;
        case PredefinedKind::fullscreen:
            if (window) {
                GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
                // A window that is not yet realized has no GdkWindow and counts as not fullscreen,
                // so choosing the item then requests fullscreen.
                const bool full = gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
                if (full) {
                    gtk_window_unfullscreen(window);
                } else {
                    gtk_window_fullscreen(window);
                }
            }
            break;
        case PredefinedKind::hide:
            // Acts on all of the app's windows, not just the one holding the menu.
            action->app->minimize_all();
            break;
        case PredefinedKind::bring_all_to_front:
            action->app->present_all();
            break;
        case PredefinedKind::close_window:
            if (window) gtk_window_close(window);
            break;
        case PredefinedKind::quit:
            action->app->quit();
            break;
        case PredefinedKind::about:
            show_about(window, action->about);
            break;
        // These kinds do nothing here; apart from separator they are never rendered, so never
        // reach this handler.
        case PredefinedKind::separator:
        case PredefinedKind::hide_others:
        case PredefinedKind::show_all:
        case PredefinedKind::services:
            break;
    }
}

// Items with no meaning on this desktop stay in the model only.
bool rendered(PredefinedKind kind) {
    return kind != PredefinedKind::services && kind != PredefinedKind::hide_others && kind != PredefinedKind::show_all;
}

// The factory is reached through a raw pointer, so it has to outlive every menu it rendered; the
// id is copied so the item does not depend on the model.
struct ItemNotice {
    const MenuBarFactory* factory;
    std::string id;
};

void on_item_activate(GtkMenuItem* /*item*/, gpointer data) {
    const auto* notice = static_cast<const ItemNotice*>(data);
    notice->factory->notify_item_activated(notice->id);
}

// Items that pages make tell the factory's receiver when they are chosen.
GtkWidget* notifying(GtkWidget* widget, const MenuBarFactory& factory, const std::string& id) {
    // The notice is freed by the destroy notifier when the widget and its handler go away.
    g_signal_connect_data(
        widget, "activate", G_CALLBACK(on_item_activate), new ItemNotice{&factory, id},
        [](gpointer data, GClosure*) { delete static_cast<ItemNotice*>(data); }, G_CONNECT_DEFAULT);
    return widget;
}

class Renderer {
public:
    Renderer(GtkApp& app, const MenuBarFactory& factory, GtkWidget* bar, GtkAccelGroup* accels)
        : app_(app), factory_(factory), bar_(bar), accels_(accels) {}

    // Drops a leading separator and any separator that directly follows another; items that render
    // to null are skipped without ending the run. Example: [separator, A, separator, services,
    // separator, B] gives A, separator, B, because services renders to null and the second
    // separator still counts as following a separator.
    void add_items(GtkMenuShell* shell, const std::vector<MenuItem>& items) {
        bool last_was_separator = true;  // no separator at the top
        for (const MenuItem& item : items) {
            GtkWidget* widget = std::visit([&](const auto& value) { return render(value); }, item);
            if (widget == nullptr) continue;
            const bool separator = GTK_IS_SEPARATOR_MENU_ITEM(widget);
            if (separator && last_was_separator) {
                // A new widget is floating: sinking it and then dropping that reference destroys
                // it instead of leaking it.
                g_object_ref_sink(widget);
                g_object_unref(widget);
                continue;
            }
            last_was_separator = separator;
            gtk_menu_shell_append(shell, widget);
        }
    }

private:
    // The plain item shared by predefined, normal and icon items: the label goes through
    // remove_mnemonics, the bar pointer is stored for window_of, and sensitivity and the shortcut
    // are set.
    GtkWidget* labelled(const std::string& stored_label, bool enabled, const std::optional<Accelerator>& accelerator) {
        GtkWidget* widget = gtk_menu_item_new_with_label(remove_mnemonics(stored_label).c_str());
        g_object_set_data(G_OBJECT(widget), bar_key, bar_);
        // Enabled exactly as the model says, whatever the page's state.
        gtk_widget_set_sensitive(widget, enabled ? TRUE : FALSE);
        add_accelerator(widget, accelerator);
        return widget;
    }

    void add_accelerator(GtkWidget* widget, const std::optional<Accelerator>& accelerator) {
        if (!accelerator) return;
        guint key = 0;
        GdkModifierType mods{};
        // If GTK cannot parse the shortcut, key stays 0 and no accelerator is added;
        // GTK_ACCEL_VISIBLE shows the shortcut beside the label.
        gtk_accelerator_parse(gtk_accelerator(*accelerator).c_str(), &key, &mods);
        if (key != 0) gtk_widget_add_accelerator(widget, "activate", accels_, key, mods, GTK_ACCEL_VISIBLE);
    }

    // The submenu uses the bar's accelerator group, so shortcuts in nested menus fire through the
    // same window. The title item has no bar pointer and no handler; it only opens the submenu.
    GtkWidget* render(const Submenu& submenu) {
        GtkWidget* item = gtk_menu_item_new_with_label(remove_mnemonics(submenu.title).c_str());
        gtk_widget_set_sensitive(item, submenu.enabled ? TRUE : FALSE);
        GtkWidget* menu = gtk_menu_new();
        gtk_menu_set_accel_group(GTK_MENU(menu), accels_);
        add_items(GTK_MENU_SHELL(menu), submenu.items);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
        return item;
    }

    GtkWidget* render(const PredefinedItem& item) {
        // Separators are handled before the rendered() check, which would let them through anyway,
        // so add_items can collapse runs of them.
        if (item.kind == PredefinedKind::separator) return gtk_separator_menu_item_new();
        if (!rendered(item.kind)) return nullptr;
        GtkWidget* widget = labelled(item.label, item.enabled, item.accelerator);
        auto* action = new ItemAction{&app_, item.kind, item.about};
        g_signal_connect_data(
            widget, "activate", G_CALLBACK(on_activate), action,
            [](gpointer data, GClosure*) { delete static_cast<ItemAction*>(data); }, G_CONNECT_DEFAULT);
        return widget;
    }

    GtkWidget* render(const NormalItem& item) {
        return notifying(labelled(item.text, item.enabled, item.accelerator), factory_, item.id);
    }

    // Built by hand because labelled makes a plain item; GTK flips the check mark itself when the
    // item is chosen, and the receiver is told only the id.
    GtkWidget* render(const CheckItem& item) {
        GtkWidget* widget = gtk_check_menu_item_new_with_label(remove_mnemonics(item.text).c_str());
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), item.checked ? TRUE : FALSE);
        gtk_widget_set_sensitive(widget, item.enabled ? TRUE : FALSE);
        g_object_set_data(G_OBJECT(widget), bar_key, bar_);
        add_accelerator(widget, item.accelerator);
        return notifying(widget, factory_, item.id);
    }

    GtkWidget* render(const IconItem& item) {
        GtkWidget* widget = labelled(item.text, item.enabled, item.accelerator);
        if (item.icon) show_icon(widget, *item.icon);
        return notifying(widget, factory_, item.id);
    }

    // GTK 3's menu items have no image of their own: the icon goes in front
    // of the item's label (which keeps showing the shortcut), at menu size.
    static void show_icon(GtkWidget* item, const Image& icon) {
        // Nothing is changed for an item with no child label or an icon of zero width or height,
        // so no empty image is packed.
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
        if (label == nullptr || icon.width() == 0 || icon.height() == 0) return;
        int size = 16;
        // The size starts at 16 and is replaced by the theme's menu icon size; the icon is scaled
        // to a square of that size, so a non-square icon is stretched.
        gtk_icon_size_lookup(GTK_ICON_SIZE_MENU, &size, nullptr);
        const auto pixbuf = pixbuf_from(icon);
        g_autoptr(GdkPixbuf) scaled = gdk_pixbuf_scale_simple(pixbuf.get(), size, size, GDK_INTERP_BILINEAR);
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
        gtk_box_pack_start(GTK_BOX(box), gtk_image_new_from_pixbuf(scaled), FALSE, FALSE, 0);
        // The extra reference keeps the label alive between its removal from the item, which drops
        // the item's reference, and its packing into the box.
        g_object_ref(label);
        gtk_container_remove(GTK_CONTAINER(item), label);
        gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
        g_object_unref(label);
        gtk_container_add(GTK_CONTAINER(item), box);
    }

    GtkApp& app_;
    const MenuBarFactory& factory_;
    GtkWidget* bar_;
    GtkAccelGroup* accels_;
};

}  // namespace

Result<void> MenuBarFactory::install(Menu menu) {
    const std::string id = menu.id();
    store_.insert(std::move(menu));
    KEEL_TRY(store_.set_current(id));
    return {};
}

// Gives null while no menu is current; NativeWindow::create packs a bar only when one is passed.
GtkWidget* MenuBarFactory::make_menu_bar() {
    auto menu = store_.current();
    if (!menu) return nullptr;
    return make_menu_bar(*menu);
}

GtkWidget* MenuBarFactory::make_menu_bar(const Menu& menu) {
    GtkWidget* bar = gtk_menu_bar_new();
    // The group is owned by the bar through g_object_set_data_full and released with it; the key
    // must match the one NativeWindow::create reads.
    GtkAccelGroup* accels = gtk_accel_group_new();
    // The window the bar is packed into takes the shortcuts.
    g_object_set_data_full(G_OBJECT(bar), "keel-accel-group", accels, g_object_unref);
    // The Renderer is used once and dropped; the items keep their own pointers to the app and the
    // factory.
    Renderer(app_, *this, bar, accels).add_items(GTK_MENU_SHELL(bar), menu.items());
    return bar;
}

GtkWidget* MenuBarFactory::make_popup_menu(const Menu& menu, GtkWindow* window) {
    GtkWidget* popup = gtk_menu_new();
    // Attaching lets window_of go from the popup to the window its items act on.
    gtk_menu_attach_to_widget(GTK_MENU(popup), GTK_WIDGET(window), nullptr);
    // Shortcuts are shown but belong to the menu bars: a popup takes none of its own.
    GtkAccelGroup* accels = gtk_accel_group_new();
    g_object_set_data_full(G_OBJECT(popup), "keel-accel-group", accels, g_object_unref);
    gtk_menu_set_accel_group(GTK_MENU(popup), accels);
    Renderer(app_, *this, popup, accels).add_items(GTK_MENU_SHELL(popup), menu.items());
    return popup;
}

}  // namespace keel::gtk
