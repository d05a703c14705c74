/*
 * Handles the custom scheme's side of the bridge. read_scheme_request checks the method, then
 * whether the web view was found, then parses the request; it returns either a CallRecord or a
 * response to send at once. Parsing reads the command from the URL path and the ids, key and page
 * origin from headers, and the payload from the body according to its content type. Every response
 * built here, errors included, gets the same CORS headers from add_cors_headers. reply_response
 * later turns a call's Reply into a response.
 */
#include "bridge/request.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "base/url.h"
#include "bridge/header_value.h"
#include "bridge/json_reader.h"
#include "bridge/names.h"

namespace keel {

namespace {

constexpr std::string_view json_type = "application/json";
constexpr std::string_view bytes_type = "application/octet-stream";

Bytes to_bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Allows any origin, and exposes the reply header so that page script can read whether the call
// succeeded.
void add_cors_headers(HttpResponse& response) {
    response.headers.emplace_back("Access-Control-Allow-Origin", "*");
    response.headers.emplace_back("Access-Control-Expose-Headers", std::string(wire::reply_header));
}

HttpResponse text_response(int status, std::string_view text) {
    HttpResponse response{status, {{"Content-Type", "text/plain"}}, to_bytes(text)};
    add_cors_headers(response);
    return response;
}

std::string missing(std::string_view header) {
    return "missing " + std::string(header) + " header";
}

// A header that must be present and text; the error names it.
Result<std::string_view> required_text(const Headers& headers, std::string_view name) {
    const auto value = headers.get(name);
    if (!value) return make_error(missing(name));
    // A present value that is_header_text rejects gets its own message, distinct from a missing
    // header.
    if (!is_header_text(*value)) return make_error(std::string(name) + " header value must be a string");
    return *value;
}

Result<std::uint32_t> callback_id(const Headers& headers, std::string_view name) {
    auto text = required_text(headers, name);
    if (!text) return text.error();
    const auto id = parse_decimal_u32(*text);
    // Any text that parse_decimal_u32 does not accept is refused with this message.
    if (!id) return make_error(std::string(name) + " header value must be a numeric string");
    return *id;
}

// The command is the URL path without its leading slash, decoded by percent_decode_lossy; "/ping"
// gives "ping". A URL that does not parse gives an empty command, and parsing goes on.
std::string command_from_url(std::string_view url_text) {
    auto url = Url::parse(url_text);
    if (!url) return {};
    std::string_view path = url->path;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return percent_decode_lossy(path);
}

}  // namespace

std::optional<std::string_view> HttpResponse::header(std::string_view name) const {
    // Compares header names case-insensitively, one ASCII character at a time. The four-iterator
    // std::equal also requires equal lengths. The first matching entry wins.
    const auto same = [name](const auto& entry) {
        return std::equal(entry.first.begin(), entry.first.end(), name.begin(), name.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    const auto it = std::find_if(headers.begin(), headers.end(), same);
    if (it == headers.end()) return std::nullopt;
    return std::string_view(it->second);
}

std::optional<HttpResponse> answer_non_post(std::string_view method) {
    if (method == "POST") return std::nullopt;
    if (method == "OPTIONS") {
        // The preflight answer allows any request header, so the bridge's own headers may be sent.
        HttpResponse response{200, {{"Access-Control-Allow-Headers", "*"}}, {}};
        add_cors_headers(response);
        return response;
    }
    return text_response(405, "only POST and OPTIONS are allowed");
}

HttpResponse error_response(std::string_view message) {
    return text_response(500, message);
}

HttpResponse missing_webview_response() {
    return error_response("failed to acquire webview reference");
}

Result<CallRecord> parse_call_request(HttpRequest request) {
    CallRecord call;
    call.command = command_from_url(request.url);
    const Headers& headers = request.headers;

    // With no Content-Type header, or one that is not text, the body is read as JSON.
    std::string essence(json_type);
    std::string_view written_type = json_type;
    if (const auto value = headers.get("Content-Type"); value && is_header_text(*value)) {
        auto parsed = media_type_essence(*value);
        if (!parsed) return make_error("unknown content type");
        essence = std::move(*parsed);
        // The type as written, with surrounding whitespace trimmed, is kept only for the "not
        // implemented" message.
        written_type = trim_ows(*value);
    }

    auto key = required_text(headers, wire::key_header);
    if (!key) return key.error();
    call.key = std::string(*key);

    auto origin = required_text(headers, "Origin");
    if (!origin) return origin.error();
    auto page_url = Url::parse(*origin);
    if (!page_url) return make_error("Origin header is not a valid URL");
    // The origin is stored as Url re-serializes it, not as the header's raw text.
    call.page_url = page_url->to_string();

    auto callback = callback_id(headers, wire::callback_header);
    if (!callback) return callback.error();
    call.callback_id = *callback;
    auto error = callback_id(headers, wire::error_header);
    if (!error) return error.error();
    call.error_id = *error;

    if (essence == bytes_type) {
        call.payload = std::move(request.body);
    } else if (essence == json_type) {
        // An empty JSON body means an empty object, not a parse error.
        if (request.body.empty()) {
            call.payload = Json::object();
        } else {
            // A view over the body bytes, read before the body could be moved.
            const std::string_view text(reinterpret_cast<const char*>(request.body.data()), request.body.size());
            auto value = read_json(text);
            if (!value) return value.error();
            call.payload = std::move(*value);
        }
    } else {
        return make_error("content type " + std::string(written_type) + " is not implemented");
    }

    // Moved last because headers above is a reference to these same headers; moving them earlier
    // would leave every lookup empty.
    call.headers = std::move(request.headers);
    return call;
}

HttpResponse reply_response(Reply reply) {
    HttpResponse response;
    response.status = 200;
    response.headers.emplace_back(std::string(wire::reply_header), reply.is_ok() ? "ok" : "error");
    if (reply.is_bytes()) {
        response.headers.emplace_back("Content-Type", std::string(bytes_type));
        // The reply is taken by value, so its bytes are moved rather than copied.
        response.body = std::move(std::get<Bytes>(reply.body));
    } else {
        response.headers.emplace_back("Content-Type", std::string(json_type));
        response.body = to_bytes(reply.json_text());
    }
    add_cors_headers(response);
    return response;
}

std::variant<CallRecord, HttpResponse> read_scheme_request(HttpRequest request, bool webview_found) {
    // The method is checked before the web view lookup's result, so OPTIONS preflights are
    // answered even when the web view is gone.
    if (auto answer = answer_non_post(request.method)) return std::move(*answer);
    if (!webview_found) return missing_webview_response();
    auto call = parse_call_request(std::move(request));
    // Any parse fault becomes a 500 whose body is the fault's message.
    if (!call) return error_response(call.message());
    return std::move(*call);
}

}  // namespace keel
