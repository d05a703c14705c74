/*
 * Turns a call posted as JSON text over the message channel into a CallRecord. Each field is read
 * in a fixed order, and parsing stops at the first fault. Field errors carry the "invalid IPC
 * message: " prefix. Faults from read_json pass through as they are. The other two functions build
 * the script text that answers the page: a console error or a callback run with the reply.
 */
#include "bridge/message.h"

#include "bridge/args.h"
#include "bridge/js_text.h"
#include "bridge/json_reader.h"
#include "bridge/names.h"

namespace keel {

namespace {

std::string invalid(std::string_view what) {
    return "invalid IPC message: " + std::string(what);
}

// Returns a pointer into object, valid only while object is alive and unchanged.
Result<const Json*> field(const Json& object, std::string_view name) {
    const auto it = object.find(name);
    if (it == object.end()) return make_error(invalid("missing field `" + std::string(name) + "`"));
    return &*it;
}

Result<std::string> string_field(const Json& object, std::string_view name) {
    auto value = field(object, name);
    if (!value) return value.error();
    if (!(*value)->is_string()) return make_error(invalid("field `" + std::string(name) + "` must be a string"));
    return (*value)->get<std::string>();
}

Result<std::uint32_t> id_field(const Json& object, std::string_view name) {
    auto value = field(object, name);
    if (!value) return value.error();
    // Any value that as_u32 does not return a number for is reported as not an unsigned 32-bit
    // integer.
    const auto id = as_u32(**value);
    if (!id) return make_error(invalid("field `" + std::string(name) + "` must be an unsigned 32-bit integer"));
    return *id;
}

// options: absent or null means none; otherwise an object whose `headers` map
// names to strings and whose `customProtocolIpcBlocked` is a boolean.
Result<Headers> option_headers(const Json& message) {
    Headers headers;
    const auto options = message.find("options");
    if (options == message.end() || options->is_null()) return headers;
    if (!options->is_object()) return make_error(invalid("field `options` must be an object"));
    // Only the type of customProtocolIpcBlocked is checked; its value is not placed in the
    // returned headers.
    if (const auto blocked = options->find("customProtocolIpcBlocked");
        blocked != options->end() && !blocked->is_boolean()) {
        return make_error(invalid("field `customProtocolIpcBlocked` must be a boolean"));
    }
    const auto map = options->find("headers");
    if (map == options->end() || map->is_null()) return headers;
    if (!map->is_object()) return make_error(invalid("field `headers` must be an object"));
    // Every value must be a string; the first non-string fails the whole message.
    for (const auto& [name, value] : map->items()) {
        if (!value.is_string()) return make_error(invalid("header `" + name + "` must be a string"));
        headers.add(name, value.get<std::string>());
    }
    return headers;
}

}  // namespace

Result<CallRecord> parse_ipc_message(std::string_view text, std::string page_url) {
    auto parsed = read_json(text);
    // A JSON syntax fault is returned as read_json reported it, with no "invalid IPC message"
    // prefix.
    if (!parsed) return parsed.error();
    Json& message = *parsed;
    if (!message.is_object()) return make_error(invalid("expected an object"));

    CallRecord call;
    auto command = string_field(message, "cmd");
    if (!command) return command.error();
    call.command = std::move(*command);
    auto callback = id_field(message, "callback");
    if (!callback) return callback.error();
    call.callback_id = *callback;
    auto error = id_field(message, "error");
    if (!error) return error.error();
    call.error_id = *error;
    // payload must be present but may be any JSON value, null included.
    const auto payload = message.find("payload");
    if (payload == message.end()) return make_error(invalid("missing field `payload`"));
    // Moved out of the parsed document, which is local and not used afterwards.
    call.payload = std::move(*payload);
    auto headers = option_headers(message);
    if (!headers) return headers.error();
    call.headers = std::move(*headers);
    // The key field's name comes from names.h and must match the page scripts.
    auto key = string_field(message, wire::key_field);
    if (!key) return key.error();
    call.key = std::move(*key);
    call.page_url = std::move(page_url);
    return call;
}

std::string console_error_script(std::string_view message) {
    // json_string_literal keeps the message a single string literal, so the message's text cannot
    // end the call early.
    return "console.error(" + json_string_literal(message) + ")";
}

std::string reply_script(const Reply& reply, std::uint32_t callback_id, std::uint32_t error_id) {
    // The reply's kind alone picks the target id. Both bytes and JSON go to the same function with
    // different argument expressions.
    const std::uint32_t target = reply.is_ok() ? callback_id : error_id;
    // Bytes go as an array of numbers, for example {1,2} as "[1,2]".
    if (reply.is_bytes()) return run_callback_script(target, byte_array_literal(reply.bytes()));
    return run_callback_script(target, json_value_expression(reply.json_text()));
}

}  // namespace keel
