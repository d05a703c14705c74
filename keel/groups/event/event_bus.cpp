/*
 * Keeps the native list of page event listeners under a mutex and mirrors changes into pages with
 * scripts. listen takes an id from an atomic counter that starts at 1, records the listener, then
 * evaluates the page registration script after the lock is released. emit collects the ids of
 * matching listeners per web view under the lock, then sends one script per web view outside it.
 * forget_webview only drops native records and sends no script.
 */
#include "event/event_bus.h"

#include <algorithm>
#include <map>

#include "event/event_scripts.h"

namespace keel {

namespace {

const char* const invalid_name = "invalid event name";

}  // namespace

EventBus::EventBus(Host& host) : host_(host) {}

Result<std::uint32_t> EventBus::listen(const std::string& webview_label, const std::string& window_label,
                                       std::string event, EventTarget target, std::uint32_t handler_id) {
    if (!is_valid_event_name(event)) return make_error(invalid_name);
    const std::uint32_t id = next_id_.fetch_add(1);
    // The script is built here because `event` is moved into the record below.
    std::string script = listen_script(event, id, target, handler_id);
    {
        const std::lock_guard lock(mutex_);
        listeners_.push_back(
            Listener{id, std::move(event), std::move(target), handler_id, webview_label, window_label});
    }
    host_.evaluate_script(webview_label, std::move(script));
    return id;
}

void EventBus::unlisten(const std::string& webview_label, std::string_view event, std::uint32_t listener_id) {
    {
        const std::lock_guard lock(mutex_);
        std::erase_if(listeners_, [&](const Listener& l) {
            // A record is removed only when id, event and web view all match, so a call from one
            // web view leaves another web view's listener with the same id in place.
            return l.id == listener_id && l.event == event && l.webview_label == webview_label;
        });
    }
    // The page's registry is the authority on its callbacks: clean it up even
    // when the native record is already gone.
    if (is_valid_event_name(event)) host_.evaluate_script(webview_label, unlisten_script(event, listener_id));
}

Result<void> EventBus::emit(std::string_view event, const Json& payload, const EventTarget& target) {
    if (!is_valid_event_name(event)) return make_error(invalid_name);
    // A std::map makes web views get their scripts in label order. Within each web view, ids stay
    // in registration order.
    std::map<std::string, std::vector<std::uint32_t>> ids_by_webview;
    {
        const std::lock_guard lock(mutex_);
        for (const Listener& l : listeners_) {
            if (l.event == event && event_targets_match(l.target, target))
                ids_by_webview[l.webview_label].push_back(l.id);
        }
    }
    // With no matching listener the payload is never serialised.
    if (ids_by_webview.empty()) return {};
    // The payload is serialised once, compactly, with invalid UTF-8 replaced, and shared by every
    // web view's script.
    const std::string payload_json = payload.dump(-1, ' ', false, Json::error_handler_t::replace);
    for (const auto& [webview, ids] : ids_by_webview)
        host_.evaluate_script(webview, emit_script(event, payload_json, ids));
    return {};
}

bool EventBus::has_listener(std::string_view event, const EventTarget& target) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const Listener& l) { return l.event == event && event_targets_match(l.target, target); });
}

// This ignores listener targets and matches only the window the listener was registered from.
bool EventBus::window_has_listener(std::string_view event, std::string_view window_label) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const Listener& l) { return l.event == event && l.window_label == window_label; });
}

void EventBus::forget_webview(std::string_view webview_label) {
    const std::lock_guard lock(mutex_);
    std::erase_if(listeners_, [&](const Listener& l) { return l.webview_label == webview_label; });
}

}  // namespace keel
