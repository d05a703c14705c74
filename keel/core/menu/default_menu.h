#pragma once

// The shell's default application menu: application, File, Edit, View,
// Window and Help submenus made of predefined items.

#include <optional>
#include <string>

#include <keel/config.h>
#include <keel/context.h>
#include <keel/menu.h>
#include <keel/result.h>

namespace keel {

// localized_app_name is the running application's name as the desktop
// reports it; none or empty gives the labels "About", "Hide" and "Quit".
// The application submenu is titled with the package name; the About item
// carries the package name and version, plus the packaging copyright and
// publisher when the configuration sets them.
Result<Menu> make_default_menu(const PackageInfo& package, const Config& config,
                               std::optional<std::string> localized_app_name);

}  // namespace keel
