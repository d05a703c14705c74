/*
 * Stores page listeners for application events in a vector guarded by a mutex, in registration
 * order. add rejects invalid event names and ignores a listener equal in all three fields to one
 * already stored. notify copies the matching listeners through listeners_of, which takes the lock,
 * then serialises the payload once and evaluates one callback script per listener without holding
 * the lock.
 */
#include "groups/app/app_listeners.h"

#include <algorithm>

#include "bridge/js_text.h"
#include "event/event_target.h"

namespace keel {

Result<void> AppListeners::add(Listener listener) {
    // The name is checked before the lock is taken, so a rejected listener never touches the list.
    if (!is_valid_event_name(listener.event)) return make_error("invalid event name");
    const std::lock_guard lock(mutex_);
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(std::move(listener));
    }
    return {};
}

void AppListeners::remove(const Listener& listener) {
    const std::lock_guard lock(mutex_);
    std::erase(listeners_, listener);
}

void AppListeners::forget_webview(std::string_view webview_label) {
    const std::lock_guard lock(mutex_);
    std::erase_if(listeners_, [&](const Listener& l) { return l.webview_label == webview_label; });
}

std::vector<AppListeners::Listener> AppListeners::listeners_of(std::string_view event) const {
    const std::lock_guard lock(mutex_);
    std::vector<Listener> found;
    for (const auto& listener : listeners_) {
        if (listener.event == event) found.push_back(listener);
    }
    return found;
}

void AppListeners::notify(Host& host, std::string_view event, const Json& payload) const {
    const auto listeners = listeners_of(event);
    if (listeners.empty()) return;
    // The payload is dumped compactly with invalid UTF-8 replaced rather than throwing, and the
    // one expression is reused for every listener.
    const std::string expression = json_value_expression(payload.dump(-1, ' ', false, Json::error_handler_t::replace));
    // Scripts are evaluated outside the lock: a host may run them at once.
    for (const auto& listener : listeners) {
        host.evaluate_script(listener.webview_label, run_callback_script(listener.handler_id, expression));
    }
}

}  // namespace keel
