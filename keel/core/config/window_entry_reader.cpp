/*
 * Reads one window entry from JSON into a WindowEntry. A table pairs each accepted key and its
 * aliases with a setter. The setter runs a typed reader from json_values or window_values and
 * stores the result in one member. read_window_entry_value walks the object's members, finds each
 * key in the table, rejects unknown keys and a field given under two spellings, and applies the
 * setters. read_window_entry first parses the text with parse_json_strict, so an identical key
 * repeated in one object is rejected before the table is used.
 */
#include <array>
#include <optional>
#include <string>
#include <utility>

#include <keel/config.h>

#include "config/json_values.h"
#include "config/strict_json.h"
#include "config/window_values.h"

namespace keel {

namespace {

using FieldSetter = Result<void> (*)(const Json& value, std::string_view key, WindowEntry& entry);

// Reads the value with `read` and stores it in the entry's member.
template <auto member, auto read>
Result<void> set(const Json& value, std::string_view key, WindowEntry& entry) {
    // The key is passed as the field name, so an error names the spelling the entry actually used,
    // whether the main key or an alias.
    auto result = read(value, key);
    if (!result) return result.error();
    entry.*member = std::move(result).value();
    return {};
}

// These are shorthands for boolean fields, and for numbers and texts where null reads as none
// instead of failing.
template <auto member>
constexpr FieldSetter flag = set<member, read_bool>;
template <auto member>
constexpr FieldSetter optional_number = set<member, read_nullable<double, read_number>>;
template <auto member>
constexpr FieldSetter optional_text = set<member, read_nullable<std::string, read_string>>;

// Unused alias slots stay empty and find_field skips them. "disableInputAccessoryView" already
// fills both slots, so a third spelling would need a larger array.
struct Field {
    std::string_view key;
    std::array<std::string_view, 2> aliases;
    FieldSetter read;
};

// Every key of a window entry with its aliases, in the entry's order.
constexpr std::array fields{
    Field{"label", {}, set<&WindowEntry::label, read_string>},
    Field{"create", {}, flag<&WindowEntry::create>},
    Field{"url", {}, set<&WindowEntry::url, read_url>},
    Field{"userAgent", {"user-agent"}, optional_text<&WindowEntry::user_agent>},
    Field{"dragDropEnabled", {"drag-drop-enabled"}, flag<&WindowEntry::drag_drop_enabled>},
    Field{"center", {}, flag<&WindowEntry::center>},
    Field{"x", {}, optional_number<&WindowEntry::x>},
    Field{"y", {}, optional_number<&WindowEntry::y>},
    Field{"width", {}, set<&WindowEntry::width, read_number>},
    Field{"height", {}, set<&WindowEntry::height, read_number>},
    Field{"minWidth", {"min-width"}, optional_number<&WindowEntry::min_width>},
    Field{"minHeight", {"min-height"}, optional_number<&WindowEntry::min_height>},
    Field{"maxWidth", {"max-width"}, optional_number<&WindowEntry::max_width>},
    Field{"maxHeight", {"max-height"}, optional_number<&WindowEntry::max_height>},
    Field{"preventOverflow",
          {"prevent-overflow"},
          set<&WindowEntry::prevent_overflow, read_nullable<PreventOverflow, read_prevent_overflow>>},
    Field{"resizable", {}, flag<&WindowEntry::resizable>},
    Field{"maximizable", {}, flag<&WindowEntry::maximizable>},
    Field{"minimizable", {}, flag<&WindowEntry::minimizable>},
    Field{"closable", {}, flag<&WindowEntry::closable>},
    Field{"title", {}, set<&WindowEntry::title, read_string>},
    Field{"fullscreen", {}, flag<&WindowEntry::fullscreen>},
    Field{"focus", {}, flag<&WindowEntry::focus>},
    Field{"focusable", {}, flag<&WindowEntry::focusable>},
    Field{"transparent", {}, flag<&WindowEntry::transparent>},
    Field{"maximized", {}, flag<&WindowEntry::maximized>},
    Field{"visible", {}, flag<&WindowEntry::visible>},
    Field{"decorations", {}, flag<&WindowEntry::decorations>},
    Field{"alwaysOnBottom", {"always-on-bottom"}, flag<&WindowEntry::always_on_bottom>},
    Field{"alwaysOnTop", {"always-on-top"}, flag<&WindowEntry::always_on_top>},
    Field{"visibleOnAllWorkspaces", {"visible-on-all-workspaces"}, flag<&WindowEntry::visible_on_all_workspaces>},
    Field{"contentProtected", {"content-protected"}, flag<&WindowEntry::content_protected>},
    Field{"skipTaskbar", {"skip-taskbar"}, flag<&WindowEntry::skip_taskbar>},
    Field{"windowClassname", {}, optional_text<&WindowEntry::window_classname>},
    Field{"theme", {}, set<&WindowEntry::theme, read_nullable<Theme, read_theme>>},
    Field{"titleBarStyle", {"title-bar-style"}, set<&WindowEntry::title_bar_style, read_title_bar_style>},
    Field{"trafficLightPosition",
          {"traffic-light-position"},
          set<&WindowEntry::traffic_light_position, read_nullable<Position, read_position>>},
    Field{"hiddenTitle", {"hidden-title"}, flag<&WindowEntry::hidden_title>},
    Field{"acceptFirstMouse", {"accept-first-mouse"}, flag<&WindowEntry::accept_first_mouse>},
    Field{"tabbingIdentifier", {"tabbing-identifier"}, optional_text<&WindowEntry::tabbing_identifier>},
    Field{"additionalBrowserArgs", {"additional-browser-args"}, optional_text<&WindowEntry::additional_browser_args>},
    Field{"shadow", {}, flag<&WindowEntry::shadow>},
    Field{"windowEffects",
          {"window-effects"},
          set<&WindowEntry::window_effects, read_nullable<WindowEffects, read_window_effects>>},
    Field{"incognito", {}, flag<&WindowEntry::incognito>},
    Field{"parent", {}, optional_text<&WindowEntry::parent>},
    Field{"proxyUrl", {"proxy-url"}, set<&WindowEntry::proxy_url, read_nullable<std::string, read_absolute_url>>},
    Field{"zoomHotkeysEnabled", {"zoom-hotkeys-enabled"}, flag<&WindowEntry::zoom_hotkeys_enabled>},
    Field{"browserExtensionsEnabled", {"browser-extensions-enabled"}, flag<&WindowEntry::browser_extensions_enabled>},
    Field{"useHttpsScheme", {"use-https-scheme"}, flag<&WindowEntry::use_https_scheme>},
    Field{"devtools", {}, set<&WindowEntry::devtools, read_nullable<bool, read_bool>>},
    Field{
        "backgroundColor", {"background-color"}, set<&WindowEntry::background_color, read_nullable<Color, read_color>>},
    Field{"backgroundThrottling",
          {"background-throttling"},
          set<&WindowEntry::background_throttling, read_nullable<BackgroundThrottling, read_background_throttling>>},
    Field{"javascriptDisabled", {"javascript-disabled"}, flag<&WindowEntry::javascript_disabled>},
    Field{"allowLinkPreview", {"allow-link-preview"}, flag<&WindowEntry::allow_link_preview>},
    Field{"disableInputAccessoryView",
          {"disable-input-accessory-view", "disable_input_accessory_view"},
          flag<&WindowEntry::disable_input_accessory_view>},
    Field{"dataDirectory", {"data-directory"}, optional_text<&WindowEntry::data_directory>},
    Field{"dataStoreIdentifier",
          {"data-store-identifier"},
          set<&WindowEntry::data_store_identifier,
              read_nullable<std::array<std::uint8_t, 16>, read_data_store_identifier>>},
    Field{"scrollBarStyle", {"scroll-bar-style"}, set<&WindowEntry::scroll_bar_style, read_scroll_bar_style>},
};

// This is a linear search over keys and aliases. The index it returns also indexes given_as in
// read_window_entry_value, so the table order is the only link between the two.
std::optional<std::size_t> find_field(std::string_view key) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& field = fields[i];
        if (field.key == key) return i;
        for (const std::string_view alias : field.aliases) {
            // Without the emptiness test, a JSON key "" would match the unused alias slots of
            // "label" instead of being reported as unknown.
            if (!alias.empty() && alias == key) return i;
        }
    }
    return std::nullopt;
}

}  // namespace

Result<WindowEntry> read_window_entry_value(const Json& value) {
    if (!value.is_object()) {
        return make_error("a window entry must be an object, found " + std::string(describe_type(value)));
    }
    WindowEntry entry;
    // The key under which each field was given, to catch a key given again
    // under its alias.
    std::array<std::optional<std::string>, fields.size()> given_as;
    // Members are handled one at a time in the object's iteration order. Keys that are not given
    // keep the values a new WindowEntry starts with.
    for (const auto& item : value.items()) {
        const std::string& key = item.key();
        const auto index = find_field(key);
        if (!index) return make_error("unknown key " + quote_key(key) + " in window entry");
        // Example: if both "userAgent" and "user-agent" appear, the one read second fails with
        // "key `user-agent` repeats `userAgent`" (or the other way round), naming both spellings.
        if (given_as[*index]) {
            return make_error("key " + quote_key(key) + " repeats " + quote_key(*given_as[*index]) +
                              " in window entry");
        }
        given_as[*index] = key;
        // The first failing setter ends the read. The partly filled entry is dropped, so the
        // caller never sees a half-applied entry.
        KEEL_TRY(fields[*index].read(item.value(), key, entry));
    }
    return entry;
}

Result<WindowEntry> read_window_entry(std::string_view json_text) {
    auto value = parse_json_strict(json_text);
    // Parse errors, including a key repeated within one object at any depth, are prefixed so that
    // they read as window-entry errors.
    if (!value) return make_error("invalid window entry: " + value.message());
    return read_window_entry_value(*value);
}

}  // namespace keel
