#pragma once

// The menu model: plain values that a backend turns into native menus. A
// menu is an ordered list of entries (the menu bar); submenus nest.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <keel/image.h>

namespace keel {

// Identifiers by which the backend finds the Window and Help submenus when
// it installs a menu. Counter-drawn identifiers are decimal, so they never
// collide with these.
inline constexpr std::string_view window_menu_id = "__keel_window_menu__";
inline constexpr std::string_view help_menu_id = "__keel_help_menu__";

// Draws the next identifier from the process-wide counter: "1", "2", ...
std::string next_menu_id();

// Shown form of a label: "&&" becomes "&", every other "&" is dropped.
std::string remove_mnemonics(std::string_view label);

// "command" is the platform's primary modifier (Command on macOS, Ctrl on
// Linux); "control" is the Control key itself.
struct Modifiers {
    bool command = false;
    bool control = false;
    bool shift = false;
    bool alt = false;

    bool operator==(const Modifiers&) const = default;
};

// A keyboard shortcut. The key is held in canonical form: "A".."Z",
// "0".."9", "F1".."F24", a named key such as "Enter" or "PageUp", or one
// punctuation character such as "=".
struct Accelerator {
    Modifiers modifiers;
    std::string key;

    bool operator==(const Accelerator&) const = default;
};

// The fixed catalogue of items whose label, shortcut and effect the
// operating system provides.
enum class PredefinedKind {
    separator,
    copy,
    cut,
    paste,
    select_all,
    undo,
    redo,
    minimize,
    maximize,
    fullscreen,
    hide,
    hide_others,
    show_all,
    close_window,
    quit,
    about,
    services,
    bring_all_to_front,
};

// What the About panel shows; only the values present are used.
struct AboutData {
    std::optional<std::string> name;
    std::optional<std::string> version;
    std::optional<std::string> short_version;
    std::optional<std::vector<std::string>> authors;
    std::optional<std::string> comments;
    std::optional<std::string> copyright;
    std::optional<std::string> license;
    std::optional<std::string> website;
    std::optional<std::string> website_label;
    std::optional<std::string> credits;
    std::optional<Image> icon;
};

struct PredefinedItem {
    std::string id;
    PredefinedKind kind = PredefinedKind::separator;
    std::string label;  // as stored, mnemonic markers included; empty for separators
    std::optional<Accelerator> accelerator;
    bool enabled = true;
    std::optional<AboutData> about;  // About kind only
};

struct NormalItem {
    std::string id;
    std::string text;
    bool enabled = true;
    std::optional<Accelerator> accelerator;
};

struct CheckItem {
    std::string id;
    std::string text;
    bool enabled = true;
    bool checked = false;
    std::optional<Accelerator> accelerator;
};

struct IconItem {
    std::string id;
    std::string text;
    bool enabled = true;
    std::optional<Accelerator> accelerator;
    std::optional<Image> icon;
};

struct Submenu;
using MenuItem = std::variant<Submenu, PredefinedItem, NormalItem, CheckItem, IconItem>;

struct Submenu {
    std::string id;
    std::string title;  // as stored, mnemonic markers included
    bool enabled = true;
    std::vector<MenuItem> items;
};

class Menu {
public:
    explicit Menu(std::string id) : id_(std::move(id)) {}
    // A menu with the next counter-drawn identifier.
    static Menu create() { return Menu(next_menu_id()); }

    [[nodiscard]] const std::string& id() const { return id_; }
    [[nodiscard]] const std::vector<MenuItem>& items() const { return items_; }
    std::vector<MenuItem>& items() { return items_; }
    void append(MenuItem item) { items_.push_back(std::move(item)); }

    // The top-level submenu with this identifier, if any.
    [[nodiscard]] const Submenu* find_submenu(std::string_view id) const;

private:
    std::string id_;
    std::vector<MenuItem> items_;
};

}  // namespace keel
