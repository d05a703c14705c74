#pragma once

// The native record of the event listeners that pages registered, per web
// view, and event delivery to them. Pages register through the `event`
// group; native code (file drops, close requests) emits through emit() and
// asks has_listener() / window_has_listener() before acting.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <keel/host.h>
#include <keel/json.h>
#include <keel/result.h>

#include "event/event_target.h"

namespace keel {

class EventBus {
public:
    explicit EventBus(Host& host);

    // Records the listener for the page of this web view, adds it to the
    // page's registry and returns its id. Fails with "invalid event name".
    Result<std::uint32_t> listen(const std::string& webview_label, const std::string& window_label, std::string event,
                                 EventTarget target, std::uint32_t handler_id);

    // Removes the listener and unregisters its callback in the page. An id
    // that is not registered for the event is ignored.
    void unlisten(const std::string& webview_label, std::string_view event, std::uint32_t listener_id);

    // Sends the event to every listener whose target matches `target`, one
    // script per web view. Fails with "invalid event name".
    Result<void> emit(std::string_view event, const Json& payload, const EventTarget& target = EventTarget::any());

    // Whether emit(event, ..., target) would reach any listener.
    [[nodiscard]] bool has_listener(std::string_view event, const EventTarget& target) const;
    // Whether a page in the window registered a listener for the event.
    [[nodiscard]] bool window_has_listener(std::string_view event, std::string_view window_label) const;

    // Drops the listeners of a web view's page: call it when the page is
    // replaced (navigation, reload) or the web view goes away.
    void forget_webview(std::string_view webview_label);

private:
    struct Listener {
        std::uint32_t id;
        std::string event;
        EventTarget target;
        std::uint32_t handler_id;
        std::string webview_label;
        std::string window_label;
    };

    Host& host_;
    std::atomic<std::uint32_t> next_id_{1};
    mutable std::mutex mutex_;
    std::vector<Listener> listeners_;  // in registration order
};

}  // namespace keel
