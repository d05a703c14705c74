// The menu commands that make and change menus and items.

#include "bridge/args.h"
#include "menu/accelerator.h"
#include "menu/menu_args.h"
#include "menu/menu_group.h"

namespace keel {

namespace {

// Builds the error for a property that the node's kind lacks, naming the kind, for example "a menu
// does not support set_text".
Result<Json> no_such_property(const MenuNode& node, std::string_view command) {
    return make_error("a " + std::string(menu_kind_name(node.kind)) + " does not support " + std::string(command));
}

// Text can be read and set on every kind except a whole menu.
bool has_text(const MenuNode& node) {
    return node.kind != MenuKind::menu;
}
// Menus and predefined items carry no enabled flag that pages may read or set.
bool has_enabled_flag(const MenuNode& node) {
    return node.kind != MenuKind::menu && node.kind != MenuKind::predefined;
}
// Only plain, check and icon items take accelerators, the same three kinds for which read_common
// reads an accelerator at creation.
bool has_accelerator(const MenuNode& node) {
    return node.kind == MenuKind::item || node.kind == MenuKind::check || node.kind == MenuKind::icon;
}

// Searches depth first and tests each child's own id before its descendants. With children [A, B],
// where A holds an item "x" and B is itself "x", the item inside A is returned. The starting node
// is never tested, and the result is null when nothing below it matches.
MenuNode* find_by_id(MenuNode& node, std::string_view id) {
    for (const auto& child : node.children) {
        if (child->id == id) return child.get();
        if (MenuNode* found = find_by_id(*child, id)) return found;
    }
    return nullptr;
}

// Reads a required boolean member. A missing key gives find_arg's error, and a present value of
// any other type gives an invalid-arguments error.
Result<bool> bool_arg(const CallRecord& call, std::string_view command, std::string_view key) {
    auto value = find_arg(call, command, key);
    if (!value) return value.error();
    if (!(*value)->is_boolean()) return make_error(invalid_args(command, key, invalid_type(**value, "a boolean")));
    return (*value)->get<bool>();
}

}  // namespace

// Reads rid and kind from the call and asks the factory for the node. A rid whose node has a
// different kind fails inside find.
Result<std::shared_ptr<MenuNode>> MenuGroup::target(const CallRecord& call) const {
    auto rid = u32_arg(call, call.command, "rid");
    if (!rid) return rid.error();
    auto kind = kind_arg(call, call.command);
    if (!kind) return kind.error();
    return factory_->find(*rid, *kind, call);
}

// Narrows target to nodes that can hold children. A failed lookup is passed through unchanged.
Result<std::shared_ptr<MenuNode>> MenuGroup::target_container(const CallRecord& call) const {
    auto node = target(call);
    if (node && !(*node)->is_container()) {
        return make_error("a " + std::string(menu_kind_name((*node)->kind)) + " holds no items");
    }
    return node;
}

// The handler is validated as a channel id before the node is made. A channel is attached only
// when the group has a channel queue and a host; otherwise the id is checked and then dropped.
Result<Json> MenuGroup::create(const CallRecord& call) {
    auto kind = kind_arg(call, "new");
    if (!kind) return kind.error();
    const Json handler = optional_arg(call, "handler");
    std::optional<std::uint32_t> channel;
    if (!handler.is_null()) {
        auto id = channel_arg(call, "new", "handler");
        if (!id) return id.error();
        channel = *id;
    }
    auto node = factory_->create(*kind, optional_arg(call, "options"), call, "new");
    if (!node) return node.error();
    if (channel && options_.channels && host_ != nullptr) {
        (*node)->handler = std::make_unique<Channel>(*channel, call.webview_label, *host_, options_.channels);
    }
    return menu_info(**node);
}

// append inserts at the child count, prepend at 0, and insert at the given index. That index may
// equal the count, which appends, but may not exceed it: with 3 children, 3 appends and 4 fails.
// Every item is checked before any is inserted, so a rejected item leaves the children untouched.
Result<Json> MenuGroup::add_items(const CallRecord& call) {
    auto container = target_container(call);
    if (!container) return container.error();
    std::size_t position = call.command == "append" ? (*container)->children.size() : 0;
    if (call.command == "insert") {
        auto given = u32_arg(call, call.command, "position");
        if (!given) return given.error();
        if (*given > (*container)->children.size()) {
            return make_error("position " + std::to_string(*given) + " is out of range");
        }
        position = *given;
    }
    auto items = factory_->items(optional_arg(call, "items"), call, call.command, "items");
    if (!items) return items.error();
    for (const auto& item : *items) {
        // A submenu inside itself would never end.
        if (item->reaches(**container)) return make_error("a menu cannot contain itself");
    }
    auto& children = (*container)->children;
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(position), items->begin(), items->end());
    // Re-renders the installed menus that contain the container, so the native menus show the new
    // children.
    KEEL_TRY(refresh(**container));
    return Json();
}

// The item is matched by pointer identity among direct children only. Only its first occurrence is
// erased, and an item nested deeper counts as not in the menu.
Result<Json> MenuGroup::remove(const CallRecord& call) {
    auto container = target_container(call);
    if (!container) return container.error();
    auto reference = find_arg(call, call.command, "item");
    if (!reference) return reference.error();
    auto item = factory_->resolve(**reference, call, call.command, "item");
    if (!item) return item.error();
    auto& children = (*container)->children;
    const auto it = std::find(children.begin(), children.end(), *item);
    if (it == children.end()) return make_error("the item is not in the menu");
    children.erase(it);
    KEEL_TRY(refresh(**container));
    return Json();
}

Result<Json> MenuGroup::remove_at(const CallRecord& call) {
    auto container = target_container(call);
    if (!container) return container.error();
    auto position = u32_arg(call, call.command, "position");
    if (!position) return position.error();
    auto& children = (*container)->children;
    // An index past the end is not an error; the answer is simply null.
    if (*position >= children.size()) return Json();
    const auto it = children.begin() + static_cast<std::ptrdiff_t>(*position);
    // This copy of the shared pointer keeps the node alive after erase, so its info can still be
    // returned.
    const auto removed = *it;
    children.erase(it);
    KEEL_TRY(refresh(**container));
    return item_info(*removed);
}

// Lists only the direct children, in their order.
Result<Json> MenuGroup::items(const CallRecord& call) {
    auto container = target_container(call);
    if (!container) return container.error();
    Json list = Json::array();
    for (const auto& child : (*container)->children) list.push_back(item_info(*child));
    return list;
}

Result<Json> MenuGroup::get(const CallRecord& call) {
    auto container = target_container(call);
    if (!container) return container.error();
    auto id = string_arg(call, call.command, "id");
    if (!id) return id.error();
    const MenuNode* found = find_by_id(**container, *id);
    return found ? item_info(*found) : Json();
}

// Answers only properties that the node's kind has. Asking for one it lacks, such as is_checked on
// a plain item, gives the no_such_property error.
Result<Json> MenuGroup::property(const CallRecord& call) {
    auto node = target(call);
    if (!node) return node.error();
    const MenuNode& item = **node;
    if (call.command == "text" && has_text(item)) return Json(item.text);
    if (call.command == "is_enabled" && has_enabled_flag(item)) return Json(item.enabled);
    if (call.command == "is_checked" && item.kind == MenuKind::check) return Json(item.checked);
    return no_such_property(item, call.command);
}

// Each branch validates its argument before writing, so a bad argument leaves the node unchanged.
// Once a property changes, refresh updates any installed menu that shows the node.
Result<Json> MenuGroup::set_property(const CallRecord& call) {
    auto node = target(call);
    if (!node) return node.error();
    MenuNode& item = **node;
    const std::string_view command = call.command;
    if (command == "set_text" && has_text(item)) {
        auto text = string_arg(call, command, "text");
        if (!text) return text.error();
        item.text = std::move(*text);
    } else if (command == "set_enabled" && has_enabled_flag(item)) {
        auto enabled = bool_arg(call, command, "enabled");
        if (!enabled) return enabled.error();
        item.enabled = *enabled;
    } else if (command == "set_checked" && item.kind == MenuKind::check) {
        auto checked = bool_arg(call, command, "checked");
        if (!checked) return checked.error();
        item.checked = *checked;
    } else if (command == "set_accelerator" && has_accelerator(item)) {
        // null clears the accelerator. A string is parsed, and a parse failure is reported with
        // the parser's own message.
        const Json text = optional_arg(call, "accelerator");
        if (!text.is_null() && !text.is_string()) {
            return make_error(invalid_args(command, "accelerator", invalid_type(text, "a string")));
        }
        std::optional<Accelerator> accelerator;
        if (text.is_string()) {
            auto parsed = parse_accelerator(text.get_ref<const std::string&>());
            if (!parsed) return make_error(invalid_args(command, "accelerator", parsed.message()));
            accelerator = std::move(*parsed);
        }
        item.accelerator = std::move(accelerator);
    } else if (command == "set_icon" && (item.kind == MenuKind::icon || item.kind == MenuKind::submenu)) {
        auto icon = factory_->icon(optional_arg(call, "icon"), call);
        if (!icon) return icon.error();
        item.icon = std::move(*icon);
    } else {
        return no_such_property(item, command);
    }
    KEEL_TRY(refresh(item));
    return Json();
}

}  // namespace keel
