/*
 * Turns a WebKit custom-scheme request into plain data, and answers one with a complete response.
 * read_scheme_request copies the method, URI, every header and the whole body into a
 * SchemeRequestData. finish_scheme_request builds a response from a status, ordered header pairs
 * and body bytes, then completes the request. The body's storage is handed over to a GBytes, so it
 * stays valid after the call returns.
 */
#include "scheme_request.h"

#include <libsoup/soup.h>

namespace keel::gtk {

namespace {

// Reads in 64 KiB chunks until a short read or a failed read. A chunk that exactly fills the
// buffer may have more behind it, so the loop goes on. On failure, earlier chunks are kept and the
// failing chunk is dropped. A null stream gives an empty body.
Bytes read_all(GInputStream* stream) {
    Bytes out;
    if (stream == nullptr) return out;
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        gsize read = 0;
        if (g_input_stream_read_all(stream, buffer, sizeof buffer, &read, nullptr, nullptr) == FALSE) break;
        out.insert(out.end(), buffer, buffer + read);
        if (read < sizeof buffer) break;
    }
    return out;
}

// Any status other than these three gets an empty reason phrase.
const char* reason_phrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 405:
            return "Method Not Allowed";
        case 500:
            return "Internal Server Error";
        default:
            return "";
    }
}

}  // namespace

SchemeRequestData read_scheme_request(WebKitURISchemeRequest* request) {
    SchemeRequestData data;
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    // A request that reports no method is treated as GET.
    data.method = method ? method : "GET";
    data.uri = webkit_uri_scheme_request_get_uri(request);
    if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
        SoupMessageHeadersIter iter;
        soup_message_headers_iter_init(&iter, headers);
        const char* name = nullptr;
        const char* value = nullptr;
        while (soup_message_headers_iter_next(&iter, &name, &value) != FALSE) data.headers.add(name, value);
    }
    if (GInputStream* body = webkit_uri_scheme_request_get_http_body(request)) {
        data.body = read_all(body);
        g_object_unref(body);
    }
    return data;
}

void finish_scheme_request(WebKitURISchemeRequest* request, int status,
                           const std::vector<std::pair<std::string, std::string>>& headers, Bytes body) {
    // The size is taken before the move, because body is empty afterwards.
    const auto size = static_cast<gint64>(body.size());
    // The body moves to the heap and the GBytes deletes it through the free callback when the last
    // reference goes. This lets the memory stream keep reading after this function has returned.
    auto* owned = new Bytes(std::move(body));
    g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer data) { delete static_cast<Bytes*>(data); }, owned);
    g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
    g_autoptr(WebKitURISchemeResponse) response = webkit_uri_scheme_response_new(stream, size);
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason_phrase(status));
    // The content type goes both ways: as the response's MIME type, which
    // decides whether the view can show a navigation (set before the
    // headers, or it is ignored), and inside the header set pages read.
    SoupMessageHeaders* soup_headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // Headers are appended in the order given. A Content-Type header in any letter case also
    // becomes the response's MIME type.
    for (const auto& [name, value] : headers) {
        if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0) {
            webkit_uri_scheme_response_set_content_type(response, value.c_str());
        }
        soup_message_headers_append(soup_headers, name.c_str(), value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response, soup_headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
}

}  // namespace keel::gtk
