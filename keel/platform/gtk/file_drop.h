#pragma once

// Files dragged over a web view are taken by the shell and reported to the
// page as bridge events; the page's own drag handlers never see them.

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include <keel/json.h>

namespace keel::gtk {

inline constexpr const char* drag_enter_event = "keel://drag-enter";
inline constexpr const char* drag_over_event = "keel://drag-over";
inline constexpr const char* drag_drop_event = "keel://drag-drop";
inline constexpr const char* drag_leave_event = "keel://drag-leave";

using DragEventSink = std::function<void(const char* event, Json payload)>;

// Installs the shell's drag handling on the web view for its lifetime.
void take_file_drops(WebKitWebView* web_view, DragEventSink sink);

}  // namespace keel::gtk
