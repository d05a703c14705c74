// The message-channel parser on arbitrary text, and the scripts built from
// what it returns.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bridge/message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A refused message still has its error text rendered as a console-error script.
    auto call = keel::parse_ipc_message(text, "keel://localhost/");
    if (!call) {
        (void)keel::console_error_script(call.message());
        return 0;
    }
    // JSON payloads are also echoed back as an ok reply; every parsed call gets an error reply
    // that carries its command name.
    if (const auto* json = std::get_if<keel::Json>(&call->payload)) {
        (void)keel::reply_script(keel::Reply::ok_json(*json), call->callback_id, call->error_id);
    }
    (void)keel::reply_script(keel::Reply::error_text(call->command), call->callback_id, call->error_id);
    return 0;
}
