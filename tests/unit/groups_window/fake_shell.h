#pragma once

// A window system whose windows, monitors and web views the test sets, and
// that records the menus it is asked to show; a host that hands it (and a
// resource table) to the groups.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <keel/context.h>
#include <keel/host.h>
#include <keel/resources.h>
#include <keel/window_system.h>

#include "../bridge/test_support.h"

namespace keel::testing {

class FakeWindowSystem final : public WindowSystem {
public:
    std::map<std::string, WindowSnapshot> windows;
    std::vector<MonitorInfo> all_monitors;
    std::optional<std::size_t> primary;                 // index into all_monitors
    std::map<std::string, std::size_t> window_monitor;  // label -> index into all_monitors
    PhysicalPosition cursor;
    std::vector<WebViewSnapshot> views;
    std::optional<std::string> app_name;

    std::vector<std::string> toggled;  // labels, in call order
    std::optional<Menu> app_menu;
    std::map<std::string, Menu> window_menus;
    struct Popup {
        std::string window;
        Menu menu;
        std::optional<PopupPosition> at;
    };
    std::vector<Popup> popups;
    MenuActivation activation;

    [[nodiscard]] std::vector<std::string> window_labels() const override {
        std::vector<std::string> labels;
        for (const auto& [label, window] : windows) labels.push_back(label);
        return labels;
    }
    [[nodiscard]] Result<WindowSnapshot> window(const std::string& label) const override {
        const auto it = windows.find(label);
        if (it == windows.end()) return make_error("window not found");
        return it->second;
    }
    Result<void> toggle_maximize(const std::string& label) override {
        KEEL_TRY(window(label));
        toggled.push_back(label);
        windows[label].maximized = !windows[label].maximized;
        return {};
    }
    [[nodiscard]] std::vector<MonitorInfo> monitors() const override { return all_monitors; }
    [[nodiscard]] std::optional<MonitorInfo> primary_monitor() const override {
        if (!primary) return std::nullopt;
        return all_monitors.at(*primary);
    }
    [[nodiscard]] Result<std::optional<MonitorInfo>> current_monitor(const std::string& label) const override {
        KEEL_TRY(window(label));
        const auto it = window_monitor.find(label);
        if (it == window_monitor.end()) return std::optional<MonitorInfo>();
        return std::optional<MonitorInfo>(all_monitors.at(it->second));
    }
    [[nodiscard]] PhysicalPosition cursor_position() const override { return cursor; }
    [[nodiscard]] std::vector<WebViewSnapshot> web_views() const override { return views; }
    [[nodiscard]] std::optional<std::string> localized_app_name() const override { return app_name; }
    Result<void> set_app_menu(const Menu& menu) override {
        app_menu = menu;
        return {};
    }
    Result<void> set_window_menu(const std::string& label, const Menu& menu) override {
        KEEL_TRY(window(label));
        window_menus.insert_or_assign(label, menu);
        return {};
    }
    Result<void> popup_menu(const std::string& label, const Menu& menu, std::optional<PopupPosition> at) override {
        KEEL_TRY(window(label));
        popups.push_back({label, menu, at});
        return {};
    }
    void on_menu_activated(MenuActivation callback) override { activation = std::move(callback); }
};

// The shell as the groups see it. Without a window system the groups have
// nothing to ask (as on a backend with no windows).
class ShellHost final : public FakeHost {
public:
    FakeWindowSystem windows;
    bool has_windows = true;

    WindowSystem* window_system() override { return has_windows ? &windows : nullptr; }
};

// A call from the page in web view and window `main`.
inline CallRecord call_from_main(std::string command, Json payload, const ReplyLog& log) {
    CallRecord call = call_for(std::move(command), std::move(payload), log);
    call.webview_label = "main";
    call.window_label = "main";
    return call;
}

}  // namespace keel::testing
