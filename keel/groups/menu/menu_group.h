#pragma once

// The `menu` command group: menus, submenus and items that pages build as
// resources of their web view, the application menu and per-window menu
// bars made from them, and popup menus. Items are addressed as { rid, kind }
// (kind: "Menu", "MenuItem", "Predefined", "Submenu", "Check", "Icon"):
//   new { kind, options, handler? }          -> [rid, id]
//   append/prepend { rid, kind, items }      -> null
//   insert { rid, kind, items, position }    -> null
//   remove { rid, kind, item: [rid, kind] }  -> null
//   remove_at { rid, kind, position }        -> [rid, id, kind] | null
//   items { rid, kind }                      -> [rid, id, kind][]
//   get { rid, kind, id }                    -> [rid, id, kind] | null, depth first
//   text/set_text, is_enabled/set_enabled, is_checked/set_checked,
//   set_accelerator { accelerator | null }, set_icon { icon | null }
//   popup { rid, kind, window | null, at | null } -> null
//   create_default {}                        -> [rid, id], not installed
//   set_as_app_menu { rid }                  -> the previous one's [rid, id] | null
//   set_as_window_menu { rid, window | null } -> the window's previous [rid, id] | null
//   set_as_windows_menu_for_nsapp, set_as_help_menu_for_nsapp { rid } -> null
//     (no such menus on this desktop)
// When the user chooses an item a page made, the event "keel://menu-event"
// goes to every listener with the item's id, and the item's handler
// channel, if it has one, receives the id too.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <keel/command_group.h>
#include <keel/resources.h>
#include <keel/window_system.h>

#include "channel/channel_data_queue.h"
#include "event/event_bus.h"
#include "menu/menu_factory.h"
#include "menu/menu_node.h"

namespace keel {

inline constexpr std::string_view menu_event_name = "keel://menu-event";

struct MenuGroupOptions {
    // Where large channel messages wait; without it handler channels are not told.
    std::shared_ptr<ChannelDataQueue> channels;
    // Reads icon arguments; without it icons are refused.
    ImageReader images;
};

class MenuGroup final : public CommandGroup {
public:
    explicit MenuGroup(std::shared_ptr<EventBus> events, MenuGroupOptions options = {});

    // Takes the host's window system, whose item activations it receives,
    // and its resource tables (a table of its own when the host has none).
    Result<void> setup(Host& host, const Json& settings) override;
    bool handle(CallRecord& call) override;

    // The user chose the item with this id in a menu made from the group's menus.
    void item_activated(const std::string& item_id);

private:
    using Command = Result<Json> (MenuGroup::*)(const CallRecord&);

    Result<Json> create(const CallRecord& call);
    Result<Json> add_items(const CallRecord& call);
    Result<Json> remove(const CallRecord& call);
    Result<Json> remove_at(const CallRecord& call);
    Result<Json> items(const CallRecord& call);
    Result<Json> get(const CallRecord& call);
    Result<Json> property(const CallRecord& call);
    Result<Json> set_property(const CallRecord& call);
    Result<Json> popup(const CallRecord& call);
    Result<Json> create_default(const CallRecord& call);
    Result<Json> set_as_app_menu(const CallRecord& call);
    Result<Json> set_as_window_menu(const CallRecord& call);
    Result<Json> set_as_platform_menu(const CallRecord& call);

    // The node { rid, kind } of the call names.
    Result<std::shared_ptr<MenuNode>> target(const CallRecord& call) const;
    Result<std::shared_ptr<MenuNode>> target_container(const CallRecord& call) const;
    Result<WindowSystem*> window_system() const;
    // Renders the installed menus that show the node again.
    Result<void> refresh(const MenuNode& changed);

    std::shared_ptr<EventBus> events_;
    MenuGroupOptions options_;
    Host* host_ = nullptr;
    WindowSystem* windows_ = nullptr;
    std::unique_ptr<ResourceTables> own_tables_;
    std::unique_ptr<MenuFactory> factory_;
    std::shared_ptr<MenuNode> app_menu_;
    std::map<std::string, std::shared_ptr<MenuNode>, std::less<>> window_menus_;
    std::shared_ptr<MenuNode> popup_;
    // Activations find the group through this, and nothing once it is gone
    // (the window system may outlive it).
    std::shared_ptr<MenuGroup*> self_ = std::make_shared<MenuGroup*>(this);
};

}  // namespace keel
