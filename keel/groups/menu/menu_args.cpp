/*
 * Parses menu command arguments from the call's JSON payload, and builds the arrays that report
 * menu nodes back: [rid, id, kind] for items and [rid, id] for menus. optional_arg is the shared
 * accessor. It returns null both for a missing key and for a payload that is not a JSON object, so
 * window_arg and popup_position_arg treat both cases as absence and fall back to their defaults.
 */
#include "menu/menu_args.h"

#include "bridge/args.h"

namespace keel {

Json item_info(const MenuNode& node) {
    return Json::array({node.rid, node.id, menu_kind_name(node.kind)});
}

Json menu_info(const MenuNode& node) {
    return Json::array({node.rid, node.id});
}

Result<MenuKind> kind_arg(const CallRecord& call, std::string_view command) {
    auto name = string_arg(call, command, "kind");
    if (!name) return name.error();
    const auto kind = parse_menu_kind(*name);
    if (!kind) return make_error(invalid_args(command, "kind", "unknown menu item kind `" + *name + "`"));
    return *kind;
}

Json optional_arg(const CallRecord& call, std::string_view key) {
    const auto* payload = std::get_if<Json>(&call.payload);
    if (payload == nullptr || !payload->is_object()) return Json();
    const auto it = payload->find(key);
    return it == payload->end() ? Json() : *it;
}

Result<std::string> window_arg(const CallRecord& call, std::string_view command) {
    const Json window = optional_arg(call, "window");
    // Without a window argument, the calling web view's window is used.
    if (window.is_null()) return call.window_label;
    if (!window.is_string()) return make_error(invalid_args(command, "window", invalid_type(window, "a string")));
    return window.get<std::string>();
}

Result<std::optional<PopupPosition>> popup_position_arg(const CallRecord& call, std::string_view command) {
    const Json at = optional_arg(call, "at");
    // An absent at gives an empty optional, not an error.
    if (at.is_null()) return std::optional<PopupPosition>();
    const auto tagged = [&](std::string_view unit) -> const Json* {
        // The object must hold exactly one key, so one carrying both Logical and Physical is
        // refused.
        if (!at.is_object() || at.size() != 1) return nullptr;
        const auto it = at.find(unit);
        return it == at.end() ? nullptr : &*it;
    };
    const Json* logical = tagged("Logical");
    // Logical is tried first. The last PopupPosition field records whether the point was logical.
    const Json* point = logical != nullptr ? logical : tagged("Physical");
    // Both coordinates must be JSON numbers; get<double> then also accepts integers.
    const bool numeric = point != nullptr && point->is_object() && point->contains("x") && point->contains("y") &&
                         point->at("x").is_number() && point->at("y").is_number();
    if (!numeric)
        return make_error(invalid_args(command, "at", "expected { Logical: { x, y } } or { Physical: { x, y } }"));
    return std::optional<PopupPosition>(
        PopupPosition{point->at("x").get<double>(), point->at("y").get<double>(), logical != nullptr});
}

}  // namespace keel
