/*
 * Builds the default menu bar from the package details and configuration. It starts with an
 * application submenu whose About item carries the package name and version, then adds File, Edit,
 * View, Window and Help submenus filled from make_predefined. Items and most submenus take fresh
 * identifiers from next_menu_id. Window and Help use the fixed window_menu_id and help_menu_id so
 * they can be found again by identifier.
 */
#include "menu/default_menu.h"

#include <initializer_list>

#include "menu/predefined.h"

namespace keel {

namespace {

// Adds items in the order the kinds are listed; an empty list, as for Help, gives a submenu with
// no items.
Submenu submenu(std::string id, std::string title, std::string_view app_name,
                std::initializer_list<PredefinedKind> kinds) {
    Submenu menu{std::move(id), std::move(title), true, {}};
    for (const auto kind : kinds) menu.items.emplace_back(make_predefined(kind, app_name));
    return menu;
}

AboutData about_data(const PackageInfo& package, const Config& config) {
    AboutData about;
    about.name = package.name;
    about.version = package.version.to_string();
    about.copyright = config.copyright;
    // Authors are set only when a publisher is configured, as a list holding that one name.
    if (config.publisher) about.authors = std::vector<std::string>{*config.publisher};
    return about;
}

}  // namespace

Result<Menu> make_default_menu(const PackageInfo& package, const Config& config,
                               std::optional<std::string> localized_app_name) {
    using Kind = PredefinedKind;
    const std::string app_name = localized_app_name.value_or("");
    Menu menu = Menu::create();

    Submenu application{next_menu_id(), package.name, true, {}};
    application.items.emplace_back(make_predefined(Kind::about, app_name, std::nullopt, about_data(package, config)));
    for (const auto kind : {Kind::separator, Kind::services, Kind::separator, Kind::hide, Kind::hide_others,
                            Kind::separator, Kind::quit}) {
        application.items.emplace_back(make_predefined(kind, app_name));
    }
    menu.append(std::move(application));

    menu.append(submenu(next_menu_id(), "File", app_name, {Kind::close_window}));
    menu.append(
        submenu(next_menu_id(), "Edit", app_name,
                {Kind::undo, Kind::redo, Kind::separator, Kind::cut, Kind::copy, Kind::paste, Kind::select_all}));
    menu.append(submenu(next_menu_id(), "View", app_name, {Kind::fullscreen}));
    menu.append(submenu(std::string(window_menu_id), "Window", app_name,
                        {Kind::minimize, Kind::maximize, Kind::separator, Kind::close_window}));
    menu.append(submenu(std::string(help_menu_id), "Help", app_name, {}));
    return menu;
}

}  // namespace keel
