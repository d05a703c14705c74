#pragma once

// The window system on GTK: windows, monitors and web views read from GTK
// and GDK in physical pixels, and menus rendered as menu bars and popups.

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <keel/window_system.h>

namespace keel::gtk {

class GtkApp;
class MenuBarFactory;

class GtkWindowSystem final : public WindowSystem {
public:
    // Both must outlive the window system.
    GtkWindowSystem(GtkApp& app, MenuBarFactory& menu_bars);
    ~GtkWindowSystem() override;
    GtkWindowSystem(const GtkWindowSystem&) = delete;
    GtkWindowSystem& operator=(const GtkWindowSystem&) = delete;

    [[nodiscard]] std::vector<std::string> window_labels() const override;
    [[nodiscard]] Result<WindowSnapshot> window(const std::string& label) const override;
    Result<void> toggle_maximize(const std::string& label) override;

    [[nodiscard]] std::vector<MonitorInfo> monitors() const override;
    [[nodiscard]] std::optional<MonitorInfo> primary_monitor() const override;
    [[nodiscard]] Result<std::optional<MonitorInfo>> current_monitor(const std::string& label) const override;
    [[nodiscard]] PhysicalPosition cursor_position() const override;

    [[nodiscard]] std::vector<WebViewSnapshot> web_views() const override;

    [[nodiscard]] std::optional<std::string> localized_app_name() const override;
    Result<void> set_app_menu(const Menu& menu) override;
    Result<void> set_window_menu(const std::string& window_label, const Menu& menu) override;
    Result<void> popup_menu(const std::string& window_label, const Menu& menu,
                            std::optional<PopupPosition> at) override;
    void on_menu_activated(MenuActivation callback) override;

private:
    [[nodiscard]] Result<GtkWindow*> find(const std::string& label) const;

    GtkApp& app_;
    MenuBarFactory& menu_bars_;
    // Shared with pending deliveries, which find it empty once we are gone.
    std::shared_ptr<MenuActivation> activation_;
};

}  // namespace keel::gtk
