#pragma once

// Reading a custom-scheme request from WebKit and finishing it with a
// complete response: status, headers in order, body bytes.

#include <webkit2/webkit2.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <keel/call.h>

namespace keel::gtk {

struct SchemeRequestData {
    std::string method;
    std::string uri;
    Headers headers;
    Bytes body;
};

SchemeRequestData read_scheme_request(WebKitURISchemeRequest* request);

void finish_scheme_request(WebKitURISchemeRequest* request, int status,
                           const std::vector<std::pair<std::string, std::string>>& headers, Bytes body);

}  // namespace keel::gtk
