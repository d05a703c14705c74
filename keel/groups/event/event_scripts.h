#pragma once

// Scripts that keep the page's event registry in step with the native one
// and deliver events to it. Each does nothing in a page whose registry is
// missing (e.g. a page that loaded without the bridge scripts).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "event/event_target.h"

namespace keel {

// Adds { target, handlerId } under the event name and listener id.
std::string listen_script(std::string_view event, std::uint32_t listener_id, const EventTarget& target,
                          std::uint32_t handler_id);

// Removes the record and unregisters its callback from the bridge.
std::string unlisten_script(std::string_view event, std::uint32_t listener_id);

// Calls the registry function with { event, payload } and the listener ids.
std::string emit_script(std::string_view event, std::string_view payload_json, const std::vector<std::uint32_t>& ids);

}  // namespace keel
