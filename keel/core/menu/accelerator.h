#pragma once

// Shortcut text as pages and menus write it ("CmdOrCtrl+Shift+Z"), and the
// accelerator text GTK understands ("<Primary><Shift>z"). No GTK here: the
// backend hands the text to gtk_accelerator_parse.

#include <string>
#include <string_view>

#include <keel/menu.h>
#include <keel/result.h>

namespace keel {

// Modifiers, then one key, joined by "+"; names are case-insensitive.
// "Cmd", "Command", "CmdOrCtrl", "CommandOrControl", "Super" and "Meta" are
// the primary modifier; "Ctrl"/"Control", "Shift", "Alt"/"Option" the
// others. "Ctrl++" names the plus key.
Result<Accelerator> parse_accelerator(std::string_view text);

// The GTK accelerator text: <Primary> for the primary modifier, then
// <Control>, <Shift>, <Alt>, then the key's GDK name.
std::string gtk_accelerator(const Accelerator& accelerator);

}  // namespace keel
