#pragma once

// The native side of the custom scheme: requests in, call records out, and
// replies back into responses. Every response carries the CORS headers the
// page needs to read it.

#include <string_view>
#include <variant>

#include <keel/call.h>
#include <keel/result.h>

#include "bridge/http.h"

namespace keel {

// Answers OPTIONS (200, empty) and every method other than POST (405) at once;
// nothing for POST.
std::optional<HttpResponse> answer_non_post(std::string_view method);

// Parses a POST into a call record, checking in a fixed order and stopping at
// the first fault: command from the path, content type, key header, Origin,
// callback and error headers, then the body by content type. The record gets
// the command, page URL (from Origin), ids, key, payload and every request
// header; the caller adds the web view and window labels. The error is the
// text to answer with (see error_response).
Result<CallRecord> parse_call_request(HttpRequest request);

// Status 500, text/plain, the message as body.
HttpResponse error_response(std::string_view message);

// For a request whose web view is gone.
HttpResponse missing_webview_response();

// Status 200 with the reply kind header; JSON text as application/json, raw
// bytes as application/octet-stream.
HttpResponse reply_response(Reply reply);

// The steps in order for one request that arrived for a web view: method
// check, web view lookup (its result passed in), parsing. Either a record to
// hand to call handling or a response to send now.
std::variant<CallRecord, HttpResponse> read_scheme_request(HttpRequest request, bool webview_found);

}  // namespace keel
