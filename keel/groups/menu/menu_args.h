#pragma once

// Arguments of the menu commands beyond the bridge's generic readers.

#include <optional>
#include <string>
#include <string_view>

#include <keel/call.h>
#include <keel/json.h>
#include <keel/result.h>
#include <keel/window_system.h>

#include "menu/menu_node.h"

namespace keel {

// [rid, id, kind] and [rid, id], as pages receive items and menus.
Json item_info(const MenuNode& node);
Json menu_info(const MenuNode& node);

// The `kind` argument.
Result<MenuKind> kind_arg(const CallRecord& call, std::string_view command);

// A member that may be absent; null when it is.
Json optional_arg(const CallRecord& call, std::string_view key);

// The `window` argument: a label, or null for the caller's window.
Result<std::string> window_arg(const CallRecord& call, std::string_view command);

// The `at` argument: null, or { Logical: { x, y } } / { Physical: { x, y } }.
Result<std::optional<PopupPosition>> popup_position_arg(const CallRecord& call, std::string_view command);

}  // namespace keel
