#pragma once

// The configuration record: every setting of an application, compiled in as
// a constant value and read-only at run time.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <keel/json.h>
#include <keel/result.h>

namespace keel {

// A window's first page: an external http(s) address, a path inside the
// application's own content, or an address on a custom scheme.
struct PageAddress {
    enum class Kind { external, app_path, custom_scheme };
    Kind kind = Kind::app_path;
    std::string value = "index.html";

    static PageAddress external(std::string url) { return {Kind::external, std::move(url)}; }
    static PageAddress app_path(std::string path) { return {Kind::app_path, std::move(path)}; }
    static PageAddress custom_scheme(std::string url) { return {Kind::custom_scheme, std::move(url)}; }
    bool operator==(const PageAddress&) const = default;
};

enum class Theme { light, dark };
enum class TitleBarStyle { visible, transparent, overlay };
enum class ScrollBarStyle { default_style, fluent_overlay };
enum class BackgroundThrottling { disabled, suspend, throttle };

struct Margin {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const Margin&) const = default;
};
// Either a switch or a margin kept free around the window.
using PreventOverflow = std::variant<bool, Margin>;

struct Position {
    double x = 0;
    double y = 0;
    bool operator==(const Position&) const = default;
};

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color&) const = default;
};

struct WindowEffects {
    std::vector<std::string> effects;
    std::optional<std::string> state;
    std::optional<double> radius;
    std::optional<Color> color;
    bool operator==(const WindowEffects&) const = default;
};

// One window of the application; sizes and positions in logical points.
struct WindowEntry {
    std::string label = "main";
    bool create = true;
    PageAddress url;
    std::optional<std::string> user_agent;
    bool drag_drop_enabled = true;
    bool center = false;
    std::optional<double> x;
    std::optional<double> y;
    double width = 800;
    double height = 600;
    std::optional<double> min_width;
    std::optional<double> min_height;
    std::optional<double> max_width;
    std::optional<double> max_height;
    std::optional<PreventOverflow> prevent_overflow;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    std::string title = "Keel";
    bool fullscreen = false;
    bool focus = true;
    bool focusable = true;
    bool transparent = false;
    bool maximized = false;
    bool visible = true;
    bool decorations = true;
    bool always_on_bottom = false;
    bool always_on_top = false;
    bool visible_on_all_workspaces = false;
    bool content_protected = false;
    bool skip_taskbar = false;
    std::optional<std::string> window_classname;
    std::optional<Theme> theme;
    TitleBarStyle title_bar_style = TitleBarStyle::visible;
    std::optional<Position> traffic_light_position;
    bool hidden_title = false;
    bool accept_first_mouse = false;
    std::optional<std::string> tabbing_identifier;
    std::optional<std::string> additional_browser_args;
    bool shadow = true;
    std::optional<WindowEffects> window_effects;
    bool incognito = false;
    std::optional<std::string> parent;
    std::optional<std::string> proxy_url;
    bool zoom_hotkeys_enabled = false;
    bool browser_extensions_enabled = false;
    bool use_https_scheme = false;
    std::optional<bool> devtools;
    std::optional<Color> background_color;
    std::optional<BackgroundThrottling> background_throttling;
    bool javascript_disabled = false;
    bool allow_link_preview = true;
    bool disable_input_accessory_view = false;
    std::optional<std::string> data_directory;
    std::optional<std::array<std::uint8_t, 16>> data_store_identifier;
    ScrollBarStyle scroll_bar_style = ScrollBarStyle::default_style;

    bool operator==(const WindowEntry&) const = default;
};

// A content-security policy: one text, or directive name to sources.
using CspPolicy = std::variant<std::string, std::map<std::string, std::vector<std::string>>>;

// Whether the asset store may add hashes and nonces to the policy: all
// directives (true), none (false), or all but the named ones.
using CspModification = std::variant<bool, std::vector<std::string>>;

struct SecurityConfig {
    std::optional<CspPolicy> csp;
    std::optional<CspPolicy> dev_csp;
    bool freeze_prototype = false;
    CspModification dangerous_disable_asset_csp_modification = false;
    bool asset_protocol_enabled = false;
    std::vector<std::string> asset_protocol_scope;
    std::vector<std::pair<std::string, std::string>> headers;  // extra response headers
};

// The configuration record. The groups not listed here (build and packaging
// settings) are carried by the application's own record type.
struct Config {
    std::optional<std::string> product_name;
    std::optional<std::string> version;
    std::string identifier;
    std::vector<WindowEntry> windows;
    SecurityConfig security;
    bool with_global_api = false;
    std::optional<std::string> dev_url;       // build settings
    std::optional<std::string> frontend_dist; // build settings
    std::optional<std::string> copyright;     // packaging, shown in About
    std::optional<std::string> publisher;     // packaging, shown in About
    std::map<std::string, Json> plugins;      // group name to settings
};

// Reads a window entry from JSON text the way a page sends one: every key
// and alias of the table, unknown or repeated keys rejected.
Result<WindowEntry> read_window_entry(std::string_view json_text);

}  // namespace keel
