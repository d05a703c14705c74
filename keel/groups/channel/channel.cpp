/*
 * Lets native code send a sequence of messages to a page by evaluating scripts in the channel's
 * web view. JSON up to 8191 bytes and bytes up to 1023 are written inline into the callback
 * script. Larger data is pushed into the shared ChannelDataQueue, and a script makes the page
 * fetch it by data id through the bridge. Every message, including the end message sent by the
 * destructor, takes its index from one atomic counter, so concurrent sends get distinct indices.
 */
#include "channel/channel.h"

#include "bridge/args.h"
#include "bridge/header_value.h"
#include "bridge/js_text.h"
#include "bridge/names.h"

namespace keel {

namespace {

constexpr std::string_view channel_prefix = "__CHANNEL__:";

// Builds JavaScript object source. Example: message_object("response", 3) gives "{message:
// response, index: 3}".
std::string message_object(std::string_view message_expression, std::uint32_t index) {
    return "{message: " + std::string(message_expression) + ", index: " + std::to_string(index) + "}";
}

// The page pulls queued data with the channel-fetch command, then hands the
// answer to the channel callback.
std::string fetch_script(std::uint32_t channel_id, std::uint32_t data_id, std::uint32_t index) {
    // The script calls the bridge's invoke with the fetch command and the data id as a header
    // value. It then passes {message: response, index} to the channel's callback, and logs a
    // rejected fetch with console.error.
    std::string script = "window.";
    script.append(wire::bridge_object).append(".invoke(").append(js_string_literal(wire::channel_fetch_full));
    script.append(", null, {headers: {").append(js_string_literal(wire::channel_id_header)).append(": ");
    script.append(js_string_literal(std::to_string(data_id))).append("}}).then((response) => ");
    script.append(run_callback_script(channel_id, message_object("response", index)));
    script.append(").catch(console.error)");
    return script;
}

}  // namespace

// Example: "__CHANNEL__:42" gives 42. "__CHANNEL__:+42", "42" and "__channel__:42" all fail with
// the same message.
Result<std::uint32_t> parse_channel_value(std::string_view value) {
    std::optional<std::uint32_t> id;
    if (value.starts_with(channel_prefix)) {
        const std::string_view digits = value.substr(channel_prefix.size());
        // A sign is not part of the format.
        if (!digits.starts_with('+')) id = parse_decimal_u32(digits);
    }
    if (!id) {
        return make_error("invalid channel value `" + std::string(value) +
                          "`, expected a string in the `__CHANNEL__:ID` format");
    }
    return *id;
}

// A missing argument passes find_arg's error through unchanged. A non-string value or a malformed
// one is wrapped in the invalid-args message.
Result<std::uint32_t> channel_arg(const CallRecord& call, std::string_view command, std::string_view key) {
    auto value = find_arg(call, command, key);
    if (!value) return value.error();
    if (!(*value)->is_string()) return make_error(invalid_args(command, key, invalid_type(**value, "a string")));
    auto id = parse_channel_value((*value)->get_ref<const std::string&>());
    if (!id) return make_error(invalid_args(command, key, id.message()));
    return *id;
}

Channel::Channel(std::uint32_t id, std::string webview_label, Host& host, std::shared_ptr<ChannelDataQueue> queue)
    : id_(id), webview_label_(std::move(webview_label)), host_(host), queue_(std::move(queue)) {}

Channel::~Channel() {
    // The end message takes the next index, so after two sends (indices 0 and 1) it carries index
    // 2.
    evaluate(run_callback_script(id_, "{end: true, index: " + std::to_string(next_index_.fetch_add(1)) + "}"));
}

void Channel::send(const Json& value) {
    send_json(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void Channel::send_json(std::string json_text) {
    // The index is taken before the inline-or-queue choice, so queued and inline messages share
    // one sequence and the page can reorder them.
    const std::uint32_t index = next_index_.fetch_add(1);
    // The limit is inclusive: 8191 bytes of JSON go inline, and 8192 are queued.
    if (json_text.size() <= channel_inline_json_limit) {
        evaluate(run_callback_script(id_, message_object(json_value_expression(json_text), index)));
        return;
    }
    evaluate(fetch_script(id_, queue_->push(std::move(json_text)), index));
}

void Channel::send_bytes(Bytes bytes) {
    const std::uint32_t index = next_index_.fetch_add(1);
    if (bytes.size() <= channel_inline_bytes_limit) {
        // The bytes become an array literal wrapped in a Uint8Array, and its ArrayBuffer is the
        // message.
        const std::string buffer = "new Uint8Array(" + byte_array_literal(bytes) + ").buffer";
        evaluate(run_callback_script(id_, message_object(buffer, index)));
        return;
    }
    evaluate(fetch_script(id_, queue_->push(std::move(bytes)), index));
}

void Channel::evaluate(std::string script) {
    host_.evaluate_script(webview_label_, std::move(script));
}

}  // namespace keel
