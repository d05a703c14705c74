#pragma once

// Whom an event is for, and which events a listener wants. Pages send it as
// { kind: "Any" | "AnyLabel" | "App" | "Window" | "Webview" | "WebviewWindow",
//   label?: string }; the label is required for every kind but Any and App.

#include <string>
#include <string_view>

#include <keel/json.h>
#include <keel/result.h>

namespace keel {

struct EventTarget {
    enum class Kind { any, any_label, app, window, webview, webview_window };
    Kind kind = Kind::any;
    std::string label;

    static EventTarget any() { return {}; }
    static EventTarget app() { return {Kind::app, {}}; }
    static EventTarget window(std::string label) { return {Kind::window, std::move(label)}; }
    static EventTarget webview(std::string label) { return {Kind::webview, std::move(label)}; }

    // Absent (null) means Any.
    static Result<EventTarget> from_json(const Json& value);
    [[nodiscard]] Json to_json() const;

    bool operator==(const EventTarget&) const = default;
};

// Whether a listener registered for `listener` receives an event sent to
// `sent`: Any on either side matches everything, AnyLabel matches every
// target with that label, other targets must be equal.
bool event_targets_match(const EventTarget& listener, const EventTarget& sent);

// Event names are non-empty and made of ASCII letters, digits, '-', '/', ':' and '_'.
bool is_valid_event_name(std::string_view name);

}  // namespace keel
