/*
 * Answers the `window` group's commands against the host's window system. handle first accepts a
 * name found in the snapshot table, the surroundings list, get_all_windows or
 * internal_toggle_maximize. Except for get_all_windows, it then resolves the label (by default the
 * caller's window) and fetches that window's snapshot, which must exist before anything is
 * answered. Snapshot queries map the snapshot to JSON through a static table, surroundings read
 * monitors and the cursor, and the toggle acts on the window. Every result goes back through
 * answer.
 */
#include "window/window_group.h"

#include <functional>
#include <map>
#include <string_view>

#include <keel/host.h>

#include "window/geometry_json.h"

namespace keel {

namespace {

using Query = std::function<Json(const WindowSnapshot&)>;

// Commands answered from what the window is right now.
const std::map<std::string_view, Query>& snapshot_queries() {
    // The table is built once, on first use. Its string_view keys point at string literals, which
    // outlive the map.
    static const std::map<std::string_view, Query> queries{
        {"scale_factor", [](const WindowSnapshot& w) { return Json(w.scale_factor); }},
        {"inner_position", [](const WindowSnapshot& w) { return to_json(w.inner_position); }},
        {"outer_position", [](const WindowSnapshot& w) { return to_json(w.outer_position); }},
        {"inner_size", [](const WindowSnapshot& w) { return to_json(w.inner_size); }},
        {"outer_size", [](const WindowSnapshot& w) { return to_json(w.outer_size); }},
        {"title", [](const WindowSnapshot& w) { return Json(w.title); }},
        {"theme", [](const WindowSnapshot& w) { return Json(w.theme == Theme::dark ? "dark" : "light"); }},
        {"is_fullscreen", [](const WindowSnapshot& w) { return Json(w.fullscreen); }},
        {"is_minimized", [](const WindowSnapshot& w) { return Json(w.minimized); }},
        {"is_maximized", [](const WindowSnapshot& w) { return Json(w.maximized); }},
        {"is_focused", [](const WindowSnapshot& w) { return Json(w.focused); }},
        {"is_decorated", [](const WindowSnapshot& w) { return Json(w.decorated); }},
        {"is_resizable", [](const WindowSnapshot& w) { return Json(w.resizable); }},
        {"is_maximizable", [](const WindowSnapshot& w) { return Json(w.maximizable); }},
        {"is_minimizable", [](const WindowSnapshot& w) { return Json(w.minimizable); }},
        {"is_closable", [](const WindowSnapshot& w) { return Json(w.closable); }},
        {"is_visible", [](const WindowSnapshot& w) { return Json(w.visible); }},
        {"is_enabled", [](const WindowSnapshot& w) { return Json(w.enabled); }},
        {"is_always_on_top", [](const WindowSnapshot& w) { return Json(w.always_on_top); }},
    };
    return queries;
}

Json monitor_or_null(const std::optional<MonitorInfo>& monitor) {
    return monitor ? to_json(*monitor) : Json();
}

Result<Json> monitor_from_point(const WindowSystem& windows, const CallRecord& call) {
    auto x = number_arg(call, "monitor_from_point", "x");
    if (!x) return x.error();
    auto y = number_arg(call, "monitor_from_point", "y");
    if (!y) return y.error();
    // The point is looked up in the current monitor list, and null means it lies on none.
    return monitor_or_null(monitor_at(windows.monitors(), *x, *y));
}

// Commands about the window's surroundings; the window must exist all the same.
Result<Json> surroundings(WindowSystem& windows, const CallRecord& call, const std::string& label) {
    const std::string_view command = call.command;
    if (command == "current_monitor") {
        // A failed lookup rejects the call, while a window on no monitor answers null.
        auto monitor = windows.current_monitor(label);
        if (!monitor) return monitor.error();
        return monitor_or_null(*monitor);
    }
    if (command == "primary_monitor") return monitor_or_null(windows.primary_monitor());
    if (command == "available_monitors") {
        Json list = Json::array();
        for (const MonitorInfo& monitor : windows.monitors()) list.push_back(to_json(monitor));
        return list;
    }
    if (command == "monitor_from_point") return monitor_from_point(windows, call);
    // Only cursor_position reaches this line. handle sends here only names that
    // is_surroundings_command accepts, and every other one of those is matched above.
    return to_json(windows.cursor_position());  // cursor_position
}

// This list must stay in step with the branches in surroundings: a name handled there but missing
// here is never dispatched.
bool is_surroundings_command(std::string_view command) {
    return command == "current_monitor" || command == "primary_monitor" || command == "available_monitors" ||
           command == "monitor_from_point" || command == "cursor_position";
}

}  // namespace

std::optional<MonitorInfo> monitor_at(const std::vector<MonitorInfo>& monitors, double x, double y) {
    for (const MonitorInfo& monitor : monitors) {
        const double left = monitor.position.x;
        const double top = monitor.position.y;
        // Areas are half-open, so left and top edges belong to the monitor and right and bottom
        // edges do not. For a monitor at x 0 with width 1920, x = 1920 falls to the next monitor.
        // With overlapping monitors, the first one in the list wins.
        if (x >= left && y >= top && x < left + monitor.size.width && y < top + monitor.size.height) return monitor;
    }
    return std::nullopt;
}

Result<void> WindowGroup::setup(Host& host, const Json& /*settings*/) {
    windows_ = host.window_system();
    return {};
}

bool WindowGroup::handle(CallRecord& call) {
    // The lookup is done once and its iterator reused for the dispatch below.
    const auto query = snapshot_queries().find(call.command);
    const bool known = query != snapshot_queries().end() || is_surroundings_command(call.command) ||
                       call.command == "get_all_windows" || call.command == "internal_toggle_maximize";
    if (!known) return false;
    if (windows_ == nullptr) {
        call.responder.reject("windows are not available");
        return true;
    }
    if (call.command == "get_all_windows") {
        // get_all_windows needs no label or window, so it is answered before the label is read.
        answer(call, Json(windows_->window_labels()));
        return true;
    }

    // A bad label type rejects the call before any window is looked up.
    auto label = label_arg(call, call.command, call.window_label);
    if (!label) {
        call.responder.reject(label.message());
        return true;
    }
    auto window = windows_->window(*label);
    if (!window) {
        call.responder.reject(window.message());
    } else if (query != snapshot_queries().end()) {
        answer(call, query->second(*window));
    } else if (call.command == "internal_toggle_maximize") {
        // The title bar's double click: only windows the user may resize.
        Result<void> toggled;
        // A window that is not both resizable and maximizable is left alone. toggled then keeps
        // its default value, the same empty {} that setup returns on success, so the call still
        // resolves.
        if (window->resizable && window->maximizable) toggled = windows_->toggle_maximize(*label);
        // A Result<void> error is rewrapped as Result<Json>, and success answers JSON null.
        answer(call, toggled ? Result<Json>(Json()) : Result<Json>(toggled.error()));
    } else {
        answer(call, surroundings(*windows_, call, *label));
    }
    return true;
}

}  // namespace keel
