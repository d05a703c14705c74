/*
 * Builds menu nodes from the JSON that pages send, and finds existing nodes by resource id. create
 * reads an options object according to the node's kind. Predefined items go through the name table
 * and the About data, and other kinds through text, enabled, checked and accelerator. It then
 * reads an icon and child items and registers the node in the caller's web view table. items walks
 * a list, sending objects back into create with a kind inferred from their keys and resolving
 * [rid, kind] references through find, so nested submenus are built recursively. Every option
 * reader treats an absent member and a null one alike and reports a wrong type as an
 * invalid-arguments error naming the command and key.
 */
#include "menu/menu_factory.h"

#include <array>
#include <utility>

#include "bridge/args.h"
#include "menu/accelerator.h"
#include "menu/predefined.h"

namespace keel {

namespace {

// Names that pages use for predefined items. predefined_kind matches them exactly and
// case-sensitively.
constexpr std::array<std::pair<std::string_view, PredefinedKind>, 18> predefined_names{{
    {"Separator", PredefinedKind::separator},
    {"Copy", PredefinedKind::copy},
    {"Cut", PredefinedKind::cut},
    {"Paste", PredefinedKind::paste},
    {"SelectAll", PredefinedKind::select_all},
    {"Undo", PredefinedKind::undo},
    {"Redo", PredefinedKind::redo},
    {"Minimize", PredefinedKind::minimize},
    {"Maximize", PredefinedKind::maximize},
    {"Fullscreen", PredefinedKind::fullscreen},
    {"Hide", PredefinedKind::hide},
    {"HideOthers", PredefinedKind::hide_others},
    {"ShowAll", PredefinedKind::show_all},
    {"CloseWindow", PredefinedKind::close_window},
    {"Quit", PredefinedKind::quit},
    {"About", PredefinedKind::about},
    {"Services", PredefinedKind::services},
    {"BringAllToFront", PredefinedKind::bring_all_to_front},
}};

// Linear scan of the name table. An unknown name gives nullopt, which read_predefined turns into
// an error.
std::optional<PredefinedKind> predefined_kind(std::string_view name) {
    for (const auto& [candidate, kind] : predefined_names) {
        if (candidate == name) return kind;
    }
    return std::nullopt;
}

// A member of an options object that may be absent (or null).
const Json* member(const Json& object, std::string_view key) {
    // An absent member and a null one are treated alike, so {"text": null} reads as no text.
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Has three outcomes: an empty optional when the member is absent or null, the string when it is
// one, and an error for any other type.
Result<std::optional<std::string>> optional_string(const Json& object, std::string_view key, std::string_view command) {
    const Json* value = member(object, key);
    if (value == nullptr) return std::optional<std::string>();
    if (!value->is_string()) return make_error(invalid_args(command, key, invalid_type(*value, "a string")));
    return std::optional<std::string>(value->get<std::string>());
}

Result<std::optional<bool>> optional_bool(const Json& object, std::string_view key, std::string_view command) {
    const Json* value = member(object, key);
    if (value == nullptr) return std::optional<bool>();
    if (!value->is_boolean()) return make_error(invalid_args(command, key, invalid_type(*value, "a boolean")));
    return std::optional<bool>(value->get<bool>());
}

// Every element must be a string. The first element that is not is the one named in the error, so
// ["a", 1] reports 1.
Result<std::optional<std::vector<std::string>>> optional_strings(const Json& object, std::string_view key,
                                                                 std::string_view command) {
    const Json* value = member(object, key);
    if (value == nullptr) return std::optional<std::vector<std::string>>();
    const auto wrong = [&](const Json& found) {
        return make_error(invalid_args(command, key, invalid_type(found, "a sequence of strings")));
    };
    if (!value->is_array()) return wrong(*value);
    std::vector<std::string> texts;
    for (const Json& text : *value) {
        if (!text.is_string()) return wrong(text);
        texts.push_back(text.get<std::string>());
    }
    return std::optional<std::vector<std::string>>(std::move(texts));
}

// What pages send for the About item: { About: null | { name, version, ... } }.
Result<std::optional<AboutData>> about_data(const Json& about, const CallRecord& call, std::string_view command,
                                            const MenuFactory& factory) {
    // null means the About item carries no data. Any other value that is not an object is refused.
    if (about.is_null()) return std::optional<AboutData>();
    if (!about.is_object()) return make_error(invalid_args(command, "About", invalid_type(about, "a map")));
    AboutData data;
    // Pairs each camelCase key that pages send with the field it fills. Absent keys leave their
    // field empty, and the first wrongly typed key aborts the read.
    const std::pair<std::string_view, std::optional<std::string>*> texts[] = {
        {"name", &data.name},
        {"version", &data.version},
        {"shortVersion", &data.short_version},
        {"comments", &data.comments},
        {"copyright", &data.copyright},
        {"license", &data.license},
        {"website", &data.website},
        {"websiteLabel", &data.website_label},
        {"credits", &data.credits},
    };
    for (const auto& [key, slot] : texts) {
        auto text = optional_string(about, key, command);
        if (!text) return text.error();
        *slot = std::move(*text);
    }
    auto authors = optional_strings(about, "authors", command);
    if (!authors) return authors.error();
    data.authors = std::move(*authors);
    // The icon goes through the factory's image reader, so it fails when no reader is configured.
    if (const Json* icon = member(about, "icon")) {
        auto image = factory.icon(*icon, call);
        if (!image) return image.error();
        data.icon = std::move(*image);
    }
    return std::optional<AboutData>(std::move(data));
}

// The kind of an item given by its options, as pages leave it implicit.
MenuKind inline_kind(const Json& options) {
    // Keys are tested in this order and the first match wins. {items, icon} makes a submenu, while
    // {checked, icon} makes a check item, and create then does not read its icon.
    if (options.contains("item")) return MenuKind::predefined;
    if (options.contains("items")) return MenuKind::submenu;
    if (options.contains("checked")) return MenuKind::check;
    if (options.contains("icon")) return MenuKind::icon;
    return MenuKind::item;
}

}  // namespace

MenuFactory::MenuFactory(ResourceTables& tables, ImageReader images, std::string app_name)
    : tables_(tables), images_(std::move(images)), app_name_(std::move(app_name)) {}

// null gives an empty optional, which callers store to clear an icon. Any other value is decoded
// by the configured reader against the shared tables.
Result<std::optional<Image>> MenuFactory::icon(const Json& value, const CallRecord& call) const {
    if (value.is_null()) return std::optional<Image>();
    if (!images_) return make_error("images are not available");
    auto image = images_(value, call, tables_);
    if (!image) return image.error();
    return std::optional<Image>(std::move(*image));
}

// Reads the fields of every kind except menus and predefined items. Text already on the node is
// kept when none is given. enabled defaults to true, checked is read only for check items and
// defaults to false, and an accelerator is read only for plain, check and icon items.
Result<void> MenuFactory::read_common(MenuNode& node, const Json& options, std::string_view command) const {
    auto text = optional_string(options, "text", command);
    if (!text) return text.error();
    if (*text) node.text = std::move(**text);
    auto enabled = optional_bool(options, "enabled", command);
    if (!enabled) return enabled.error();
    node.enabled = enabled->value_or(true);
    if (node.kind == MenuKind::check) {
        auto checked = optional_bool(options, "checked", command);
        if (!checked) return checked.error();
        node.checked = checked->value_or(false);
    }
    if (node.kind == MenuKind::item || node.kind == MenuKind::check || node.kind == MenuKind::icon) {
        auto accelerator_text = optional_string(options, "accelerator", command);
        if (!accelerator_text) return accelerator_text.error();
        if (*accelerator_text) {
            auto accelerator = parse_accelerator(**accelerator_text);
            if (!accelerator) return make_error(invalid_args(command, "accelerator", accelerator.message()));
            node.accelerator = std::move(*accelerator);
        }
    }
    return {};
}

Result<void> MenuFactory::read_predefined(MenuNode& node, const Json& options, const CallRecord& call,
                                          std::string_view command) const {
    // item is required. It is either a name from the table or an object holding only About, such
    // as {"About": null}.
    const Json* item = member(options, "item");
    if (item == nullptr) return make_error("command " + std::string(command) + " missing required key item");
    std::optional<PredefinedKind> kind;
    std::optional<AboutData> about;
    if (item->is_string()) {
        kind = predefined_kind(item->get_ref<const std::string&>());
    } else if (item->is_object() && item->size() == 1 && item->contains("About")) {
        kind = PredefinedKind::about;
        auto data = about_data(item->at("About"), call, command, *this);
        if (!data) return data.error();
        about = std::move(*data);
    }
    // Both an unknown name and any other shape end here, with the item's JSON dumped into the
    // message.
    if (!kind) return make_error(invalid_args(command, "item", "unknown predefined item " + item->dump()));
    auto text = optional_string(options, "text", command);
    if (!text) return text.error();
    // Any given text overrides the predefined label. The node's text, accelerator and default id
    // are then copied from what make_predefined chose; enabled is not read for this kind.
    node.predefined = make_predefined(*kind, app_name_, std::move(*text), std::move(about));
    node.text = node.predefined.label;
    node.accelerator = node.predefined.accelerator;
    // A non-null id from the page is kept; otherwise the predefined id replaces the empty
    // placeholder.
    if (!member(options, "id")) node.id = node.predefined.id;
    return {};
}

Result<std::shared_ptr<MenuNode>> MenuFactory::create(MenuKind kind, const Json& options, const CallRecord& call,
                                                      std::string_view command) {
    // Null options become an empty object, so every member reads as absent.
    const Json fields = options.is_null() ? Json::object() : options;
    if (!fields.is_object()) return make_error(invalid_args(command, "options", invalid_type(options, "a map")));
    auto id = optional_string(fields, "id", command);
    if (!id) return id.error();
    // Predefined items draw their own identifier.
    auto node = std::make_shared<MenuNode>(kind, id->value_or(kind == MenuKind::predefined ? "" : next_menu_id()));

    // Menus read no options beyond id and items. Predefined items use their own reader, and all
    // other kinds read the common fields.
    if (kind == MenuKind::predefined) {
        KEEL_TRY(read_predefined(*node, fields, call, command));
    } else if (kind != MenuKind::menu) {
        KEEL_TRY(read_common(*node, fields, command));
    }
    if (kind == MenuKind::icon || kind == MenuKind::submenu) {
        if (const Json* icon = member(fields, "icon")) {
            auto image = this->icon(*icon, call);
            if (!image) return image.error();
            node->icon = std::move(*image);
        }
    }
    // Children are created or resolved before this node gets its rid. In a new submenu with one
    // inline item, the child is registered in the table first.
    if (node->is_container()) {
        if (const Json* list = member(fields, "items")) {
            auto children = items(*list, call, command, "items");
            if (!children) return children.error();
            node->children = std::move(*children);
        }
    }
    // Registers the node under the caller's web view. The rid returned here is how pages address
    // the node afterwards.
    node->rid = tables_.add_to_webview(call.webview_label, node);
    return node;
}

Result<std::shared_ptr<MenuNode>> MenuFactory::find(ResourceId rid, MenuKind kind, const CallRecord& call) const {
    // Looks the rid up under the caller's web view and window labels. A node of another kind is
    // refused even though it exists.
    auto node = tables_.get<MenuNode>({call.webview_label, call.window_label}, rid);
    if (!node) return node.error();
    if ((*node)->kind != kind) {
        return make_error("resource id " + std::to_string(rid) + " is not of the expected kind");
    }
    return node;
}

Result<std::shared_ptr<MenuNode>> MenuFactory::resolve(const Json& reference, const CallRecord& call,
                                                       std::string_view command, std::string_view key) const {
    // Accepts exactly [rid, kindName], for example [7, "Check"]. Anything else, including a rid
    // that is not a u32, is refused before any lookup.
    const bool well_formed =
        reference.is_array() && reference.size() == 2 && as_u32(reference[0]).has_value() && reference[1].is_string();
    if (!well_formed) return make_error(invalid_args(command, key, "expected a menu item reference [rid, kind]"));
    const auto kind = parse_menu_kind(reference[1].get_ref<const std::string&>());
    if (!kind) return make_error(invalid_args(command, key, "unknown menu item kind " + reference[1].dump()));
    return find(*as_u32(reference[0]), *kind, call);
}

Result<std::vector<std::shared_ptr<MenuNode>>> MenuFactory::items(const Json& list, const CallRecord& call,
                                                                  std::string_view command, std::string_view key) {
    // A non-array is refused. Entries are handled in order and the first failure aborts the rest,
    // although nodes made for earlier entries are already registered.
    if (!list.is_array()) return make_error(invalid_args(command, key, invalid_type(list, "a sequence")));
    std::vector<std::shared_ptr<MenuNode>> nodes;
    for (const Json& entry : list) {
        auto node =
            entry.is_object() ? create(inline_kind(entry), entry, call, command) : resolve(entry, call, command, key);
        if (!node) return node.error();
        // A menu is a whole menu bar; submenus nest instead.
        if ((*node)->kind == MenuKind::menu) return make_error(invalid_args(command, key, "a menu cannot be an item"));
        nodes.push_back(std::move(*node));
    }
    return nodes;
}

}  // namespace keel
