/*
 * Converts event targets between their JSON form and EventTarget, decides whether a listener's
 * target matches a sent event's target, and validates event names. kind_names is the one mapping
 * between wire names and Kind values and is used in both directions. has_label decides, for
 * parsing, serialising and matching alike, whether a kind carries a label.
 */
#include "event/event_target.h"

#include <algorithm>
#include <array>
#include <utility>

namespace keel {

namespace {

// Each of the six Kind values appears exactly once, so the reverse lookup in to_json always finds
// an entry.
constexpr std::array<std::pair<std::string_view, EventTarget::Kind>, 6> kind_names{{
    {"Any", EventTarget::Kind::any},
    {"AnyLabel", EventTarget::Kind::any_label},
    {"App", EventTarget::Kind::app},
    {"Window", EventTarget::Kind::window},
    {"Webview", EventTarget::Kind::webview},
    {"WebviewWindow", EventTarget::Kind::webview_window},
}};

// Any and App carry no label; AnyLabel, Window, Webview and WebviewWindow do.
bool has_label(EventTarget::Kind kind) {
    return kind != EventTarget::Kind::any && kind != EventTarget::Kind::app;
}

}  // namespace

Result<EventTarget> EventTarget::from_json(const Json& value) {
    if (value.is_null()) return any();
    // The kind is only looked up on objects; for other values end() makes the next test fail
    // uniformly.
    const auto kind = value.is_object() ? value.find("kind") : value.end();
    if (!value.is_object() || kind == value.end() || !kind->is_string()) return make_error("invalid event target");
    const auto named = std::find_if(kind_names.begin(), kind_names.end(), [&](const auto& entry) {
        return entry.first == kind->get_ref<const std::string&>();
    });
    if (named == kind_names.end()) return make_error("invalid event target");
    // The label stays empty for Any and App even if the JSON supplies one, so defaulted equality
    // never sees a stray label.
    EventTarget target{named->second, {}};
    if (has_label(target.kind)) {
        const auto label = value.find("label");
        if (label == value.end() || !label->is_string()) return make_error("invalid event target");
        target.label = label->get<std::string>();
    }
    return target;
}

Json EventTarget::to_json() const {
    const auto named =
        std::find_if(kind_names.begin(), kind_names.end(), [&](const auto& entry) { return entry.second == kind; });
    Json out{{"kind", std::string(named->first)}};
    if (has_label(kind)) out["label"] = label;
    return out;
}

bool event_targets_match(const EventTarget& listener, const EventTarget& sent) {
    using Kind = EventTarget::Kind;
    if (listener.kind == Kind::any || sent.kind == Kind::any) return true;
    // Example: a listener for AnyLabel "main" matches events sent to Window "main" or Webview
    // "main", but not App, which has no label.
    if (listener.kind == Kind::any_label) return has_label(sent.kind) && sent.label == listener.label;
    if (sent.kind == Kind::any_label) return has_label(listener.kind) && listener.label == sent.label;
    // Otherwise kind and label must both be equal. App against App compares two empty labels and
    // matches.
    return listener == sent;
}

bool is_valid_event_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
               c == ':' || c == '_';
    });
}

}  // namespace keel
