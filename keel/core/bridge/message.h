#pragma once

// The message channel: a page that cannot use the custom scheme posts its
// call as JSON text. Answers go back as scripts evaluated in the page.

#include <cstdint>
#include <string>
#include <string_view>

#include <keel/call.h>
#include <keel/result.h>

namespace keel {

// Parses { cmd, callback, error, payload, options?: { headers?, customProtocolIpcBlocked? },
// __KEEL_KEY__ } with strict types (ids are unsigned 32-bit integers, header
// values strings). The record gets the command, ids, payload, key, the
// headers from options and the page URL; the caller adds the labels. The
// error is the text the page logs (see console_error_script).
Result<CallRecord> parse_ipc_message(std::string_view text, std::string page_url);

// console.error("<message>")
std::string console_error_script(std::string_view message);

// The script that delivers a reply for a call made over the message channel:
// successes go to the callback id (raw bytes as an array of byte values),
// failures to the error id.
std::string reply_script(const Reply& reply, std::uint32_t callback_id, std::uint32_t error_id);

}  // namespace keel
