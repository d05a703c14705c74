#pragma once

// The configuration record: every setting of an application, compiled in as
// a constant value and read-only at run time.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// Whether the asset store must leave the policy alone: for no directive
// (false), for all (true), or for the named ones.
using CspModification = std::variant<bool, std::vector<std::string>>;

// How pages reach the bridge: by themselves (direct), or through an
// isolation frame served from a directory of the application.
struct DirectPattern {
    bool operator==(const DirectPattern&) const = default;
};
struct IsolationPattern {
    std::string dir;
    bool operator==(const IsolationPattern&) const = default;
};
using PatternSetting = std::variant<DirectPattern, IsolationPattern>;

struct SecurityConfig {
    std::optional<CspPolicy> csp;
    std::optional<CspPolicy> dev_csp;
    bool freeze_prototype = false;
    CspModification dangerous_disable_asset_csp_modification = false;
    bool asset_protocol_enabled = false;
    std::vector<std::string> asset_protocol_scope;  // allowed paths
    PatternSetting pattern = DirectPattern{};
    // Capability identifiers or inline capabilities; the access tables are
    // generated from the access-control data, not from this list.
    std::vector<Json> capabilities;
    std::vector<std::pair<std::string, std::string>> headers;  // extra response headers; empty = none
};

struct TrayIconConfig {
    std::optional<std::string> id;
    std::string icon_path;
    bool icon_as_template = false;
    bool menu_on_left_click = true;
    std::optional<std::string> title;
    std::optional<std::string> tooltip;
};

// Where the front end comes from: a web address, a directory, or files.
struct FrontendUrl {
    std::string url;
    bool operator==(const FrontendUrl&) const = default;
};
struct FrontendDir {
    std::string path;
    bool operator==(const FrontendDir&) const = default;
};
struct FrontendFiles {
    std::vector<std::string> paths;
    bool operator==(const FrontendFiles&) const = default;
};
using FrontendLocation = std::variant<FrontendUrl, FrontendDir, FrontendFiles>;

// Build settings: carried in the record; the running application reads none.
struct BuildConfig {
    std::optional<std::string> dev_url;  // an absolute http(s) address
    std::optional<FrontendLocation> frontend_dist;
    std::optional<std::string> runner;
    std::optional<std::string> before_dev_command;
    std::optional<std::string> before_build_command;
    std::optional<std::string> before_packaging_command;
    std::optional<std::vector<std::string>> features;
    bool remove_unused_commands = false;
    std::vector<std::string> additional_watch_folders;
};

// Packaging formats: every format, one format, or a list of formats.
struct AllTargets {
    bool operator==(const AllTargets&) const = default;
};
using PackageTargets = std::variant<AllTargets, std::string, std::vector<std::string>>;

// Whether packaging also produces updater artifacts: a switch, or a named
// compatibility mode.
using UpdaterArtifacts = std::variant<bool, std::string>;

// Extra files to ship: a list of paths, or source path to target path.
using PackageResources = std::variant<std::vector<std::string>, std::map<std::string, std::string>>;

struct FileAssociation {
    std::vector<std::string> extensions;
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> mime_type;
    std::string role = "Editor";
};

struct PointU32 {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    bool operator==(const PointU32&) const = default;
};
struct SizeU32 {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const SizeU32&) const = default;
};

// Disk-image layout: the window and where its two icons sit.
struct DiskImageConfig {
    std::optional<std::string> background;
    std::optional<PointU32> window_position;
    SizeU32 window_size{660, 400};
    PointU32 app_position{180, 170};
    PointU32 application_folder_position{480, 170};
};

struct MacosPackaging {
    std::optional<std::vector<std::string>> frameworks;
    std::map<std::string, std::string> files;  // target path in the bundle to source path
    std::string minimum_system_version = "10.13";
    std::optional<std::string> exception_domain;
    std::optional<std::string> signing_identity;
    bool hardened_runtime = true;
    std::optional<std::string> provider_short_name;
    std::optional<std::string> entitlements;
    DiskImageConfig dmg;
};

struct IosPackaging {
    std::string minimum_system_version = "14.0";
    std::optional<std::vector<std::string>> frameworks;
    std::optional<std::string> development_team;
    std::optional<std::string> bundle_version;
};

struct AndroidPackaging {
    std::uint32_t min_sdk_version = 24;
    std::optional<std::uint32_t> version_code;
    bool auto_increment_version_code = false;
};

struct AppImagePackaging {
    bool bundle_media_framework = false;
    std::map<std::string, std::string> files;
};

struct DebPackaging {
    std::optional<std::vector<std::string>> depends;
    std::optional<std::string> section;
    std::optional<std::string> priority;
    std::map<std::string, std::string> files;
    std::optional<std::string> desktop_template;
};

struct RpmPackaging {
    std::optional<std::vector<std::string>> depends;
    std::string release = "1";
    std::uint32_t epoch = 0;
    std::map<std::string, std::string> files;
    std::optional<std::string> desktop_template;
};

struct WindowsPackaging {
    std::optional<std::string> digest_algorithm;
    std::optional<std::string> certificate_thumbprint;
    std::optional<std::string> timestamp_url;
    bool tsp = false;
    bool allow_downgrades = true;
    std::optional<std::string> sign_command;
};

// Packaging settings: read only when the application is packaged. The
// copyright and publisher, which the About panel shows, are kept on the
// record itself.
struct PackagingConfig {
    bool active = true;
    PackageTargets targets = AllTargets{};
    UpdaterArtifacts create_updater_artifacts = false;
    std::optional<std::string> homepage;
    std::vector<std::string> icons;
    std::optional<PackageResources> resources;
    std::optional<std::string> license;
    std::optional<std::string> license_file;
    std::optional<std::string> category;
    std::optional<std::vector<FileAssociation>> file_associations;
    std::optional<std::string> short_description;
    std::optional<std::string> long_description;
    bool use_local_tools_dir = false;
    std::optional<std::vector<std::string>> external_bin;
    MacosPackaging macos;
    IosPackaging ios;
    AndroidPackaging android;
    AppImagePackaging appimage;
    DebPackaging deb;
    RpmPackaging rpm;
    WindowsPackaging windows;
};

// The configuration record.
struct Config {
    // Identity.
    std::optional<std::string> product_name;
    std::optional<std::string> main_binary_name;
    std::optional<std::string> version;
    std::string identifier;
    std::optional<std::string> schema;

    std::vector<WindowEntry> windows;
    SecurityConfig security;

    // Application switches.
    bool with_global_api = false;
    bool macos_private_api = false;
    bool enable_gtk_app_id = false;
    std::optional<TrayIconConfig> tray_icon;

    BuildConfig build;
    PackagingConfig packaging;
    std::optional<std::string> copyright;  // packaging, shown in About
    std::optional<std::string> publisher;  // packaging, passed to About

    std::map<std::string, Json> plugins;  // group name to settings
};

// Reads a window entry from JSON text the way a page sends one: every key
// and alias of the table, unknown or repeated keys rejected, the whole entry
// refused on the first fault.
Result<WindowEntry> read_window_entry(std::string_view json_text);
// The same for an already parsed value (whose repeated keys are gone).
Result<WindowEntry> read_window_entry_value(const Json& value);

// Classifies a page address as a window entry's `url` does: an absolute
// http(s) address is external, another absolute address is on a custom
// scheme, anything else is a path in the application's content.
PageAddress read_page_address(std::string_view text);

// Parses an absolute http or https address and returns it in normal form;
// any other text fails.
Result<std::string> parse_web_address(std::string_view text);

}  // namespace keel
