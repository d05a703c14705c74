/*
 * Answers the webview group's three queries from the host's window system. handle recognises them,
 * rejects when setup found no window system, and passes the result to answer. get_all_webviews
 * lists every view's labels, and the geometry commands look up one view by label.
 */
#include "webview/webview_group.h"

#include <algorithm>

#include <keel/host.h>

#include "window/geometry_json.h"

namespace keel {

namespace {

Result<Json> all_webviews(const WindowSystem& windows) {
    Json list = Json::array();
    for (const WebViewSnapshot& view : windows.web_views()) {
        list.push_back({{"label", view.label}, {"windowLabel", view.window_label}});
    }
    return list;
}

Result<Json> webview_geometry(const WindowSystem& windows, const CallRecord& call) {
    // The label defaults to the caller's own web view. The command name is passed only for error
    // text.
    auto label = label_arg(call, call.command, call.webview_label);
    if (!label) return label.error();
    const auto views = windows.web_views();
    const auto view = std::find_if(views.begin(), views.end(), [&](const auto& v) { return v.label == *label; });
    if (view == views.end()) return make_error("webview not found");
    // Only the two geometry commands reach this point, so anything other than webview_position is
    // webview_size.
    return call.command == "webview_position" ? to_json(view->position) : to_json(view->size);
}

}  // namespace

Result<void> WebviewGroup::setup(Host& host, const Json& /*settings*/) {
    windows_ = host.window_system();
    return {};
}

bool WebviewGroup::handle(CallRecord& call) {
    const bool geometry = call.command == "webview_position" || call.command == "webview_size";
    if (!geometry && call.command != "get_all_webviews") return false;
    // windows_ is null until setup runs, or if the host has no window system.
    if (windows_ == nullptr) {
        call.responder.reject("web views are not available");
    } else {
        answer(call, geometry ? webview_geometry(*windows_, call) : all_webviews(*windows_));
    }
    return true;
}

}  // namespace keel
