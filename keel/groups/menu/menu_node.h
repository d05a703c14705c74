#pragma once

// Menus and menu items as pages hold them: resources that refer to each
// other. A page may put one item into several menus, so a change to the
// item shows in all of them; the native menus are rendered from a snapshot
// (to_menu) whenever something installed changes.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <keel/menu.h>
#include <keel/resources.h>

#include "channel/channel.h"

namespace keel {

// The kinds pages name: "Menu", "MenuItem", "Predefined", "Submenu", "Check", "Icon".
enum class MenuKind { menu, item, predefined, submenu, check, icon };

std::optional<MenuKind> parse_menu_kind(std::string_view name);
std::string_view menu_kind_name(MenuKind kind);

class MenuNode final : public Resource {
public:
    MenuNode(MenuKind node_kind, std::string node_id) : kind(node_kind), id(std::move(node_id)) {}

    [[nodiscard]] bool is_container() const { return kind == MenuKind::menu || kind == MenuKind::submenu; }
    // Whether the node is this one or sits anywhere below it.
    [[nodiscard]] bool reaches(const MenuNode& node) const;
    // Every node below this one (this one included) whose id is `item_id`.
    void collect(std::string_view item_id, std::vector<MenuNode*>& found);

    // The item as the menu model holds it; for a menu, its bar's entries
    // become a submenu's items.
    [[nodiscard]] MenuItem to_item() const;
    // A menu of this node's entries (a menu or a submenu).
    [[nodiscard]] Menu to_menu() const;

    const MenuKind kind;
    std::string id;
    ResourceId rid = 0;
    std::string text;  // label or title, as stored (mnemonic markers included)
    bool enabled = true;
    bool checked = false;
    std::optional<Accelerator> accelerator;
    std::optional<Image> icon;
    PredefinedItem predefined;  // the Predefined kind's item
    std::vector<std::shared_ptr<MenuNode>> children;
    std::unique_ptr<Channel> handler;  // told the id whenever this item is chosen
};

// Nodes for a menu model value, each added to the caller's web view table.
std::shared_ptr<MenuNode> import_menu(const Menu& menu, ResourceTables& tables, const std::string& webview_label);

}  // namespace keel
