#pragma once

// Listeners pages registered for application events (app|register_listener),
// by web view. Native code delivers an event with notify(), which runs each
// listener's callback in its page with the payload.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <keel/host.h>
#include <keel/json.h>
#include <keel/result.h>

namespace keel {

class AppListeners {
public:
    struct Listener {
        std::string webview_label;
        std::string event;
        std::uint32_t handler_id = 0;
        bool operator==(const Listener&) const = default;
    };

    // Fails with "invalid event name"; registering the same listener twice
    // keeps one.
    Result<void> add(Listener listener);
    // Removing a listener that is not registered does nothing.
    void remove(const Listener& listener);
    // Drops the listeners of a web view whose page went away.
    void forget_webview(std::string_view webview_label);

    [[nodiscard]] std::vector<Listener> listeners_of(std::string_view event) const;
    // Runs every listener of the event, in registration order.
    void notify(Host& host, std::string_view event, const Json& payload) const;

private:
    mutable std::mutex mutex_;
    std::vector<Listener> listeners_;
};

}  // namespace keel
