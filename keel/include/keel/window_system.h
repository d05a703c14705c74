#pragma once

// The running shell's windows, web views, monitors and menus, as the
// window, webview and menu command groups see them. Every position and size
// is in physical pixels (logical pixels times the scale factor). The backend
// answers on the main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <keel/config.h>
#include <keel/menu.h>
#include <keel/result.h>

namespace keel {

struct PhysicalPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PhysicalPosition&) const = default;
};

struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PhysicalSize&) const = default;
};

struct MonitorInfo {
    std::optional<std::string> name;
    PhysicalPosition position;
    PhysicalSize size;
    PhysicalPosition work_area_position;
    PhysicalSize work_area_size;
    double scale_factor = 1.0;
};

// What a window is right now.
struct WindowSnapshot {
    PhysicalPosition inner_position;  // of the content area, on the screen
    PhysicalSize inner_size;          // of the content area
    PhysicalPosition outer_position;  // of the frame
    PhysicalSize outer_size;          // of the frame
    double scale_factor = 1.0;
    std::string title;
    Theme theme = Theme::light;
    bool fullscreen = false;
    bool minimized = false;
    bool maximized = false;
    bool focused = false;
    bool decorated = true;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool visible = true;
    bool enabled = true;
    bool always_on_top = false;
};

struct WebViewSnapshot {
    std::string label;
    std::string window_label;
    PhysicalPosition position;  // relative to its window's content area
    PhysicalSize size;
};

// Where a popup menu opens, relative to the window's content area. Logical
// positions are scaled by the window's scale factor.
struct PopupPosition {
    double x = 0;
    double y = 0;
    bool logical = false;
};

class WindowSystem {
public:
    // Receives the identifier of a normal, check or icon item the user chose.
    using MenuActivation = std::function<void(const std::string& item_id)>;

    virtual ~WindowSystem() = default;

    // Labels of the open windows.
    [[nodiscard]] virtual std::vector<std::string> window_labels() const = 0;
    // Fails with "window not found" for a label no open window carries.
    [[nodiscard]] virtual Result<WindowSnapshot> window(const std::string& label) const = 0;
    virtual Result<void> toggle_maximize(const std::string& label) = 0;

    [[nodiscard]] virtual std::vector<MonitorInfo> monitors() const = 0;
    [[nodiscard]] virtual std::optional<MonitorInfo> primary_monitor() const = 0;
    // The monitor the window is mostly on, if the desktop knows it.
    [[nodiscard]] virtual Result<std::optional<MonitorInfo>> current_monitor(const std::string& label) const = 0;
    // The pointer's position on the screen.
    [[nodiscard]] virtual PhysicalPosition cursor_position() const = 0;

    [[nodiscard]] virtual std::vector<WebViewSnapshot> web_views() const = 0;

    // The running application's name as the desktop reports it, if any.
    [[nodiscard]] virtual std::optional<std::string> localized_app_name() const = 0;
    // Makes the menu the application menu: every window's menu bar is
    // rendered from it, and windows opened later get it too.
    virtual Result<void> set_app_menu(const Menu& menu) = 0;
    // Gives one window a menu bar of its own.
    virtual Result<void> set_window_menu(const std::string& window_label, const Menu& menu) = 0;
    // Opens the menu's entries as a popup in the window, at the position or,
    // without one, at the pointer.
    virtual Result<void> popup_menu(const std::string& window_label, const Menu& menu,
                                    std::optional<PopupPosition> at) = 0;
    // Replaces the receiver of item activations.
    virtual void on_menu_activated(MenuActivation callback) = 0;
};

}  // namespace keel
