/*
 * Builds the JavaScript source that the event group runs in a page to add or remove a listener
 * record in the page's registry object, and to hand an event to the page's notify function. Each
 * script is a self-invoking arrow function that returns early when the registry object or function
 * is absent. Event names go in through json_string_literal, payloads through json_value_expression
 * and id lists through number_array_literal.
 */
#include "event/event_scripts.h"

#include "bridge/js_text.h"
#include "bridge/names.h"

namespace keel {

namespace {

constexpr std::string_view registry_object = "window['__internal_unstable_listeners_object_id__']";
constexpr std::string_view registry_function = "window['__internal_unstable_listeners_function_id__']";

}  // namespace

std::string listen_script(std::string_view event, std::uint32_t listener_id, const EventTarget& target,
                          std::uint32_t handler_id) {
    // The third argument asks nlohmann's dump for ASCII-escaped output, and the replace handler
    // substitutes invalid UTF-8 in the label instead of throwing.
    const std::string target_json = target.to_json().dump(-1, ' ', true, Json::error_handler_t::replace);
    std::string script = "(() => { const registry = ";
    script.append(registry_object).append("; if (!registry) return; const name = ");
    script.append(json_string_literal(event));
    // The per-event map is created on the first listen with a prototype-less object. A second
    // listen with the same id overwrites the earlier record.
    script.append("; const byId = registry[name] || (registry[name] = Object.create(null)); byId[");
    script.append(std::to_string(listener_id)).append("] = {target: ").append(target_json);
    script.append(", handlerId: ").append(std::to_string(handler_id)).append("}; })()");
    return script;
}

std::string unlisten_script(std::string_view event, std::uint32_t listener_id) {
    const std::string id = std::to_string(listener_id);
    std::string script = "(() => { const registry = ";
    script.append(registry_object).append("; const byId = registry && registry[");
    script.append(json_string_literal(event)).append("]; const record = byId && byId[").append(id);
    // The record is read before it is deleted so its handlerId can still be unregistered. A
    // missing record makes the script a no-op, so unlistening twice does nothing.
    script.append("]; if (!record) return; delete byId[").append(id).append("]; window.");
    script.append(wire::bridge_object).append(".unregisterCallback(record.handlerId); })()");
    return script;
}

std::string emit_script(std::string_view event, std::string_view payload_json, const std::vector<std::uint32_t>& ids) {
    std::string script = "(() => { const notify = ";
    // The listener ids go as the second argument to notify, after the { event, payload } object.
    script.append(registry_function).append("; if (typeof notify === 'function') notify({event: ");
    script.append(json_string_literal(event)).append(", payload: ").append(json_value_expression(payload_json));
    script.append("}, ").append(number_array_literal(ids)).append("); })()");
    return script;
}

}  // namespace keel
