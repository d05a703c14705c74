/*
 * Turns the `event` group's page commands into EventBus calls. Each helper reads its arguments in
 * a fixed order and returns the first failure as the call's answer. handle picks the helper by
 * command name, answers through answer_with, and returns false for any other command.
 */
#include "event/event_group.h"

#include "bridge/args.h"

namespace keel {

namespace {

// A missing argument passes find_arg's error through; a value EventTarget::from_json rejects is
// wrapped in the invalid-args message.
Result<EventTarget> target_arg(const CallRecord& call, std::string_view command) {
    auto value = find_arg(call, command, "target");
    if (!value) return value.error();
    auto target = EventTarget::from_json(**value);
    if (!target) return make_error(invalid_args(command, "target", target.message()));
    return target;
}

// The payload is optional: an absent one is sent as null.
Result<Json> payload_arg(const CallRecord& call, std::string_view command) {
    // When the lookup fails and the call's payload is raw bytes, the lookup error is returned
    // instead of null.
    auto value = find_arg(call, command, "payload");
    if (value) return **value;
    if (std::holds_alternative<Bytes>(call.payload)) return value.error();
    return Json();
}

// Reads event, target and handler in that order and answers with the new listener id as a number.
Result<Json> listen(EventBus& bus, const CallRecord& call) {
    auto event = string_arg(call, "listen", "event");
    if (!event) return event.error();
    auto target = target_arg(call, "listen");
    if (!target) return target.error();
    auto handler = u32_arg(call, "listen", "handler");
    if (!handler) return handler.error();
    auto id = bus.listen(call.webview_label, call.window_label, std::move(*event), std::move(*target), *handler);
    if (!id) return id.error();
    return Json(*id);
}

Result<Json> unlisten(EventBus& bus, const CallRecord& call) {
    auto event = string_arg(call, "unlisten", "event");
    if (!event) return event.error();
    auto id = u32_arg(call, "unlisten", "eventId");
    if (!id) return id.error();
    // The name is checked here because EventBus::unlisten returns nothing, so an invalid name
    // could not be reported back to the page otherwise.
    if (!is_valid_event_name(*event)) return make_error("invalid event name");
    bus.unlisten(call.webview_label, *event, *id);
    return Json();
}

// For "emit" the target stays default-constructed. "emit_to" reads the target first, so a bad
// target is reported before a bad event name.
Result<Json> emit(EventBus& bus, const CallRecord& call, std::string_view command, bool targeted) {
    EventTarget target;
    if (targeted) {
        auto given = target_arg(call, command);
        if (!given) return given.error();
        target = std::move(*given);
    }
    auto event = string_arg(call, command, "event");
    if (!event) return event.error();
    auto payload = payload_arg(call, command);
    if (!payload) return payload.error();
    KEEL_TRY(bus.emit(*event, *payload, target));
    return Json();
}

}  // namespace

EventGroup::EventGroup(std::shared_ptr<EventBus> bus) : CommandGroup("event"), bus_(std::move(bus)) {}

bool EventGroup::handle(CallRecord& call) {
    // The placeholder error is overwritten in every branch that reaches answer_with.
    Result<Json> answer = make_error("");
    if (call.command == "listen") {
        answer = listen(*bus_, call);
    } else if (call.command == "unlisten") {
        answer = unlisten(*bus_, call);
    } else if (call.command == "emit") {
        answer = emit(*bus_, call, "emit", false);
    } else if (call.command == "emit_to") {
        answer = emit(*bus_, call, "emit_to", true);
    } else {
        return false;
    }
    answer_with(call, answer);
    return true;
}

}  // namespace keel
