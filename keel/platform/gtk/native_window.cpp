/*
 * Builds one top-level GTK window from a WindowEntry: an optional menu bar stacked above a WebKit
 * web view, sized, placed and styled from the entry before the start address loads.
 * NativeWindow::create does the whole setup and returns the owning object. The window's
 * delete-event asks callbacks_.close_requested whether to stay open, and destroy clears the widget
 * pointers before reporting that the window is gone. The destructor disconnects those handlers
 * before destroying a window that is still alive, so they never run on an object being torn down.
 * make_web_view tags each view with its window's label, which web_view_label reads back.
 */
#include "native_window.h"

#include <cmath>
#include <sstream>
#include <string_view>

#include "pixbuf.h"
#include "web_context.h"
#include "web_view_policies.h"

namespace keel::gtk {

namespace {

constexpr const char* label_key = "keel-label";

// Rounds to the nearest pixel: 800.5 gives 801 and 799.4 gives 799.
int to_pixels(double points) {
    return static_cast<int>(std::lround(points));
}

// Whether the window's extra web-engine arguments (whitespace-separated)
// include the switch.
bool has_engine_switch(const WindowEntry& entry, std::string_view name) {
    // Matches whole words only, so "--enable-mock-capture-devices=1" does not count as the switch.
    if (!entry.additional_browser_args) return false;
    std::istringstream words(*entry.additional_browser_args);
    std::string word;
    while (words >> word) {
        if (word == name) return true;
    }
    return false;
}

WebKitWebView* make_web_view(const WindowEntry& entry, WebContext& context, const WebViewSetup& setup) {
    g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
    // Each script runs only in the top frame, at document start, before the page's own scripts.
    for (const auto& source : setup.scripts) {
        g_autoptr(WebKitUserScript) script =
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
    }

    g_autoptr(WebKitSettings) settings = webkit_settings_new();
    // The web inspector is never available, whatever the window asks for.
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    // Media may play without a user gesture; the autoplay policy below allows it as well.
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
    // Pages cannot open new windows on their own without a user action.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_javascript(settings, entry.javascript_disabled ? FALSE : TRUE);
    // On here rather than left to the engine's default, so that camera and
    // microphone requests always reach the permission prompt.
    webkit_settings_set_enable_media_stream(settings, TRUE);
    // The one extra engine argument this backend knows: fake capture devices,
    // for machines that have no camera or microphone (without any device the
    // engine refuses a request before it is put to the user).
    if (has_engine_switch(entry, "--enable-mock-capture-devices")) {
        webkit_settings_set_enable_mock_capture_devices(settings, TRUE);
    }
    // Set before anything loads so every request carries it.
    if (entry.user_agent) webkit_settings_set_user_agent(settings, entry.user_agent->c_str());

    g_autoptr(WebKitWebsitePolicies) policies =
        webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);

    // The view takes its own references to the context, content manager, settings and policies, so
    // the g_autoptr locals can drop theirs on return.
    auto* web_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,                  //
                                                  "web-context", context.get(),          //
                                                  "user-content-manager", content,       //
                                                  "settings", settings,                  //
                                                  "website-policies", policies,          //
                                                  "is-controlled-by-automation", FALSE,  //
                                                  nullptr));
    // The label is copied onto the view and freed with it; web_view_label reads it back.
    g_object_set_data_full(G_OBJECT(web_view), label_key, g_strdup(entry.label.c_str()), g_free);
    if (entry.background_color) {
        // Channels arrive as 0 to 255, and GDK wants 0 to 1: 255 gives 1.0 and 128 gives about
        // 0.502.
        const GdkRGBA rgba{entry.background_color->r / 255.0, entry.background_color->g / 255.0,
                           entry.background_color->b / 255.0, entry.background_color->a / 255.0};
        webkit_web_view_set_background_color(web_view, &rgba);
    }
    install_web_view_policies(web_view, entry);
    return web_view;
}

}  // namespace

std::string start_address(const WindowEntry& entry) {
    if (entry.url.kind == PageAddress::Kind::app_path) {
        std::string path = entry.url.value;
        if (!path.starts_with('/')) path.insert(path.begin(), '/');
        return "keel://localhost" + path;
    }
    return entry.url.value;
}

std::string web_view_label(WebKitWebView* web_view) {
    const auto* label = static_cast<const char*>(g_object_get_data(G_OBJECT(web_view), label_key));
    // A view without a label, such as one not built by make_web_view, gives an empty string.
    return label ? label : "";
}

NativeWindow::NativeWindow(const WindowEntry& entry, WindowCallbacks callbacks)
    : entry_(entry), label_(entry.label), callbacks_(std::move(callbacks)) {}

Result<std::unique_ptr<NativeWindow>> NativeWindow::create(const WindowEntry& entry, WebContext& context,
                                                           const WebViewSetup& setup, const std::optional<Image>& icon,
                                                           GtkWidget* menu_bar, WindowCallbacks callbacks) {
    std::unique_ptr<NativeWindow> self(new NativeWindow(entry, std::move(callbacks)));
    self->window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    // Returning drops self, and with window_ null the destructor has nothing to destroy.
    if (self->window_ == nullptr) return make_error("failed to create the native window `" + entry.label + "`");
    gtk_window_set_title(self->window_, entry.title.c_str());
    if (icon) {
        // Each window holds its own copy of the icon's pixels.
        auto pixbuf = pixbuf_from(*icon);
        gtk_window_set_icon(self->window_, pixbuf.get());
    }
    if (entry.window_classname) gtk_widget_set_name(GTK_WIDGET(self->window_), entry.window_classname->c_str());

    // In the vertical box the menu bar keeps its natural height and the web view takes all the
    // remaining space.
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    if (menu_bar) {
        gtk_box_pack_start(GTK_BOX(box), menu_bar, FALSE, FALSE, 0);
        // Adding the bar's group to the window is what makes the menu shortcuts fire while this
        // window has focus.
        if (auto* accels = static_cast<GtkAccelGroup*>(g_object_get_data(G_OBJECT(menu_bar), "keel-accel-group"))) {
            gtk_window_add_accel_group(self->window_, accels);
        }
    }
    self->web_view_ = make_web_view(entry, context, setup);
    gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(self->web_view_), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(self->window_), box);

    // Geometry and state are applied before the window is shown, so the default size, hints,
    // position and maximize or fullscreen requests take effect when it first appears.
    self->apply_geometry();
    self->apply_state();

    // The handlers get a raw pointer to this object; the destructor disconnects them by that same
    // pointer.
    g_signal_connect(self->window_, "delete-event", G_CALLBACK(on_delete), self.get());
    g_signal_connect(self->window_, "destroy", G_CALLBACK(on_destroy), self.get());

    // Loading starts before the window is shown, and also for windows created hidden.
    webkit_web_view_load_uri(self->web_view_, start_address(entry).c_str());
    gtk_widget_show_all(box);
    if (entry.visible) {
        // present shows, raises and focuses the window; show only maps it, and focus-on-map set in
        // apply_state decides focus then. The web view then takes focus so keys reach the page.
        if (entry.focus) {
            gtk_window_present(self->window_);
        } else {
            gtk_widget_show(GTK_WIDGET(self->window_));
        }
        gtk_widget_grab_focus(GTK_WIDGET(self->web_view_));
    }
    return self;
}

NativeWindow::~NativeWindow() {
    if (window_ != nullptr) {
        // Disconnect first: destroying the widget emits destroy, and on_destroy would otherwise
        // call destroyed while this object is being torn down.
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(GTK_WIDGET(window_));
    }
}

void NativeWindow::apply_geometry() {
    const WindowEntry& e = entry_;
    gtk_window_set_default_size(window_, to_pixels(e.width), to_pixels(e.height));
    GdkGeometry hints{};
    int mask = 0;
    // Giving either minimum turns the hint on, with the other side at 0; giving one maximum leaves
    // the other at G_MAXINT16. Example: max_width 1200 alone gives a maximum of 1200 by 32767.
    if (e.min_width || e.min_height) {
        hints.min_width = to_pixels(e.min_width.value_or(0));
        hints.min_height = to_pixels(e.min_height.value_or(0));
        mask |= GDK_HINT_MIN_SIZE;
    }
    if (e.max_width || e.max_height) {
        hints.max_width = e.max_width ? to_pixels(*e.max_width) : G_MAXINT16;
        hints.max_height = e.max_height ? to_pixels(*e.max_height) : G_MAXINT16;
        mask |= GDK_HINT_MAX_SIZE;
    }
    if (mask != 0) gtk_window_set_geometry_hints(window_, nullptr, &hints, static_cast<GdkWindowHints>(mask));
    gtk_window_set_resizable(window_, e.resizable ? TRUE : FALSE);
    // A position is used only when both coordinates are given.
    if (e.x && e.y) {
        gtk_window_move(window_, to_pixels(*e.x), to_pixels(*e.y));
    } else if (e.center) {
        gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    }
}

void NativeWindow::apply_state() {
    const WindowEntry& e = entry_;
    gtk_window_set_decorated(window_, e.decorations ? TRUE : FALSE);
    gtk_window_set_deletable(window_, e.closable ? TRUE : FALSE);
    gtk_window_set_accept_focus(window_, e.focusable ? TRUE : FALSE);
    gtk_window_set_focus_on_map(window_, e.focus ? TRUE : FALSE);
    gtk_window_set_keep_above(window_, e.always_on_top ? TRUE : FALSE);
    gtk_window_set_keep_below(window_, e.always_on_bottom ? TRUE : FALSE);
    gtk_window_set_skip_taskbar_hint(window_, e.skip_taskbar ? TRUE : FALSE);
    // Sticking shows the window on every workspace.
    if (e.visible_on_all_workspaces) gtk_window_stick(window_);
    if (e.maximized) gtk_window_maximize(window_);
    if (e.fullscreen) gtk_window_fullscreen(window_);
    // Transparency needs an RGBA visual, which is used only when the screen has one; app-paintable
    // stops GTK drawing the theme background over the transparency.
    if (e.transparent) {
        GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window_));
        if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(GTK_WIDGET(window_), visual);
        gtk_widget_set_app_paintable(GTK_WIDGET(window_), TRUE);
    }
    // The dark preference is set on the default GtkSettings, so it reaches every window that uses
    // them, not only this one.
    if (e.theme) {
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                     *e.theme == Theme::dark ? TRUE : FALSE, nullptr);
    }
}

void NativeWindow::close() {
    // gtk_window_close emits delete-event, so close_requested can still keep the window open.
    if (window_ != nullptr) gtk_window_close(window_);
}

gboolean NativeWindow::on_delete(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer self) {
    auto* window = static_cast<NativeWindow*>(self);
    // With no callback the window closes; a callback returning true keeps it open, since TRUE
    // stops GTK from destroying the window.
    const bool keep_open = window->callbacks_.close_requested && window->callbacks_.close_requested(window->label_);
    return keep_open ? TRUE : FALSE;
}

void NativeWindow::on_destroy(GtkWidget* /*widget*/, gpointer self) {
    auto* window = static_cast<NativeWindow*>(self);
    // Cleared before the callback, so a later close or the destructor sees the widgets gone and
    // leaves them alone.
    window->window_ = nullptr;
    window->web_view_ = nullptr;
    if (window->callbacks_.destroyed) window->callbacks_.destroyed(window->label_);
}

}  // namespace keel::gtk
