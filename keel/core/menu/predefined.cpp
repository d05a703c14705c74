/*
 * Maps each predefined kind to a catalogue label and an optional shortcut, and builds items from
 * them with fresh identifiers. A label may hold '&' mnemonic markers and an "{app}" placeholder.
 */
#include "menu/predefined.h"

#include "menu/trim.h"

namespace keel {

namespace {

struct CatalogueEntry {
    std::string_view label;
    std::optional<Accelerator> accelerator;
};

// Every shortcut built here sets the first Modifiers flag; control, shift and alt follow as
// passed, so Redo is Z with shift and Toggle Full Screen is F with control.
Accelerator command_with(char key, bool shift = false, bool alt = false, bool control = false) {
    return Accelerator{Modifiers{true, control, shift, alt}, std::string(1, key)};
}

CatalogueEntry catalogue_entry(PredefinedKind kind) {
    switch (kind) {
        case PredefinedKind::separator:
            return {"", std::nullopt};
        case PredefinedKind::copy:
            return {"&Copy", command_with('C')};
        case PredefinedKind::cut:
            return {"Cu&t", command_with('X')};
        case PredefinedKind::paste:
            return {"&Paste", command_with('V')};
        case PredefinedKind::select_all:
            return {"Select &All", command_with('A')};
        case PredefinedKind::undo:
            return {"Undo", command_with('Z')};
        case PredefinedKind::redo:
            return {"Redo", command_with('Z', /*shift=*/true)};
        case PredefinedKind::minimize:
            return {"&Minimize", command_with('M')};
        case PredefinedKind::maximize:
            return {"Zoom", std::nullopt};
        case PredefinedKind::fullscreen:
            return {"Toggle Full Screen", command_with('F', /*shift=*/false, /*alt=*/false, /*control=*/true)};
        case PredefinedKind::hide:
            return {"Hide {app}", command_with('H')};
        case PredefinedKind::hide_others:
            return {"Hide Others", command_with('H', /*shift=*/false, /*alt=*/true)};
        case PredefinedKind::show_all:
            return {"Show All", std::nullopt};
        case PredefinedKind::close_window:
            return {"C&lose Window", command_with('W')};
        case PredefinedKind::quit:
            return {"Quit {app}", command_with('Q')};
        case PredefinedKind::about:
            return {"About {app}", std::nullopt};
        case PredefinedKind::services:
            return {"Services", std::nullopt};
        case PredefinedKind::bring_all_to_front:
            return {"Bring All to Front", std::nullopt};
    }
    // A value outside the named kinds gets an empty label and no shortcut.
    return {"", std::nullopt};
}

}  // namespace

std::string predefined_label(PredefinedKind kind, std::string_view app_name) {
    constexpr std::string_view placeholder = "{app}";
    std::string label(catalogue_entry(kind).label);
    // Only the first "{app}" is replaced, and labels without one are returned untrimmed.
    const auto at = label.find(placeholder);
    if (at == std::string::npos) return label;
    label.replace(at, placeholder.size(), app_name);
    // Trimming removes the space left by an empty name: "Quit {app}" gives "Quit " and then
    // "Quit", while the name "Foo" gives "Quit Foo".
    return std::string(trim_spaces(label));
}

std::optional<Accelerator> predefined_accelerator(PredefinedKind kind) {
    return catalogue_entry(kind).accelerator;
}

PredefinedItem make_predefined(PredefinedKind kind, std::string_view app_name, std::optional<std::string> text,
                               std::optional<AboutData> about) {
    PredefinedItem item;
    item.id = next_menu_id();
    item.kind = kind;
    // Given text replaces only the label; the shortcut still comes from the catalogue.
    item.label = text ? std::move(*text) : predefined_label(kind, app_name);
    item.accelerator = predefined_accelerator(kind);
    // About data passed with any other kind is dropped.
    if (kind == PredefinedKind::about) item.about = std::move(about);
    return item;
}

}  // namespace keel
