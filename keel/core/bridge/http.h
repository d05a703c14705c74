#pragma once

// A request on the bridge's custom scheme and the response to it, free of any
// HTTP library so the wire format can be handled and tested portably.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <keel/call.h>

namespace keel {

struct HttpRequest {
    std::string method;
    std::string url;
    Headers headers;
    Bytes body;
};

struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;  // in sending order
    Bytes body;

    // First value under the name, compared case-insensitively.
    [[nodiscard]] std::optional<std::string_view> header(std::string_view name) const;
};

}  // namespace keel
