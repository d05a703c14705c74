/*
 * Dispatches the menu commands by name to member functions. Each returns a Json answer or an
 * error, which handle passes back through the call's responder. setup must run first: it hooks the
 * window system's activation callback and builds the factory over the host's resource tables or
 * the group's own, and until then every known command is rejected. The group remembers the
 * installed app menu, the menu of each window and the last popup. refresh re-renders installed
 * menus that contain a changed node, and item_activated searches the same roots to flip check
 * items, notify handler channels and emit the menu event.
 */
#include "menu/menu_group.h"

#include <algorithm>
#include <map>

#include <keel/context.h>
#include <keel/host.h>

#include "bridge/args.h"
#include "menu/default_menu.h"
#include "menu/menu_args.h"

namespace keel {

MenuGroup::MenuGroup(std::shared_ptr<EventBus> events, MenuGroupOptions options)
    : CommandGroup("menu"), events_(std::move(events)), options_(std::move(options)) {}

// The factory is made last, and handle refuses commands until it exists.
Result<void> MenuGroup::setup(Host& host, const Json& /*settings*/) {
    host_ = &host;
    windows_ = host.window_system();
    // When the host has no tables the group makes its own; own_tables_ keeps them alive for the
    // factory's reference.
    ResourceTables* tables = host.resources();
    if (tables == nullptr) {
        own_tables_ = std::make_unique<ResourceTables>();
        tables = own_tables_.get();
    }
    std::string app_name;
    if (windows_ != nullptr) {
        app_name = windows_->localized_app_name().value_or("");
        // The callback holds only a weak pointer to self_. Once the group is destroyed, the lock
        // fails and activations are ignored instead of reaching a dead object.
        windows_->on_menu_activated([group = std::weak_ptr<MenuGroup*>(self_)](const std::string& item_id) {
            if (const auto self = group.lock()) (*self)->item_activated(item_id);
        });
    }
    factory_ = std::make_unique<MenuFactory>(*tables, options_.images, std::move(app_name));
    return {};
}

bool MenuGroup::handle(CallRecord& call) {
    // Several commands share one member function, which branches on call.command itself.
    static const std::map<std::string_view, Command> commands{
        {"new", &MenuGroup::create},
        {"append", &MenuGroup::add_items},
        {"prepend", &MenuGroup::add_items},
        {"insert", &MenuGroup::add_items},
        {"remove", &MenuGroup::remove},
        {"remove_at", &MenuGroup::remove_at},
        {"items", &MenuGroup::items},
        {"get", &MenuGroup::get},
        {"text", &MenuGroup::property},
        {"is_enabled", &MenuGroup::property},
        {"is_checked", &MenuGroup::property},
        {"set_text", &MenuGroup::set_property},
        {"set_enabled", &MenuGroup::set_property},
        {"set_checked", &MenuGroup::set_property},
        {"set_accelerator", &MenuGroup::set_property},
        {"set_icon", &MenuGroup::set_property},
        {"popup", &MenuGroup::popup},
        {"create_default", &MenuGroup::create_default},
        {"set_as_app_menu", &MenuGroup::set_as_app_menu},
        {"set_as_window_menu", &MenuGroup::set_as_window_menu},
        {"set_as_windows_menu_for_nsapp", &MenuGroup::set_as_platform_menu},
        {"set_as_help_menu_for_nsapp", &MenuGroup::set_as_platform_menu},
    };
    const auto command = commands.find(call.command);
    // Returning false means this group did not take the call and left it unanswered.
    if (command == commands.end()) return false;
    if (!factory_) {
        call.responder.reject("the menu group is not set up");
        return true;
    }
    // Calls the chosen member through its pointer to member. Success resolves the call with the
    // answer, and failure rejects it with the error message.
    const Result<Json> answer = (this->*(command->second))(call);
    if (answer) {
        call.responder.resolve(*answer);
    } else {
        call.responder.reject(answer.message());
    }
    return true;
}

void MenuGroup::item_activated(const std::string& item_id) {
    // Gathers every node with this id under the app menu, each window menu and the last popup.
    std::vector<MenuNode*> chosen;
    const auto search = [&](const std::shared_ptr<MenuNode>& root) {
        if (root) root->collect(item_id, chosen);
    };
    search(app_menu_);
    for (const auto& [label, menu] : window_menus_) search(menu);
    search(popup_);
    // An item shown in several installed menus is one item.
    std::sort(chosen.begin(), chosen.end());
    // Sorting by address puts duplicates next to each other for unique, so handlers then run in
    // address order rather than menu order.
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());

    for (MenuNode* node : chosen) {
        // The native check item has flipped itself already.
        if (node->kind == MenuKind::check) node->checked = !node->checked;
        if (node->handler) node->handler->send(Json(item_id));
    }
    // Emits one event per activation, only when some node matched, and ignores the emit result.
    if (!chosen.empty() && events_) (void)events_->emit(menu_event_name, Json(item_id));
}

Result<WindowSystem*> MenuGroup::window_system() const {
    if (windows_ == nullptr) return make_error("windows are not available");
    return windows_;
}

// With no window system nothing is installed, so there is nothing to redo. Only the app menu and
// window menus are re-rendered, not a popup, and the first failure stops before any later menu.
Result<void> MenuGroup::refresh(const MenuNode& changed) {
    if (windows_ == nullptr) return {};
    if (app_menu_ && app_menu_->reaches(changed)) KEEL_TRY(windows_->set_app_menu(app_menu_->to_menu()));
    for (const auto& [label, menu] : window_menus_) {
        if (menu->reaches(changed)) KEEL_TRY(windows_->set_window_menu(label, menu->to_menu()));
    }
    return {};
}

Result<Json> MenuGroup::popup(const CallRecord& call) {
    auto menu = target_container(call);
    if (!menu) return menu.error();
    auto window = window_arg(call, call.command);
    if (!window) return window.error();
    auto at = popup_position_arg(call, call.command);
    if (!at) return at.error();
    auto windows = window_system();
    if (!windows) return windows.error();
    KEEL_TRY((*windows)->popup_menu(*window, (*menu)->to_menu(), *at));
    // The menu is remembered only after the popup succeeds, so item_activated can find its items.
    // A later popup replaces it.
    popup_ = *menu;
    return Json();
}

Result<Json> MenuGroup::create_default(const CallRecord& call) {
    std::optional<std::string> app_name;
    if (windows_ != nullptr) app_name = windows_->localized_app_name();
    const AppContext& context = host_->context();
    // Built from the host's package and config. app_name stays empty when there is no window
    // system.
    auto menu = make_default_menu(context.package, context.config, app_name);
    if (!menu) return menu.error();
    // Built, handed to the page, not installed.
    auto node = import_menu(*menu, factory_->tables(), call.webview_label);
    return menu_info(*node);
}

Result<Json> MenuGroup::set_as_app_menu(const CallRecord& call) {
    auto rid = u32_arg(call, call.command, "rid");
    if (!rid) return rid.error();
    auto menu = factory_->find(*rid, MenuKind::menu, call);
    if (!menu) return menu.error();
    auto windows = window_system();
    if (!windows) return windows.error();
    KEEL_TRY((*windows)->set_app_menu((*menu)->to_menu()));
    // The native menu is set first, and app_menu_ changes only when that succeeds. The replaced
    // menu's info is returned.
    const auto previous = std::exchange(app_menu_, *menu);
    return previous ? menu_info(*previous) : Json();
}

Result<Json> MenuGroup::set_as_window_menu(const CallRecord& call) {
    auto rid = u32_arg(call, call.command, "rid");
    if (!rid) return rid.error();
    auto menu = factory_->find(*rid, MenuKind::menu, call);
    if (!menu) return menu.error();
    auto window = window_arg(call, call.command);
    if (!window) return window.error();
    auto windows = window_system();
    if (!windows) return windows.error();
    KEEL_TRY((*windows)->set_window_menu(*window, (*menu)->to_menu()));
    // Keyed by the resolved window label. For a window with no menu yet, operator[] makes an empty
    // slot, so previous is null.
    auto& slot = window_menus_[*window];
    const auto previous = std::exchange(slot, *menu);
    return previous ? menu_info(*previous) : Json();
}

Result<Json> MenuGroup::set_as_platform_menu(const CallRecord& call) {
    // This desktop has no Windows or Help menu to register: the submenu is
    // checked and nothing else happens.
    auto rid = u32_arg(call, call.command, "rid");
    // Only checks that rid names a submenu belonging to the caller.
    if (!rid) return rid.error();
    auto submenu = factory_->find(*rid, MenuKind::submenu, call);
    if (!submenu) return submenu.error();
    return Json();
}

}  // namespace keel
