#pragma once

// The catalogue of predefined items: stored label, shortcut and kind.

#include <optional>
#include <string>
#include <string_view>

#include <keel/menu.h>

namespace keel {

// The stored label of the kind. "{app}" in the catalogue ("About {app}",
// "Hide {app}", "Quit {app}") becomes app_name and the result is trimmed,
// so an empty name gives "About". Separators have no label.
std::string predefined_label(PredefinedKind kind, std::string_view app_name);

std::optional<Accelerator> predefined_accelerator(PredefinedKind kind);

// A predefined item with a new identifier; text, when given, replaces the
// catalogue's label. About data is kept for the About kind only.
PredefinedItem make_predefined(PredefinedKind kind, std::string_view app_name,
                               std::optional<std::string> text = std::nullopt,
                               std::optional<AboutData> about = std::nullopt);

}  // namespace keel
