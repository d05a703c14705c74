/*
 * Converts between the menu model values (Menu and the MenuItem alternatives) and trees of
 * MenuNode resources, and maps each MenuKind to and from the name pages use. import_menu and
 * import_item build the tree depth first and add each node to the caller's web view table only
 * after its children, storing the returned rid on the node. to_item and to_menu walk the tree back
 * into model values, so a node held by several parents shows up under each of them. reaches and
 * collect search a node's subtree recursively.
 */
#include "menu/menu_node.h"

#include <array>
#include <utility>

namespace keel {

namespace {

// One table serves both lookups below. Each kind and each name appears once, so either column can
// be searched for a unique match.
constexpr std::array<std::pair<MenuKind, std::string_view>, 6> kind_names{{
    {MenuKind::menu, "Menu"},
    {MenuKind::item, "MenuItem"},
    {MenuKind::predefined, "Predefined"},
    {MenuKind::submenu, "Submenu"},
    {MenuKind::check, "Check"},
    {MenuKind::icon, "Icon"},
}};

// Children are converted in order through to_item, which recurses, so a container comes back with
// its whole subtree.
std::vector<MenuItem> items_of(const MenuNode& node) {
    std::vector<MenuItem> items;
    items.reserve(node.children.size());
    for (const auto& child : node.children) items.push_back(child->to_item());
    return items;
}

// Declared ahead because import_children and import_item call each other for nested submenus.
std::shared_ptr<MenuNode> import_item(const MenuItem& item, ResourceTables& tables, const std::string& webview_label);

std::shared_ptr<MenuNode> add(std::shared_ptr<MenuNode> node, ResourceTables& tables,
                              const std::string& webview_label) {
    // The table's id for the node is kept on the node itself. Callers pass a node whose fields and
    // children are already set.
    node->rid = tables.add_to_webview(webview_label, node);
    return node;
}

void import_children(MenuNode& node, const std::vector<MenuItem>& items, ResourceTables& tables,
                     const std::string& webview_label) {
    // Item order is kept. Each item becomes a new node, so two items with the same id still give
    // two distinct nodes.
    for (const MenuItem& item : items) node.children.push_back(import_item(item, tables, webview_label));
}

// Normal, check and icon items share their text, flag and shortcut.
template <typename Item>
std::shared_ptr<MenuNode> labelled_node(MenuKind kind, const Item& item) {
    // Works for any item type with id, text, enabled and accelerator members.
    auto node = std::make_shared<MenuNode>(kind, item.id);
    node->text = item.text;
    node->enabled = item.enabled;
    node->accelerator = item.accelerator;
    return node;
}

std::shared_ptr<MenuNode> import_item(const MenuItem& item, ResourceTables& tables, const std::string& webview_label) {
    // std::visit calls the operator that matches the alternative held by the variant. The table
    // and label are carried along so that each alternative can add its node.
    struct Importer {
        ResourceTables& tables;
        const std::string& webview_label;

        std::shared_ptr<MenuNode> operator()(const Submenu& submenu) const {
            auto node = std::make_shared<MenuNode>(MenuKind::submenu, submenu.id);
            node->text = submenu.title;
            node->enabled = submenu.enabled;
            // Children are imported, and so added to the table, before the submenu itself is
            // added.
            import_children(*node, submenu.items, tables, webview_label);
            return add(std::move(node), tables, webview_label);
        }
        std::shared_ptr<MenuNode> operator()(const PredefinedItem& item) const {
            auto node = std::make_shared<MenuNode>(MenuKind::predefined, item.id);
            node->text = item.label;
            // The whole predefined item is kept so that to_item can return it with the node's
            // current id and text.
            node->predefined = item;
            return add(std::move(node), tables, webview_label);
        }
        std::shared_ptr<MenuNode> operator()(const NormalItem& item) const {
            return add(labelled_node(MenuKind::item, item), tables, webview_label);
        }
        std::shared_ptr<MenuNode> operator()(const CheckItem& item) const {
            auto node = labelled_node(MenuKind::check, item);
            node->checked = item.checked;
            return add(std::move(node), tables, webview_label);
        }
        std::shared_ptr<MenuNode> operator()(const IconItem& item) const {
            auto node = labelled_node(MenuKind::icon, item);
            node->icon = item.icon;
            return add(std::move(node), tables, webview_label);
        }
    };
    return std::visit(Importer{tables, webview_label}, item);
}

}  // namespace

// Linear search with an exact, case-sensitive match: "Submenu" gives MenuKind::submenu, while
// "submenu" gives nullopt.
std::optional<MenuKind> parse_menu_kind(std::string_view name) {
    for (const auto& [kind, kind_name] : kind_names) {
        if (kind_name == name) return kind;
    }
    return std::nullopt;
}

// A kind missing from the table gives an empty view.
std::string_view menu_kind_name(MenuKind kind) {
    for (const auto& [candidate, name] : kind_names) {
        if (candidate == kind) return name;
    }
    return {};
}

// Compares addresses, not ids, so another node with the same id does not count.
bool MenuNode::reaches(const MenuNode& node) const {
    if (this == &node) return true;
    for (const auto& child : children) {
        if (child->reaches(node)) return true;
    }
    return false;
}

// Visits this node before its descendants. A node reached through two parents is pushed once for
// each path.
void MenuNode::collect(std::string_view item_id, std::vector<MenuNode*>& found) {
    if (id == item_id) found.push_back(this);
    for (const auto& child : children) child->collect(item_id, found);
}

MenuItem MenuNode::to_item() const {
    switch (kind) {
        case MenuKind::menu:
        case MenuKind::submenu:
            // A top-level menu also becomes a Submenu, carrying its text and enabled flag.
            return Submenu{id, text, enabled, items_of(*this)};
        case MenuKind::predefined: {
            // Starts from the stored predefined item, then overwrites its id and label with the
            // node's, so changes made to the node win.
            PredefinedItem item = predefined;
            item.id = id;
            item.label = text;
            return item;
        }
        case MenuKind::check:
            return CheckItem{id, text, enabled, checked, accelerator};
        case MenuKind::icon:
            return IconItem{id, text, enabled, accelerator, icon};
        case MenuKind::item:
            // Plain items are built after the switch, as is any value outside the listed kinds.
            break;
    }
    return NormalItem{id, text, enabled, accelerator};
}

Menu MenuNode::to_menu() const {
    // Only the id and the entries are copied; the node's text and enabled flag are not.
    Menu menu(id);
    menu.items() = items_of(*this);
    return menu;
}

std::shared_ptr<MenuNode> import_menu(const Menu& menu, ResourceTables& tables, const std::string& webview_label) {
    // The root gets the menu kind. Its children are added to the table first, then the root
    // itself.
    auto node = std::make_shared<MenuNode>(MenuKind::menu, menu.id());
    import_children(*node, menu.items(), tables, webview_label);
    return add(std::move(node), tables, webview_label);
}

}  // namespace keel
