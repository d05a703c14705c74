#pragma once

// A native window hosting one web view, made from a window entry.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <keel/config.h>
#include <keel/image.h>
#include <keel/result.h>

#include "gobject_ptr.h"

namespace keel::gtk {

class WebContext;

struct WindowCallbacks {
    // The user asked to close the window; return true to keep it open.
    std::function<bool(const std::string& label)> close_requested;
    // The window is gone.
    std::function<void(const std::string& label)> destroyed;
};

struct WebViewSetup {
    // Scripts every top-frame document runs at document start, in order.
    std::vector<std::string> scripts;
};

class NativeWindow {
public:
    static Result<std::unique_ptr<NativeWindow>> create(const WindowEntry& entry, WebContext& context,
                                                        const WebViewSetup& setup, const std::optional<Image>& icon,
                                                        GtkWidget* menu_bar, WindowCallbacks callbacks);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    [[nodiscard]] const std::string& label() const { return label_; }
    [[nodiscard]] GtkWindow* window() const { return window_; }
    [[nodiscard]] WebKitWebView* web_view() const { return web_view_; }
    [[nodiscard]] const WindowEntry& entry() const { return entry_; }

    void close();

private:
    NativeWindow(const WindowEntry& entry, WindowCallbacks callbacks);
    void apply_geometry();
    void apply_state();

    static gboolean on_delete(GtkWidget* widget, GdkEvent* event, gpointer self);
    static void on_destroy(GtkWidget* widget, gpointer self);

    WindowEntry entry_;
    std::string label_;
    WindowCallbacks callbacks_;
    GtkWindow* window_ = nullptr;        // owned by GTK's toplevel list until destroyed
    WebKitWebView* web_view_ = nullptr;  // owned by the window
};

// The address a window's web view starts at: app paths on the content scheme.
std::string start_address(const WindowEntry& entry);

// The label a web view was created with (the shell keeps one web view per window).
std::string web_view_label(WebKitWebView* web_view);

}  // namespace keel::gtk
